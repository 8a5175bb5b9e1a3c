// The frame of the end-to-end tests of both programs: which program, which
// files in which places, and what the run must end with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "groupcheck/layout.h"
#include "partitioncheck/layout.h"
#include "support/file_layout.h"
#include "support/messages.h"
#include "testing/checker_run.h"

namespace testing_support {

using checker::MessageLine;
using checker::MessageText;

// The files a checker reads.
using Role = checker::FileRole;
const char* name_of(Role role);

// One program under test.
struct Program {
  const checker::FileLayout& layout;
  const char* path;
  const char* name;  // layout.program
  const MessageLine<1>& usage_line;  // its place: the program's path
  const MessageLine<0>& consistent;  // its line once the answer's groups are consistent
  const char* answer;  // accepted for kTwoPairs when the sample says 2
  const char* conflicting_answer;  // puts guests 1 and 2 together

  // partitioncheck's third file, read last.
  bool has_sample() const { return layout.has_sample(); }
  // The files it reads, in its reading order.
  std::vector<Role> roles() const;
  // Its command line for these names of the files, by role.
  std::vector<std::string> arguments(const std::string& input, const std::string& answer,
                                     const std::string& sample) const;
  // "Consistent", "Accepted": the whole output for its answer.
  std::string accepted() const;
  // The usage line, with the full path of the program's file as the
  // platform gives it (reported_path).
  std::string usage() const;
};

// The program a test runs: the build's own, or the one the variable names
// (CHECKER_GROUPCHECK, CHECKER_PARTITIONCHECK), so that one test binary
// judges other builds of the same sources too, such as the single-file
// sources compiled with a judge's own compile line.
const char* program_under_test(const char* variable, const char* built);

// The call chain's lines in the report of a checker's own run-time error:
// 1, the main routine's return into the start-up; CHECKER_CHAIN_LINES for a
// build that keeps no frame links (0: the single-file sources under
// clang++).
int chain_lines_under_test();

inline const Program kGroupcheck{
    checker::kGroupcheckLayout, program_under_test("CHECKER_GROUPCHECK", GROUPCHECK_PROGRAM),
    checker::kGroupcheckLayout.program,
    checker::message::kGroupcheckUsage,
    checker::message::kGroupConsistent, "2\n1 3\n", "2\n1 2\n"};
inline const Program kPartitioncheck{
    checker::kPartitioncheckLayout, program_under_test("CHECKER_PARTITIONCHECK", PARTITIONCHECK_PROGRAM),
    checker::kPartitioncheckLayout.program,
    checker::message::kPartitioncheckUsage,
    checker::message::kGroupsConsistent, "2\n1 2 1 2\n", "2\n1 1 2 2\n"};
inline constexpr const Program* kPrograms[] = {&kGroupcheck, &kPartitioncheck};

// Test names and failures show a program by its name.
inline void PrintTo(const Program* program, std::ostream* os) { *os << program->name; }

// Four guests in two components: {1, 2} and {3, 4}.
inline constexpr char kTwoPairs[] = "4 2\n1 2\n3 4\n";

// The lines the checkers write, each built from its entry of the message
// table with the values in its places; each ends with CR LF.
inline std::string text_of(long long value) { return std::to_string(value); }
inline std::string text_of(const std::string& text) { return text; }
template <std::size_t Places, typename... Values>
std::string line(const MessageLine<Places>& entry, const Values&... values) {
  static_assert(sizeof...(Values) == Places, "a value for each place of the line");
  std::string out(entry.pieces[0].written);
  std::size_t next = 1;
  ((out += text_of(values), out += entry.pieces[next++].written), ...);
  return out + "\r\n";
}
std::string same_group(long long a, long long b);  // "Guests a and b ..."
std::string count_differs(const MessageLine<2>& what, long long count, long long expected);

// What a file's place holds: the file with its content, or something that
// is not such a file.
struct File {
  enum class Kind {
    content,
    standard_input,     // the empty name; the run's standard input holds the content
    path,               // an existing path, such as a device, taken as it is
    missing,            // no such file, in an existing directory
    missing_at_root,    // no such file, directly under /
    missing_directory,  // under a directory that does not exist
    under_regular_file, // a regular file stands where a directory should
    directory,          // a directory
    denied,             // a file nobody may read: root can, unless the run is unprivileged
    backslashed,        // the file, named with backslashes for separators
    long_name,          // the file, by a name of more than 255 bytes
  };
  Kind kind = Kind::content;
  std::string content;  // or the path

  // Not explicit: tables of cases give most files as their contents.
  File(const char* text) : content(text) {}
  File(std::string text) : content(std::move(text)) {}
  File(Kind k, std::string text = "") : kind(k), content(std::move(text)) {}
};

inline const File kMissing{File::Kind::missing};

// The three files of a run; a program without a sample ignores the sample.
struct Files {
  File input = kTwoPairs;
  File answer = "";
  File sample = "2\n";
  File& operator[](Role role);
};

// The program's usual files: kTwoPairs, its accepted answer, a sample of 2.
Files usual_files(const Program& program);

// Puts the file in dir under name and gives the name to pass for it; the
// content of a standard_input file goes to *standard_input.
std::string place(const TempDir& dir, const std::string& name, const File& file,
                  std::string* standard_input);

// Runs the program on these files, placed in a directory of their own.
RunResult judge(const Program& program, const Files& files, RunOptions options = {});

// What a run must end with: exit code 0 or 1 and exactly this output, or
// a run-time error code and its report after exactly these lines.
struct Outcome {
  std::string output;  // as written
  int code;
};

void expect_outcome(const RunResult& result, const Outcome& expected);

// The UTF-8 reading of bytes as written, for failure messages.
std::string reading(const std::string& written);

}  // namespace testing_support
