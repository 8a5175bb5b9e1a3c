// partitioncheck run as a process: exact output bytes and exit codes.
#include <gtest/gtest.h>

#include <string>

#include "testing/checker_run.h"

namespace {

using testing_support::dos;
using testing_support::IsReport;
using testing_support::RunResult;
using testing_support::Stdout;
using testing_support::TempDir;

const std::string kProgram = CHECKER_PROGRAM;
// Four guests, pairs (1, 2) and (3, 4); the sample answer has two groups.
const std::string kTwoPairs = "4 2\n1 2\n3 4\n";
const std::string kTwoGroups = "2\n1 2 1 2\n";
const char kConsistent[] = "Grupid kooskõlalised\r\n";

// A file name that is never created: the sample must not be opened.
const std::string kMissing = "<missing>";

std::string place(const TempDir& dir, const std::string& name, const std::string& content) {
  return content == kMissing ? dir.path() + "/" + name : dir.file(name, content);
}

RunResult judge(const std::string& input, const std::string& sample, const std::string& answer) {
  TempDir dir;
  return testing_support::run(kProgram, {place(dir, "input", input), place(dir, "sample", sample),
                                         place(dir, "answer", answer)});
}

struct Case {
  const char* name;
  std::string input;
  std::string sample;
  std::string answer;
  std::string output;  // UTF-8 here; the program writes the DOS code page
  int exit_code;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Verdicts : public ::testing::TestWithParam<Case> {};

TEST_P(Verdicts, ExactOutputAndExitCode) {
  const Case& c = GetParam();
  const RunResult result = judge(c.input, c.sample, c.answer);
  EXPECT_EQ(result.output, dos(c.output));
  EXPECT_EQ(result.exit_code, c.exit_code);
}

const std::string kAccepted = std::string(kConsistent) + "Korras\r\n";

INSTANTIATE_TEST_SUITE_P(
    Partitioncheck, Verdicts,
    ::testing::Values(
        Case{"Accepted", kTwoPairs, kTwoGroups, "2\n1 2 1 2\n", kAccepted, 0},
        Case{"PairInOneGroup", kTwoPairs, kMissing, "2\n1 1 2 2\n", "Külalised 1 ja 2 ei või olla samas grupis\r\n", 1},
        Case{"PairNamedAsTheInputGivesIt", "4 2\n1 3\n4 3\n", kMissing, "2\n1 1 2 2\n", "Külalised 4 ja 3 ei või olla samas grupis\r\n", 1},
        Case{"MoreGroupsThanTheSample", kTwoPairs, kTwoGroups, "3\n1 2 3 1\n",
             std::string(kConsistent) + "Gruppide arv 3, peaks olema 2\r\n", 1},
        Case{"GroupAboveK", kTwoPairs, kMissing, "2\n1 2 3 1\n", "Lubamatu grupp 3\r\n", 1},
        Case{"GroupZero", kTwoPairs, kMissing, "2\n0 2 1 2\n", "Lubamatu grupp 0\r\n", 1},
        Case{"GroupNegative", kTwoPairs, kMissing, "2\n1 -7 1 2\n", "Lubamatu grupp -7\r\n", 1},
        Case{"GroupEqualToKAccepted", kTwoPairs, kTwoGroups, "2\n2 1 2 1", kAccepted, 0},
        Case{"LineEndsEarly", kTwoPairs, kMissing, "2\n1 2 1\n", "Enneaegne rea lõpp\r\n", 1},
        Case{"FileEndsEarly", kTwoPairs, kMissing, "2", "Enneaegne rea lõpp\r\n", 1},
        Case{"EmptyLineBeforeGroups", kTwoPairs, kMissing, "2\n\n1 2 1 2\n", "Enneaegne rea lõpp\r\n", 1},
        Case{"EmptyLinesBeforeK", kTwoPairs, kTwoGroups, "\r\n\n 2\n1 2 1 2\n", kAccepted, 0},
        Case{"AllWarnings", kTwoPairs, kTwoGroups, "2 x\n1 2 1 2 5\n\n",
             "Liigsed sümbolid rea lõpus\r\nLiigsed sümbolid rea lõpus\r\nLiigsed read faili lõpus\r\n" + kAccepted, 0},
        Case{"CtrlZAfterLastLineIsNoExtraLine", kTwoPairs, kTwoGroups, "2\r\n1 2 1 2\r\n\x1A", kAccepted, 0},
        Case{"BlankLineAfterIsAnExtraLine", kTwoPairs, kTwoGroups, "2\n1 2 1 2\n\t\n", "Liigsed read faili lõpus\r\n" + kAccepted, 0},
        Case{"OnlyTheSamplesFirstNumberIsRead", kTwoPairs, "2 7\nanything\n\x01\x02", "2\n1 2 1 2\n", kAccepted, 0},
        Case{"EmptyGroupsAreNotCounted", kTwoPairs, "3\n", "3\n1 2 1 2\n", kAccepted, 0},
        Case{"KZeroRefusesTheFirstGroup", kTwoPairs, kMissing, "0\n1 2 1 2\n", "Lubamatu grupp 1\r\n", 1},
        Case{"NoGuestsNoPairs", "0 0\n", "5\n", "5\n", kAccepted, 0},
        Case{"NoGuestsWithStrayGroups", "0 0\n", "5\n", "5\n1 2\n", "Liigsed sümbolid rea lõpus\r\n" + kAccepted, 0},
        // Guests above N keep group 0, so a pair of two of them lies in one group.
        Case{"PairOfGuestsAboveN", "0 1\n7 9\n", kMissing, "1\n", "Külalised 7 ja 9 ei või olla samas grupis\r\n", 1},
        Case{"PairAcrossN", "2 1\n1 50\n", "1\n", "1\n1 1\n", kAccepted, 0},
        Case{"SelfPair", "3 2\n1 2\n3 3\n", kMissing, "3\n1 2 3\n", "Külalised 3 ja 3 ei või olla samas grupis\r\n", 1},
        Case{"TabsAndOtherBases", kTwoPairs, "$2", "%10\t\n1\t$2 +1 %10\n", kAccepted, 0},
        // Numbers are held whole, not cut to 16 bits.
        Case{"Group65537IsNotGroup1", kTwoPairs, kMissing, "2\n65537 2 1 2\n", "Lubamatu grupp 65537\r\n", 1},
        Case{"AnnouncedKComparedWhole", kTwoPairs, kTwoGroups, "65538\n1 2 1 2\n",
             std::string(kConsistent) + "Gruppide arv 65538, peaks olema 2\r\n", 1},
        Case{"SampleComparedWhole", kTwoPairs, "65538\n", "2\n1 2 1 2\n",
             std::string(kConsistent) + "Gruppide arv 2, peaks olema 65538\r\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Partitioncheck, FullTables) {
  // 100 guests, 100 pairs: guest g with guest g % 100 + 1, a ring of even
  // length, so two groups alternate.
  std::string input = "100 100\n";
  std::string answer = "2\n";
  for (int g = 1; g <= 100; ++g) {
    input += std::to_string(g) + " " + std::to_string(g % 100 + 1) + "\n";
    answer += std::to_string(g % 2 + 1) + " ";
  }
  EXPECT_EQ(judge(input, "2\n", answer).output, dos(kAccepted));
}

TEST(Partitioncheck, UsageLine) {
  const std::string usage = dos("Süntaks on: ") + testing_support::reported_path(kProgram) + dos(" sisendfail näidisfail väljundfail\r\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"a"}, {"a", "b"}, {"a", "b", "c", "d"}}) {
    const RunResult result = testing_support::run(kProgram, arguments);
    EXPECT_EQ(result.output, usage);
    EXPECT_EQ(result.exit_code, 1);
  }
}

TEST(Partitioncheck, EmptyNameReadsStandardInput) {
  TempDir dir;
  testing_support::RunOptions options;
  options.standard_input = "2\n";
  const RunResult result =
      testing_support::run(kProgram, {dir.file("input", kTwoPairs), "", dir.file("answer", kTwoGroups)}, options);
  EXPECT_EQ(result.output, dos(kAccepted));
}

struct ErrorCase {
  const char* name;
  std::string input;
  std::string sample;
  std::string answer;
  std::string before;  // output before the report, UTF-8
  int code;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class RunTimeErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RunTimeErrors, ReportAndCode) {
  const ErrorCase& c = GetParam();
  const RunResult result = judge(c.input, c.sample, c.answer);
  EXPECT_EQ(result.exit_code, c.code);
  const std::string before = dos(c.before);
  ASSERT_EQ(result.output.substr(0, before.size()), before);
  EXPECT_TRUE(IsReport(result.output.substr(before.size()), c.code, 1));
}

std::string pairs_input(int N, int M) {
  std::string input = std::to_string(N) + " " + std::to_string(M) + "\n";
  for (int i = 0; i < M; ++i) input += "1 2\n";
  return input;
}

INSTANTIATE_TEST_SUITE_P(
    Partitioncheck, RunTimeErrors,
    ::testing::Values(
        ErrorCase{"MissingInput", kMissing, kTwoGroups, kTwoGroups, "", 2},
        ErrorCase{"MissingAnswer", kTwoPairs, kTwoGroups, kMissing, "", 2},
        // The sample is read last, only once the groups are consistent.
        ErrorCase{"MissingSample", kTwoPairs, kMissing, kTwoGroups, kConsistent, 2},
        ErrorCase{"EmptySample", kTwoPairs, "", kTwoGroups, kConsistent, 106},
        ErrorCase{"InputEndsBeforeItsPairs", "4 3\n1 2\n3 4\n", kTwoGroups, kTwoGroups, "", 106},
        ErrorCase{"EmptyAnswer", kTwoPairs, kTwoGroups, "", "", 106},
        ErrorCase{"BlankAnswer", kTwoPairs, kTwoGroups, " \n\n", "", 106},
        ErrorCase{"GroupThatIsNoNumber", kTwoPairs, kTwoGroups, "2 x\n1 2 one 2\n", "Liigsed sümbolid rea lõpus\r\n", 106},
        ErrorCase{"GroupBeyond32Bits", kTwoPairs, kTwoGroups, "2\n1 2 1 2147483648\n", "", 106},
        // A broken input is the jury's: 201, never a wrong answer, and the
        // answer is not even opened.
        ErrorCase{"MoreThan100Guests", "101 0\n", kMissing, kMissing, "", 201},
        ErrorCase{"MoreThan100Pairs", pairs_input(4, 101), kMissing, kMissing, "", 201},
        ErrorCase{"PairGuestAbove100", "4 1\n1 101\n", kMissing, kMissing, "", 201},
        ErrorCase{"PairGuestZero", "4 1\n0 1\n", kMissing, kMissing, "", 201},
        ErrorCase{"PairGuest65537", "4 1\n2 65537\n", kMissing, kMissing, "", 201}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Partitioncheck, UnwritableOutputEndsWith101) {
  TempDir dir;
  const std::vector<std::string> files = {dir.file("input", kTwoPairs), dir.file("sample", "2\n"),
                                          dir.file("answer", kTwoGroups)};
  for (Stdout kind : {Stdout::closed, Stdout::reader_gone, Stdout::full_device}) {
    testing_support::RunOptions options;
    options.standard_output = kind;
    const RunResult result = testing_support::run(kProgram, files, options);
    EXPECT_EQ(result.exit_code, 101);
  }
}

}  // namespace
