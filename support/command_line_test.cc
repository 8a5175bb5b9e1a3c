// The cutting of raw command lines, as tables of lines and their arguments.
#include "command_line.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "platform/fake.h"

namespace checker {
namespace command_line_test_local {

// realloc from a fixed arena that can be told to fail at its n-th call, so
// no test leaks and every allocation can be made to fail.
struct Arena {
  // Sixteen-byte alignment here, with headers and blocks in multiples of 16, keeps each returned
  // block aligned to 16.
  alignas(16) unsigned char bytes[1 << 16];
  std::size_t used = 0;
  int calls = 0;
  // Calls count from 0, so -1 matches none of them and no failure is forced.
  int fail_at = -1;
};
Arena arena;

// Hands out memory by moving used forward and never takes any back: growing a block copies it to a
// fresh place and leaves the old one behind. Each block is preceded by a header with its size,
// since the realloc contract does not pass the old size in. A call is counted even when it fails,
// and a forced failure leaves the old block untouched.
void* arena_realloc(void* block, std::size_t size) {
  if (arena.calls++ == arena.fail_at) return nullptr;
  constexpr std::size_t kHeader = 16;
  // Rounds up to a multiple of 16: 20 becomes 35 / 16 * 16 = 32, while 16 stays 16.
  const std::size_t rounded = (size + 15) / 16 * 16;
  if (arena.used + kHeader + rounded > sizeof arena.bytes) return nullptr;
  unsigned char* fresh = arena.bytes + arena.used + kHeader;
  // The size as asked for, not the rounded one, so a later call copies only bytes the caller
  // owned.
  std::memcpy(fresh - kHeader, &size, sizeof size);
  arena.used += kHeader + rounded;
  if (block != nullptr) {
    std::size_t old_size;
    std::memcpy(&old_size, static_cast<unsigned char*>(block) - kHeader, sizeof old_size);
    // The smaller size bounds the copy: growing must not read past the old block, shrinking must
    // not write past the new one.
    std::memcpy(fresh, block, old_size < size ? old_size : size);
  }
  return fresh;
}

// Starts from an empty arena, so a result's entries are valid only until the next split overwrites
// them. Afterwards arena.calls tells how many allocations this split made.
CommandLine split(const std::string& line, int fail_at = -1) {
  arena = Arena{};
  arena.fail_at = fail_at;
  return split_command_line(line.c_str(), arena_realloc);
}

// Copies the entries into strings, which outlive the arena's next reset. Reading starts at 1
// because entries[0] is null.
std::vector<std::string> arguments_of(const std::string& line) {
  const CommandLine result = split(line);
  EXPECT_FALSE(result.out_of_memory);
  std::vector<std::string> out;
  for (std::int32_t i = 1; i <= result.count; ++i) out.emplace_back(result.entries[i]);
  return out;
}

struct Case {
  const char* name;
  std::string line;
  std::vector<std::string> arguments;
};

// googletest finds this by its name and prints the row's name for the parameter. The suite is
// instantiated without a name generator, so its tests are told apart only by number otherwise.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Splitting : public ::testing::TestWithParam<Case> {};

TEST_P(Splitting, GivesTheArgumentsAfterTheName) {
  EXPECT_EQ(arguments_of(GetParam().line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Splitting,
    ::testing::Values(
        Case{"TwoWords", "prog in.txt out.txt", {"in.txt", "out.txt"}},
        Case{"BlanksAndTabsAround", "prog \t in.txt\t\t out.txt \t", {"in.txt", "out.txt"}},
        Case{"DoubleQuotedBlank", "prog \"my file.txt\" b", {"my file.txt", "b"}},
        Case{"SingleQuotedBlank", "prog 'my file.txt'", {"my file.txt"}},
        Case{"SingleQuoteInsideDouble", "prog \"it's\"", {"it's"}},
        Case{"DoubleQuotesInsideSingle", "prog 'say \"x\"'", {"say \"x\""}},
        Case{"DoubledQuoteDropped", "prog a\"\"b", {"ab"}},
        Case{"DoubledQuoteInsideStretchKeepsItOpen", "prog \"a\"\"b\"", {"ab"}},
        Case{"DoubledSingleQuoteDropped", "prog it''s 'a''b c'", {"its", "ab c"}},
        Case{"StretchInsideAWord", "prog a\"b c\"d", {"ab cd"}},
        Case{"UnclosedStretchRunsToTheEnd", "prog \"a b", {"a b"}},
        Case{"UnclosedSingleStretch", "prog x 'a \"b", {"x", "a \"b"}},
        Case{"QuotesAloneGiveEmptyArguments", "prog \"\" x '' \"\"\"\"", {"", "x", "", ""}},
        Case{"NothingAfterTheName", "prog", {}},
        Case{"BlanksOnlyAfterTheName", "prog \t  ", {}},
        Case{"EmptyLine", "", {}},
        Case{"BlankLine", " \t\r\n", {}},
        Case{"QuotedNameWithBlanksIsDroppedWhole", "\"C:\\My Programs\\gc.exe\" in out", {"in", "out"}},
        Case{"NameWithAQuotedPart", "C:\\\"My Programs\"\\gc.exe in", {"in"}},
        // No byte escapes another: every backslash stays, a doubled one
        // too, and one before a quote leaves the quote its meaning.
        Case{"BackslashesStay", "prog \\\\server\\share\\in.txt a\\\\b", {"\\\\server\\share\\in.txt", "a\\\\b"}},
        Case{"BackslashBeforeAQuoteStays", "prog a\\\"b c\" d\\", {"a\\b c", "d\\"}},
        // Every code from 1 to 32 separates; 33 (!), 127 and the upper
        // half do not.
        Case{"ExclamationMarkBelongs", "prog a!b ! !c", {"a!b", "!", "!c"}},
        Case{"ControlBytesSeparate",
             "prog a\x01" "b\x1F" "c\x0D\x0A" "d \x7F\x80\xFF",
             {"a", "b", "c", "d", "\x7F\x80\xFF"}},
        Case{"ControlBytesInsideQuotesBelong", "prog \"a\tb\x01" "c\"", {"a\tb\x01" "c"}}));

TEST(CommandLine, ManyArgumentsOutgrowTheTable) {
  std::string line = "prog";
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) {
    // Gives "0", "x1", "xx2" and so on up to nineteen x's and "19": all differ in length and text,
    // so a lost, swapped or cut entry shows.
    expected.push_back(std::string(static_cast<std::size_t>(i), 'x') + std::to_string(i));
    line += " " + expected.back();
  }
  EXPECT_EQ(arguments_of(line), expected);
}

TEST(CommandLine, EveryFailedAllocationIsReported) {
  const std::string line = "prog a bb ccc d e f g h i j";
  // The comma runs the split first and reads the counter after it: the number of allocations when
  // none fails.
  const int calls = (split(line), arena.calls);
  for (int fail_at = 0; fail_at < calls; ++fail_at) {
    const CommandLine result = split(line, fail_at);
    EXPECT_TRUE(result.out_of_memory) << "allocation " << fail_at;
    // The count must be 0 even when the failure comes after some arguments were already cut.
    EXPECT_EQ(result.count, 0);
  }
}

TEST(Arguments, RawLineFromThePlatformIsCut) {
  platform::fake::reset();
  platform::fake::set_raw_command_line("\"my prog\" \"in put\" '' out");
  char name[] = "path/of/prog";
  char* argv[] = {name, nullptr};
  set_arguments(1, argv);
  // Comes before the first ASSERT, which leaves the test at once when it fails and would skip a
  // later reset. The checks below thus also show that the arguments outlast the fake's raw line.
  platform::fake::reset();
  ASSERT_EQ(argument_count(), 3);
  EXPECT_STREQ(argument(0), "path/of/prog");
  EXPECT_STREQ(argument(1), "in put");
  EXPECT_STREQ(argument(2), "");
  EXPECT_STREQ(argument(3), "out");
  // An index past the count or below 0 reads as an empty string, not as an error.
  EXPECT_STREQ(argument(4), "");
  EXPECT_STREQ(argument(-1), "");
}

// argv as it comes, on a platform without a raw line: entries 1..n are
// argv[1..n]; a start with not even the program's name has none.
TEST(Arguments, ArgvIsTakenAsItComes) {
  char name[] = "path/of/prog", in[] = "in.txt", out[] = "out.txt";
  struct Start {
    int argc;
    std::int32_t count;
  };
  for (const Start start : {Start{3, 2}, Start{2, 1}, Start{1, 0}, Start{0, 0}}) {
    SCOPED_TRACE(start.argc);
    // The array stays full whatever argc says. With argc 2, "out.txt" still stands in argv[2], yet
    // argument(2) must be empty: argc sets the limit, not the closing null.
    char* argv[] = {name, in, out, nullptr};
    char* no_name[] = {nullptr};
    platform::fake::reset();
    set_arguments(start.argc, start.argc > 0 ? argv : no_name);
    EXPECT_EQ(argument_count(), start.count);
    EXPECT_STREQ(argument(0), start.argc > 0 ? "path/of/prog" : "");
    EXPECT_STREQ(argument(1), start.count >= 1 ? "in.txt" : "");
    EXPECT_STREQ(argument(2), start.count >= 2 ? "out.txt" : "");
    EXPECT_STREQ(argument(3), "");
  }
}

// Set by setjmp in a test before the start is run; jump_back may be called only while that test's
// frame is still active.
std::jmp_buf back;
std::uint32_t code_at_exit = 0;

// The exit hook must not return, as the fake's exit_process aborts if it does. It keeps the code
// in a global and jumps, which makes setjmp return 1.
[[noreturn]] void jump_back(std::uint32_t code) {
  code_at_exit = code;
  std::longjmp(back, 1);
}

// A start that runs out of memory while it splits: the first allocation,
// the last, and the one of an entry.
TEST(Arguments, NoMemoryWhileSplittingEndsTheStartWith203) {
  const std::string line = "prog in.txt answer.txt";
  const int calls = (split(line), arena.calls);
  for (const int fail_at : {0, 1, calls - 1}) {
    SCOPED_TRACE(fail_at);
    platform::fake::reset();
    platform::fake::set_raw_command_line(line.c_str());
    platform::fake::set_exit_hook(jump_back);
    // set_arguments calls the allocator itself here, so the arena is prepared by hand as split
    // would do it; the counting split above has left its calls in it.
    arena = Arena{};
    arena.fail_at = fail_at;
    code_at_exit = 0;
    char name[] = "prog";
    char* argv[] = {name, nullptr};
    // Returns 0 when first reached and 1 after the jump, which skips the block. The failure inside
    // is therefore recorded only if set_arguments comes back.
    if (setjmp(back) == 0) {
      set_arguments(1, argv, arena_realloc);
      ADD_FAILURE() << "the start went on";
    }
    // A copy, because writes() refers to the fake's own list and the reset on the next line
    // empties it.
    const std::vector<std::string> writes = platform::fake::writes();
    platform::fake::reset();
    EXPECT_EQ(code_at_exit, 203u);
    ASSERT_FALSE(writes.empty());
    // Only the 23 characters up to "0x" are compared; the address after them depends on the build.
    EXPECT_EQ(writes[0].substr(0, 23), "Runtime error 203 at 0x");
  }
}

TEST(Arguments, NoMemoryForTheProgramPathEndsTheStartWith203) {
  platform::fake::reset();
  // The reset has left no raw line, so nothing is split and the failure comes from the program's
  // path alone.
  platform::fake::fail_program_path();
  platform::fake::set_exit_hook(jump_back);
  char name[] = "prog";
  char* argv[] = {name, nullptr};
  if (setjmp(back) == 0) {
    set_arguments(1, argv);
    ADD_FAILURE() << "the start went on";
  }
  const std::vector<std::string> writes = platform::fake::writes();
  platform::fake::reset();
  EXPECT_EQ(code_at_exit, 203u);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes[0].substr(0, 23), "Runtime error 203 at 0x");
}

}  // namespace command_line_test_local
}  // namespace checker
