// What both programs do alike, run as processes: one table over both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/end_to_end.h"

namespace both_programs_test_local {

using namespace checker::message;
using testing_support::count_differs;
using testing_support::expect_outcome;
using testing_support::File;
using testing_support::Files;
using testing_support::judge;
using testing_support::kPrograms;
using testing_support::line;
using testing_support::name_of;
using testing_support::Outcome;
using testing_support::Program;
using testing_support::Role;
using testing_support::RunOptions;
using testing_support::same_group;

// The usual content of a file of the program.
std::string usual(const Program& program, Role role) {
  File file = testing_support::usual_files(program)[role];
  return file.content;
}

// The lines a run has written when it opens a file of the role.
std::string lines_before_opening(const Program& program, Role role) {
  return role == Role::sample ? line(program.consistent) : "";
}

// The outcome a case gives for one program or the other.
const Outcome& of(const Program& program, const Outcome& group, const Outcome& partition) {
  return program.has_sample() ? partition : group;
}

class BothPrograms : public ::testing::TestWithParam<const Program*> {
 protected:
  const Program& program() const { return *GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Shared, BothPrograms, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param->name); });

TEST_P(BothPrograms, AcceptsItsUsualFiles) {
  expect_outcome(judge(program(), testing_support::usual_files(program())), {program().accepted(), 0});
}

TEST_P(BothPrograms, UsageLineForAnyOtherNumberOfArguments) {
  const std::size_t wanted = program().roles().size();
  for (std::size_t count = 0; count <= wanted + 2; ++count) {
    if (count == wanted) continue;
    SCOPED_TRACE(count);
    // No file is opened: these names do not exist.
    const std::vector<std::string> arguments(count, "absent");
    expect_outcome(testing_support::run(program().path, arguments), {program().usage(), 1});
  }
}

// The path is the platform's: on Windows the one GetModuleFileNameA gives
// (Z:\...\groupcheck.exe under Wine), which usage() expects there.
TEST_P(BothPrograms, UsageLineNamesTheProgramsFullPathHoweverStarted) {
  RunOptions renamed;
  renamed.program_name = "gc";
  expect_outcome(testing_support::run(program().path, {}, renamed), {program().usage(), 1});
  // Not even a name: argument count 0. An emulator (qemu's user mode)
  // always gives the program one, so there it is not tried.
  if (!testing_support::can_start_without_arguments()) return;
  RunOptions nothing;
  nothing.no_arguments_at_all = true;
  expect_outcome(testing_support::run(program().path, {}, nothing), {program().usage(), 1});
}

TEST_P(BothPrograms, EmptyNameReadsStandardInput) {
  for (const Role role : program().roles()) {
    SCOPED_TRACE(name_of(role));
    Files files = testing_support::usual_files(program());
    files[role] = File(File::Kind::standard_input, usual(program(), role));
    expect_outcome(judge(program(), files), {program().accepted(), 0});
  }
  // What standard input holds is what is judged.
  Files files = testing_support::usual_files(program());
  files.answer = File(File::Kind::standard_input, program().conflicting_answer);
  expect_outcome(judge(program(), files), {same_group(1, 2), 1});
  if (program().has_sample()) {
    files = testing_support::usual_files(program());
    files.sample = File(File::Kind::standard_input, "3\n");
    expect_outcome(judge(program(), files), {line(program().consistent) + count_differs(kGroupCount, 2, 3), 1});
  }
}

TEST_P(BothPrograms, NamesAreUsedWhole) {
  // Backslashes are separators, and a name of more than 255 bytes opens
  // that file, not one with a cut name.
  for (const File::Kind kind : {File::Kind::backslashed, File::Kind::long_name}) {
    for (const Role role : program().roles()) {
      SCOPED_TRACE(name_of(role));
      Files files = testing_support::usual_files(program());
      files[role] = File(kind, usual(program(), role));
      expect_outcome(judge(program(), files), {program().accepted(), 0});
    }
  }
}

#if !defined(_WIN32)
// A name written with backslashes, of length bytes, for the file sub/name
// in dir: padded with "./" steps, and a doubled separator for an odd
// count.
std::string backslashed_of_length(const testing_support::TempDir& dir, const std::string& name,
                                  std::size_t length) {
  const std::string tail = "\\sub\\" + name;
  std::string padding;
  while (dir.path().size() + padding.size() + tail.size() + 2 <= length) padding += "\\.";
  if (dir.path().size() + padding.size() + tail.size() < length) padding += "\\";
  const std::string full = dir.path() + padding + tail;
  EXPECT_EQ(full.size(), length);
  return full;
}

// Here a path holds 4095 bytes at most (its end makes 4096): a name
// written with backslashes of 4095 bytes opens its file; one of 4096 is a
// path too long, 3.
TEST_P(BothPrograms, BackslashedNamesUpToThePathLimit) {
  struct LengthCase {
    std::size_t length;
    bool opens;
  };
  for (const LengthCase c : {LengthCase{4095, true}, LengthCase{4096, false}}) {
    for (const Role role : program().roles()) {
      SCOPED_TRACE(std::string(name_of(role)) + " " + std::to_string(c.length));
      testing_support::TempDir dir;
      dir.file("sub/file", usual(program(), role));
      Files files = testing_support::usual_files(program());
      files[role] = File(File::Kind::path, backslashed_of_length(dir, "file", c.length));
      const Outcome refused{lines_before_opening(program(), role), 3};
      expect_outcome(judge(program(), files), c.opens ? Outcome{program().accepted(), 0} : refused);
    }
  }
}

// Every name written with backslashes, each shorter than the one before:
// none keeps a byte of the one before it.
TEST_P(BothPrograms, BackslashedNamesShorterThanTheOneBefore) {
  testing_support::TempDir dir;
  Files files = testing_support::usual_files(program());
  std::size_t length = 400;
  for (const Role role : program().roles()) {
    const std::string name = std::string(name_of(role)) + "-file";
    dir.file("sub/" + name, usual(program(), role));
    files[role] = File(File::Kind::path, backslashed_of_length(dir, name, length));
    length -= 100;
  }
  expect_outcome(judge(program(), files), {program().accepted(), 0});
}
#endif

struct OpenError {
  const char* name;
  File::Kind kind;
  int code;
};

// Windows's codes, on every system, for each file a checker reads.
TEST_P(BothPrograms, FailedOpensGiveTheirCodes) {
  const OpenError errors[] = {
      {"missing", File::Kind::missing, 2},
      {"missing directly under /", File::Kind::missing_at_root, 2},
      {"under a missing directory", File::Kind::missing_directory, 3},
      {"through a regular file", File::Kind::under_regular_file, 3},
      {"a directory", File::Kind::directory, 5},
  };
  for (const OpenError& error : errors) {
    for (const Role role : program().roles()) {
      SCOPED_TRACE(std::string(name_of(role)) + " " + error.name);
      Files files = testing_support::usual_files(program());
      files[role] = File(error.kind, usual(program(), role));
      expect_outcome(judge(program(), files), {lines_before_opening(program(), role), error.code});
    }
  }
}

TEST_P(BothPrograms, LinesWrittenStayBeforeTheReport) {
  Files files = testing_support::usual_files(program());
  files.answer = "2 x\ny\n";  // a warning, then no number where one is due
  expect_outcome(judge(program(), files), {line(kExtraSymbols), 106});
}

// A token is cut after its 255th byte, and the rest starts the next token:
// 254 zeros and a 2 are one token, 2; 255 zeros and a 2 are two, 0 and 2,
// so K is 0 and its line goes on.
TEST_P(BothPrograms, TokenIsCutAfter255Bytes) {
  Files files = testing_support::usual_files(program());
  files.answer = std::string(254, '0') + program().answer;
  expect_outcome(judge(program(), files), {program().accepted(), 0});

  files.answer = std::string(255, '0') + program().answer;
  const Outcome group{line(kExtraSymbols) + line(kExtraSymbols) + line(kGroupConsistent) +
                          count_differs(kGroupSize, 0, 2),
                      1};
  const Outcome partition{line(kExtraSymbols) + line(kBadGroup, 1), 1};
  expect_outcome(judge(program(), files), of(program(), group, partition));
}

struct InputCase {
  const char* name;
  std::string input;
  Outcome group;
  Outcome partition;
};

// The task's input is read alike; what does not fit a program's tables
// ends the run with 201 as soon as the number is read.
TEST_P(BothPrograms, TaskSizes) {
  const InputCase cases[] = {
      // N is refused before the pairs the file lacks are looked for.
      {"MoreThan100Guests", "101 5\n", {"", 201}, {"", 201}},
      {"100Guests", "100 0\n",
       {line(kGroupConsistent) + count_differs(kGroupSize, 2, 100), 1},
       {line(kEarlyLineEnd), 1}},
      // Only partitioncheck keeps the pairs themselves.
      {"MoreThan100PairsAnnounced", "4 101\n1 2\n", {"", 106}, {"", 201}},
      {"100PairsAnnounced", "4 100\n1 2\n", {"", 106}, {"", 106}},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    Files files = testing_support::usual_files(program());
    files.input = c.input;
    expect_outcome(judge(program(), files), of(program(), c.group, c.partition));
  }
}

}  // namespace both_programs_test_local
