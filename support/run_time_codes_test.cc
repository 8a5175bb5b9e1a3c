// The table of run-time error codes: every name stands for the number the
// run ends with, and the front-ends' words and origins are the ones the
// jury is meant to see.
#include "support/run_time_codes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace run_time_codes_test_local {

// The expected side of the comparison, written out by hand with plain types, so a changed number,
// origin or wording in the table fails until it is changed here as well.
struct Row {
  const char* name;
  int number;
  run_time_code::Origin origin;
  const char* words;
};

using run_time_code::Origin;
// Rows stand in the table's own order, because the test below pairs the two arrays by index.
const Row kExpected[] = {
    {"kFileNotFound", 2, Origin::file, "a file does not exist"},
    {"kPathNotFound", 3, Origin::file, "a directory on a file's path does not exist"},
    {"kTooManyOpenFiles", 4, Origin::file, ""},
    {"kAccessDenied", 5, Origin::file, "a file cannot be read (access denied or a directory)"},
    {"kNotEnoughMemory", 8, Origin::file, ""},
    {"kWriteFailed", 101, Origin::output, "the checker's output cannot be written"},
    {"kFileNotOpen", 103, Origin::file, ""},
    {"kBadNumber", 106, Origin::file, "a number cannot be read"},
    {"kDriveNotReady", 152, Origin::file, ""},
    {"kDeviceFailure", 162, Origin::file, ""},
    {"kDivisionByZero", 200, Origin::fault, ""},
    {"kRangeExceeded", 201, Origin::file, "the input exceeds the checker's limits of 100"},
    {"kStackOverflow", 202, Origin::fault, ""},
    {"kNoMemoryForArguments", 203, Origin::memory, "no memory for the arguments"},
    {"kFloatOverflow", 205, Origin::fault, ""},
    {"kFloatUnderflow", 206, Origin::fault, ""},
    {"kFloatInvalid", 207, Origin::fault, ""},
    {"kIntegerOverflow", 215, Origin::fault, ""},
    {"kAccessViolation", 216, Origin::fault, ""},
    {"kPrivilegedInstruction", 217, Origin::fault, ""},
};

TEST(RunTimeCodes, EachNameStandsForItsNumber) {
  // An assertion that stops the test: with arrays of different lengths the loop would index past
  // the end of the shorter table.
  ASSERT_EQ(std::size(run_time_code::kAll), std::size(kExpected));
  for (std::size_t i = 0; i < std::size(kExpected); ++i) {
    const run_time_code::Entry& entry = run_time_code::kAll[i];
    const Row& row = kExpected[i];
    // Entry's name is a string_view, so this compares characters, not pointers.
    EXPECT_EQ(entry.name, row.name);
    EXPECT_EQ(entry.number, row.number) << row.name;
    EXPECT_EQ(entry.origin, row.origin) << row.name;
    EXPECT_EQ(entry.words, row.words) << row.name;
    // Compares addresses. The look-up returns the first match, so a number entered twice would
    // fail at its later row.
    EXPECT_EQ(run_time_code::entry_of(row.number), &entry) << row.name;
  }
}

TEST(RunTimeCodes, ASystemsOwnNumberIsNoneOfTheTables) {
  // Numbers from the gaps between the codes and from both sides of them; 150 and 161 are results
  // of the shift that still have no entry.
  for (int number : {0, 1, 6, 32, 150, 161, 204, 208, 214, 218, 1224}) {
    EXPECT_EQ(run_time_code::entry_of(number), nullptr) << number;
  }
  // Windows's errors 19 to 31 go out as 150 to 162.
  EXPECT_EQ(run_time_code::kShiftedPlatformErrorsFirst + run_time_code::kPlatformErrorShift, 150);
  // 31 + 131 gives 162, the number of kDeviceFailure, so this shifted error does find an entry.
  EXPECT_EQ(run_time_code::kShiftedPlatformErrorsLast + run_time_code::kPlatformErrorShift, 162);
}

}  // namespace run_time_codes_test_local
