// Every run-time error code the checkers end with, by name, in one table:
// its number, where the error comes from, and what a judge front-end tells
// the jury of it. The platform's error maps, the checkers' steps and the
// front-ends name the codes from here.
#pragma once

#include <cstdint>
#include <string_view>

namespace run_time_code {

// Where an error comes from: a file being opened or read (or the numbers
// in it), the checker's output, memory, or a processor fault.
enum class Origin { file, output, memory, fault };

// Each code: its name, its number, its origin, and the front-end's words
// for it ("" where it gives the number alone, or for a fault that it
// calls a processor fault in the checker).
#define CHECKER_RUN_TIME_CODES(CODE)                                                       \
  CODE(kFileNotFound, 2, file, "a file does not exist")                                    \
  CODE(kPathNotFound, 3, file, "a directory on a file's path does not exist")              \
  CODE(kTooManyOpenFiles, 4, file, "")                                                     \
  CODE(kAccessDenied, 5, file, "a file cannot be read (access denied or a directory)")     \
  CODE(kNotEnoughMemory, 8, file, "")                                                      \
  CODE(kWriteFailed, 101, output, "the checker's output cannot be written")                \
  CODE(kFileNotOpen, 103, file, "")                                                        \
  CODE(kBadNumber, 106, file, "a number cannot be read")                                   \
  CODE(kDriveNotReady, 152, file, "")                                                      \
  CODE(kDeviceFailure, 162, file, "")                                                      \
  CODE(kDivisionByZero, 200, fault, "")                                                    \
  CODE(kRangeExceeded, 201, file, "the input exceeds the checker's limits of 100")         \
  CODE(kStackOverflow, 202, fault, "")                                                     \
  CODE(kNoMemoryForArguments, 203, memory, "no memory for the arguments")                  \
  CODE(kFloatOverflow, 205, fault, "")                                                     \
  CODE(kFloatUnderflow, 206, fault, "")                                                    \
  CODE(kFloatInvalid, 207, fault, "")                                                      \
  CODE(kIntegerOverflow, 215, fault, "")                                                   \
  CODE(kAccessViolation, 216, fault, "")                                                   \
  CODE(kPrivilegedInstruction, 217, fault, "")

#define CHECKER_DEFINE_CODE(name, number, origin, words) inline constexpr std::uint16_t name = number;
CHECKER_RUN_TIME_CODES(CHECKER_DEFINE_CODE)
#undef CHECKER_DEFINE_CODE

// A system's error number that is none of the table's goes out as it is
// (Windows); from 19 to 31 it goes out 131 higher, as 150 to 162.
inline constexpr int kShiftedPlatformErrorsFirst = 19;
inline constexpr int kShiftedPlatformErrorsLast = 31;
inline constexpr std::uint16_t kPlatformErrorShift = 131;

struct Entry {
  std::string_view name;
  std::uint16_t number;
  Origin origin;
  std::string_view words;
};
#define CHECKER_LIST_CODE(name, number, origin, words) Entry{#name, number, Origin::origin, words},
inline constexpr Entry kAll[] = {CHECKER_RUN_TIME_CODES(CHECKER_LIST_CODE)};
#undef CHECKER_LIST_CODE

// The table's entry of a code; null for one that is not in it (a system's
// error number passed on as it is).
constexpr const Entry* entry_of(std::uint32_t number) {
  for (const Entry& entry : kAll) {
    if (entry.number == number) return &entry;
  }
  return nullptr;
}

}  // namespace run_time_code
