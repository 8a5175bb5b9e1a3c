// groupcheck run as a process: exact output bytes and exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "testing/checker_run.h"

namespace {

using testing_support::dos;
using testing_support::IsReport;
using testing_support::RunResult;
using testing_support::Stdout;
using testing_support::TempDir;

const std::string kProgram = CHECKER_PROGRAM;
// Four guests in two components: {1, 2} and {3, 4}.
const std::string kTwoPairs = "4 2\n1 2\n3 4\n";

// An input of N guests whose every pair is the same line.
std::string repeated_pairs(int N, const std::string& pair, int count) {
  std::string input = std::to_string(N) + " " + std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) input += pair + "\n";
  return input;
}

struct Case {
  const char* name;
  std::string input;
  std::string answer;
  std::string output;  // UTF-8 here; the program writes the DOS code page
  int exit_code;
};

RunResult judge(const std::string& input, const std::string& answer) {
  TempDir dir;
  return testing_support::run(kProgram, {dir.file("input.txt", input), dir.file("answer.txt", answer)});
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Verdicts : public ::testing::TestWithParam<Case> {};

TEST_P(Verdicts, ExactOutputAndExitCode) {
  const Case& c = GetParam();
  const RunResult result = judge(c.input, c.answer);
  EXPECT_EQ(result.output, dos(c.output));
  EXPECT_EQ(result.exit_code, c.exit_code);
}

const char kConsistent[] = "Grupp kooskõlaline\r\n";

INSTANTIATE_TEST_SUITE_P(
    Groupcheck, Verdicts,
    ::testing::Values(
        Case{"Accepted", kTwoPairs, "2\n1 4\n", std::string(kConsistent) + "Korras\r\n", 0},
        Case{"SameComponent", kTwoPairs, "2\n2 1\n", "Külalised 2 ja 1 ei või olla samas grupis\r\n", 1},
        Case{"TooSmall", kTwoPairs, "1\n3\n", std::string(kConsistent) + "Grupi suurus 1, peaks olema 2\r\n", 1},
        Case{"MemberTwice", kTwoPairs, "2\n1 1\n", "Külalised 1 ja 1 ei või olla samas grupis\r\n", 1},
        Case{"MemberAboveN", kTwoPairs, "2\n1 5\n", "Lubamatu grupiliige 5\r\n", 1},
        Case{"MemberZero", kTwoPairs, "2\n0 1\n", "Lubamatu grupiliige 0\r\n", 1},
        Case{"MemberNegative", kTwoPairs, "2\n-3 1\n", "Lubamatu grupiliige -3\r\n", 1},
        Case{"MemberEqualToNAccepted", kTwoPairs, "2\n2 4", std::string(kConsistent) + "Korras\r\n", 0},
        Case{"LineEndsEarly", kTwoPairs, "3\n1 3\n", "Enneaegne rea lõpp\r\n", 1},
        Case{"FileEndsEarly", kTwoPairs, "2\n", "Enneaegne rea lõpp\r\n", 1},
        Case{"FirstConflictInPairOrder", kTwoPairs, "3\n3 1 2\n", "Külalised 1 ja 2 ei või olla samas grupis\r\n", 1},
        Case{"KAndMembersOnOneLine", kTwoPairs, "2 1 4\n", "Liigsed sümbolid rea lõpus\r\nEnneaegne rea lõpp\r\n", 1},
        Case{"AllWarnings", kTwoPairs, "2 x\n1 3 junk\n\n",
             "Liigsed sümbolid rea lõpus\r\nLiigsed sümbolid rea lõpus\r\nLiigsed read faili lõpus\r\n" +
                 std::string(kConsistent) + "Korras\r\n",
             0},
        Case{"CtrlZAfterLastLineIsNoExtraLine", kTwoPairs, "2\r\n1 3\r\n\x1A", std::string(kConsistent) + "Korras\r\n", 0},
        Case{"BlankLineAfterIsAnExtraLine", kTwoPairs, "2\n1 3\n \n",
             "Liigsed read faili lõpus\r\n" + std::string(kConsistent) + "Korras\r\n", 0},
        Case{"EmptyLinesBeforeK", kTwoPairs, "\n\r\n  2\n1 3\n", std::string(kConsistent) + "Korras\r\n", 0},
        Case{"EmptyLineBeforeMembers", kTwoPairs, "2\n\n1 3\n", "Enneaegne rea lõpp\r\n", 1},
        Case{"TabsAndOtherBases", kTwoPairs, "$2\t\n%1\t+$4\t\n", std::string(kConsistent) + "Korras\r\n", 0},
        Case{"EmptyGroupOfNoGuests", "0 0\n", "0\n", std::string(kConsistent) + "Korras\r\n", 0},
        Case{"EmptyGroup", kTwoPairs, "0\nx\n", "Liigsed sümbolid rea lõpus\r\n" + std::string(kConsistent) + "Grupi suurus 0, peaks olema 2\r\n", 1},
        Case{"NegativeK", kTwoPairs, "-1\n", std::string(kConsistent) + "Grupi suurus -1, peaks olema 2\r\n", 1},
        Case{"NoGuestsRefuseEveryMember", "0 0\n", "1\n1\n", "Lubamatu grupiliige 1\r\n", 1},
        Case{"SelfPairAndRepeatedPairJoinNothingNew", "3 3\n1 1\n2 3\n2 3\n", "2\n1 3\n", std::string(kConsistent) + "Korras\r\n", 0},
        Case{"ChainIsOneComponent", "5 3\n1 2\n3 2\n4 5\n", "2\n1 3\n", "Külalised 1 ja 3 ei või olla samas grupis\r\n", 1},
        // Guests above N still carry links: 1 and 2 meet through guest 50.
        Case{"LinkThroughGuestAboveN", "2 2\n1 50\n50 2\n", "2\n1 2\n", "Külalised 1 ja 2 ei või olla samas grupis\r\n", 1},
        Case{"RestOfInputLinesIgnored", "4 2 extra\n1 2 x\n3 4\nmore lines\n", "2\n1 3\n", std::string(kConsistent) + "Korras\r\n", 0},
        // Numbers are held whole, not cut to 16 bits.
        Case{"MemberOf65537IsNotGuest1", kTwoPairs, "2\n65537 4\n", "Lubamatu grupiliige 65537\r\n", 1},
        Case{"MemberOf65535ShownWhole", kTwoPairs, "2\n65535 4\n", "Lubamatu grupiliige 65535\r\n", 1},
        Case{"KOf65538ShownWhole", "0 0\n", "65538\n", "Lubamatu grupi suurus 65538\r\n", 1},
        // More members than the table holds is the answer's fault.
        Case{"KAbove100", kTwoPairs, "101\n1 3\n", "Lubamatu grupi suurus 101\r\n", 1},
        Case{"KOf100IsRead", kTwoPairs, "100\n1 3\n", "Enneaegne rea lõpp\r\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Groupcheck, ComponentOfTheWholeTable) {
  // 100 guests in one chain: the labelling goes 100 deep.
  std::string input = "100 99\n";
  for (int g = 1; g < 100; ++g) input += std::to_string(g) + " " + std::to_string(g + 1) + "\n";
  EXPECT_EQ(judge(input, "1\n100\n").output, dos("Grupp kooskõlaline\r\nKorras\r\n"));
  EXPECT_EQ(judge(input, "2\n1 100\n").output, dos("Külalised 1 ja 100 ei või olla samas grupis\r\n"));
}

TEST(Groupcheck, GuestWithAFullList) {
  // Exactly 100 entries for each of two guests is fine.
  const RunResult result = judge(repeated_pairs(2, "1 2", 100), "1\n2\n");
  EXPECT_EQ(result.output, dos("Grupp kooskõlaline\r\nKorras\r\n"));
}

TEST(Groupcheck, UsageLine) {
  const std::string usage = dos("Süntaks on: ") + testing_support::reported_path(kProgram) + dos(" sisendfail väljundfail\r\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"a"}, {"a", "b", "c"}}) {
    // No file is opened: these names do not exist.
    const RunResult result = testing_support::run(kProgram, arguments);
    EXPECT_EQ(result.output, usage);
    EXPECT_EQ(result.exit_code, 1);
  }
  // The full path, whatever name the program was started by.
  testing_support::RunOptions renamed;
  renamed.program_name = "gc";
  EXPECT_EQ(testing_support::run(kProgram, {}, renamed).output, usage);
  testing_support::RunOptions nothing;
  nothing.no_arguments_at_all = true;
  const RunResult bare = testing_support::run(kProgram, {}, nothing);
  EXPECT_EQ(bare.output, usage);
  EXPECT_EQ(bare.exit_code, 1);
}

TEST(Groupcheck, EmptyNameReadsStandardInput) {
  TempDir dir;
  testing_support::RunOptions options;
  options.standard_input = kTwoPairs;
  const RunResult result = testing_support::run(kProgram, {"", dir.file("answer", "2\n1 3\n")}, options);
  EXPECT_EQ(result.output, dos("Grupp kooskõlaline\r\nKorras\r\n"));
  options.standard_input = "2\n1 2\n";
  EXPECT_EQ(testing_support::run(kProgram, {dir.file("input", kTwoPairs), ""}, options).exit_code, 1);
}

TEST(Groupcheck, NamesAreUsedWhole) {
  TempDir dir;
  // A name with backslashes is read as one with slashes.
  dir.file("sub/input.txt", kTwoPairs);
  const std::string answer = dir.file("answer.txt", "2\n1 3\n");
  std::string backslashed = dir.path() + "\\sub\\input.txt";
  EXPECT_EQ(testing_support::run(kProgram, {backslashed, answer}).exit_code, 0);
  // A name longer than 255 bytes opens that file, not a cut one.
  std::string deep = "sub";
  while (deep.size() < 300) deep += "/directory_with_a_long_name";
  const std::string long_name = dir.file(deep + "/input.txt", kTwoPairs);
  ASSERT_GT(long_name.size(), 300u);
  const RunResult result = testing_support::run(kProgram, {long_name, answer});
  EXPECT_EQ(result.output, dos("Grupp kooskõlaline\r\nKorras\r\n"));
}

struct ErrorCase {
  const char* name;
  std::string input;   // file contents, or one of the special names below
  std::string answer;
  std::string before;  // output before the report, UTF-8
  int code;
};

// Special file contents: no file at all, a directory, a file under a
// missing directory.
const std::string kMissing = "<missing>";
const std::string kDirectory = "<directory>";
const std::string kMissingDirectory = "<missing directory>";

std::string place(const TempDir& dir, const std::string& name, const std::string& content) {
  if (content == kMissing) return dir.path() + "/" + name;
  if (content == kDirectory) return dir.path();
  if (content == kMissingDirectory) return dir.path() + "/nowhere/" + name;
  return dir.file(name, content);
}

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class RunTimeErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RunTimeErrors, ReportAndCode) {
  const ErrorCase& c = GetParam();
  TempDir dir;
  const RunResult result =
      testing_support::run(kProgram, {place(dir, "input", c.input), place(dir, "answer", c.answer)});
  EXPECT_EQ(result.exit_code, c.code);
  const std::string before = dos(c.before);
  ASSERT_EQ(result.output.substr(0, before.size()), before);
  EXPECT_TRUE(IsReport(result.output.substr(before.size()), c.code, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Groupcheck, RunTimeErrors,
    ::testing::Values(
        ErrorCase{"MissingInput", kMissing, "2\n1 3\n", "", 2},
        ErrorCase{"MissingInputDirectory", kMissingDirectory, "2\n1 3\n", "", 3},
        ErrorCase{"InputIsADirectory", kDirectory, "2\n1 3\n", "", 5},
        // The input is read first: its error wins over the answer's.
        ErrorCase{"MissingAnswer", kTwoPairs, kMissing, "", 2},
        ErrorCase{"InputEndsBeforeItsPairs", "4 3\n1 2\n3 4\n", "2\n1 3\n", "", 106},
        ErrorCase{"InputWithoutNumbers", "four two\n", kMissing, "", 106},
        ErrorCase{"EmptyAnswer", kTwoPairs, "", "", 106},
        ErrorCase{"BlankAnswer", kTwoPairs, "  \n\n \n", "", 106},
        ErrorCase{"BadMemberAfterAWarning", kTwoPairs, "2 x\n1 y\n", "Liigsed sümbolid rea lõpus\r\n", 106},
        ErrorCase{"MemberBeyond32Bits", kTwoPairs, "2\n1 4294967296\n", "", 106},
        // A broken input is the jury's: 201, never a wrong answer, and the
        // answer is not even opened.
        ErrorCase{"MoreThan100Guests", "101 0\n", kMissing, "", 201},
        ErrorCase{"PairGuestAbove100", "4 1\n1 101\n", kMissing, "", 201},
        ErrorCase{"PairGuestZero", "4 1\n0 1\n", kMissing, "", 201},
        ErrorCase{"PairGuestNegative", "4 1\n2 -1\n", kMissing, "", 201},
        ErrorCase{"PairGuest65537", "4 1\n65537 1\n", kMissing, "", 201},
        ErrorCase{"ListOfMoreThan100", repeated_pairs(2, "1 2", 101), kMissing, "", 201},
        ErrorCase{"SelfPairsOverfillAList", repeated_pairs(1, "1 1", 51), kMissing, "", 201}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Groupcheck, UnreadableInput) {
  if (!testing_support::can_deny_reading()) GTEST_SKIP() << "root reads any file; Wine ignores rights";
  TempDir dir;
  const std::string input = dir.file("input", kTwoPairs);
  ::chmod(input.c_str(), 0);
  const RunResult result = testing_support::run(kProgram, {input, dir.file("answer", "2\n1 3\n")});
  EXPECT_EQ(result.exit_code, 5);
  EXPECT_TRUE(IsReport(result.output, 5, 1));
}

TEST(Groupcheck, ReportAddressesAreFixedAndResolve) {
  TempDir dir;
  const std::string missing = dir.path() + "/missing";
  std::string first;
  std::string second;
  ASSERT_TRUE(IsReport(testing_support::run(kProgram, {missing, missing}).output, 2, 1, &first));
  ASSERT_TRUE(IsReport(testing_support::run(kProgram, {missing, missing}).output, 2, 1, &second));
  EXPECT_EQ(first, second);
  // The check sits in a step inlined into the main routine.
  const std::string lines = testing_support::addr2line(kProgram, "-i", first);
  EXPECT_NE(lines.find("groupcheck.cc:"), std::string::npos) << lines;
}

TEST(Groupcheck, UnwritableOutputEndsWith101AndNothingElse) {
  TempDir dir;
  const std::string input = dir.file("input", kTwoPairs);
  const std::string answer = dir.file("answer", "2\n1 3\n");
  for (Stdout kind : {Stdout::closed, Stdout::reader_gone, Stdout::full_device}) {
    testing_support::RunOptions options;
    options.standard_output = kind;
    EXPECT_EQ(testing_support::run(kProgram, {input, answer}, options).exit_code, 101);
    // A wrong command line, too, cannot be told.
    EXPECT_EQ(testing_support::run(kProgram, {}, options).exit_code, 101);
  }
  // A run-time error before the first line keeps its code.
  testing_support::RunOptions closed;
  closed.standard_output = Stdout::closed;
  EXPECT_EQ(testing_support::run(kProgram, {dir.path() + "/missing", answer}, closed).exit_code, 2);
}

}  // namespace
