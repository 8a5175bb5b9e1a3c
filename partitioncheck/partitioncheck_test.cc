// partitioncheck run as a process: exact output bytes and exit codes.
#include <gtest/gtest.h>

#include <string>

#include "testing/end_to_end.h"

namespace partitioncheck_test_local {

using namespace checker::message;
using testing_support::count_differs;
using testing_support::expect_outcome;
using testing_support::File;
using testing_support::Files;
using testing_support::kMissing;
using testing_support::kTwoPairs;
using testing_support::line;
using testing_support::Outcome;
using testing_support::RunResult;
using testing_support::same_group;

const testing_support::Program& kProgram = testing_support::kPartitioncheck;
// As the sample only its leading 2 is read; the run-time error table also uses it as an answer.
const char kTwoGroups[] = "2\n1 2 1 2\n";
const std::string kConsistent = line(kGroupsConsistent);
// The checker writes the first line before it opens the sample and the second once the counts
// agree, so a failing sample leaves only kConsistent.
const std::string kAcceptedOutput = kConsistent + line(kAccepted);

// A kMissing sample stands for one that must not be opened.
RunResult judge(const File& input, const File& sample, const File& answer) {
  // The three files share one type, so a swapped sample and answer would still compile; the
  // parameters keep the command line's order.
  Files files;
  files.input = input;
  files.sample = sample;
  files.answer = answer;
  return testing_support::judge(kProgram, files);
}

struct Case {
  // Becomes part of the test's name, so it needs letters, digits or underscores only, and must be
  // unique within its table.
  const char* name;
  File input;
  File sample;
  File answer;
  // Standard output to the byte, then the exit code: 0 accepted, 1 rejected, 106 or 201 for a
  // run-time error.
  Outcome expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in Case's namespace.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PartitioncheckRun : public ::testing::TestWithParam<Case> {};

TEST_P(PartitioncheckRun, ExactOutputAndExitCode) {
  const Case& c = GetParam();
  expect_outcome(judge(c.input, c.sample, c.answer), c.expected);
}

// The sample is kMissing where the rejection comes before the sample is opened. K is taken as
// announced, not counted: K = 3 with groups 1 2 1 2 agrees with a sample of 3. With K = 0 the
// range 1 to K is empty, so the first group, 1, is refused. With N = 0 no group is read, and 1 2
// on the second line only draws a warning. For the pair 1 50 with N = 2, guest 50 still holds 0
// and guest 1 holds 1, so they differ.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, PartitioncheckRun,
    ::testing::Values(
        Case{"Accepted", kTwoPairs, kTwoGroups, "2\n1 2 1 2\n", {kAcceptedOutput, 0}},
        Case{"PairInOneGroup", kTwoPairs, kMissing, "2\n1 1 2 2\n", {same_group(1, 2), 1}},
        Case{"PairNamedAsTheInputGivesIt", "4 2\n1 3\n4 3\n", kMissing, "2\n1 1 2 2\n", {same_group(4, 3), 1}},
        Case{"MoreGroupsThanTheSample", kTwoPairs, kTwoGroups, "3\n1 2 3 1\n",
             {kConsistent + count_differs(kGroupCount, 3, 2), 1}},
        Case{"GroupAboveK", kTwoPairs, kMissing, "2\n1 2 3 1\n", {line(kBadGroup, 3), 1}},
        Case{"GroupZero", kTwoPairs, kMissing, "2\n0 2 1 2\n", {line(kBadGroup, 0), 1}},
        Case{"GroupNegative", kTwoPairs, kMissing, "2\n1 -7 1 2\n", {line(kBadGroup, -7), 1}},
        Case{"GroupEqualToKAccepted", kTwoPairs, kTwoGroups, "2\n2 1 2 1", {kAcceptedOutput, 0}},
        Case{"LineEndsEarly", kTwoPairs, kMissing, "2\n1 2 1\n", {line(kEarlyLineEnd), 1}},
        Case{"FileEndsEarly", kTwoPairs, kMissing, "2", {line(kEarlyLineEnd), 1}},
        Case{"EmptyLineBeforeGroups", kTwoPairs, kMissing, "2\n\n1 2 1 2\n", {line(kEarlyLineEnd), 1}},
        Case{"EmptyLinesBeforeK", kTwoPairs, kTwoGroups, "\r\n\n 2\n1 2 1 2\n", {kAcceptedOutput, 0}},
        Case{"AllWarnings", kTwoPairs, kTwoGroups, "2 x\n1 2 1 2 5\n\n",
             {line(kExtraSymbols) + line(kExtraSymbols) + line(kExtraLines) + kAcceptedOutput, 0}},
        Case{"CtrlZAfterLastLineIsNoExtraLine", kTwoPairs, kTwoGroups, "2\r\n1 2 1 2\r\n\x1A", {kAcceptedOutput, 0}},
        Case{"BlankLineAfterIsAnExtraLine", kTwoPairs, kTwoGroups, "2\n1 2 1 2\n\t\n",
             {line(kExtraLines) + kAcceptedOutput, 0}},
        Case{"OnlyTheSamplesFirstNumberIsRead", kTwoPairs, "2 7\nanything\n\x01\x02", "2\n1 2 1 2\n",
             {kAcceptedOutput, 0}},
        Case{"EmptyGroupsAreNotCounted", kTwoPairs, "3\n", "3\n1 2 1 2\n", {kAcceptedOutput, 0}},
        Case{"KZeroRefusesTheFirstGroup", kTwoPairs, kMissing, "0\n1 2 1 2\n", {line(kBadGroup, 1), 1}},
        Case{"NoGuestsNoPairs", "0 0\n", "5\n", "5\n", {kAcceptedOutput, 0}},
        Case{"NoGuestsWithStrayGroups", "0 0\n", "5\n", "5\n1 2\n", {line(kExtraSymbols) + kAcceptedOutput, 0}},
        // Guests above N keep group 0, so a pair of two of them lies in one group.
        Case{"PairOfGuestsAboveN", "0 1\n7 9\n", kMissing, "1\n", {same_group(7, 9), 1}},
        Case{"PairAcrossN", "2 1\n1 50\n", "1\n", "1\n1 1\n", {kAcceptedOutput, 0}},
        Case{"SelfPair", "3 2\n1 2\n3 3\n", kMissing, "3\n1 2 3\n", {same_group(3, 3), 1}},
        Case{"TabsAndOtherBases", kTwoPairs, "$2", "%10\t\n1\t$2 +1 %10\n", {kAcceptedOutput, 0}},
        // Numbers are held whole, not cut to 16 bits.
        Case{"Group65537IsNotGroup1", kTwoPairs, kMissing, "2\n65537 2 1 2\n", {line(kBadGroup, 65537), 1}},
        Case{"AnnouncedKComparedWhole", kTwoPairs, kTwoGroups, "65538\n1 2 1 2\n",
             {kConsistent + count_differs(kGroupCount, 65538, 2), 1}},
        Case{"SampleComparedWhole", kTwoPairs, "65538\n", "2\n1 2 1 2\n",
             {kConsistent + count_differs(kGroupCount, 2, 65538), 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// M is what the first line announces and lines is how many pairs follow, so the two can disagree:
// 4, 101, 1 gives 4 101 and a single pair.
std::string pairs_input(int N, int M, int lines) {
  std::string input = std::to_string(N) + " " + std::to_string(M) + "\n";
  for (int i = 0; i < lines; ++i) input += "1 2\n";
  return input;
}

// Lines written before the stop stay in the expected output, as the warning for the x after K = 2
// does. A number that is absent or unreadable ends with 106, a size or guest number outside the
// tables with 201. Announcing 100 pairs is within the limit, so one pair is read and the lack of a
// second gives 106.
INSTANTIATE_TEST_SUITE_P(
    RunTimeErrors, PartitioncheckRun,
    ::testing::Values(
        Case{"EmptySample", kTwoPairs, "", kTwoGroups, {kConsistent, 106}},
        Case{"InputEndsBeforeItsPairs", "4 3\n1 2\n3 4\n", kTwoGroups, kTwoGroups, {"", 106}},
        Case{"EmptyAnswer", kTwoPairs, kTwoGroups, "", {"", 106}},
        Case{"BlankAnswer", kTwoPairs, kTwoGroups, " \n\n", {"", 106}},
        Case{"GroupThatIsNoNumber", kTwoPairs, kTwoGroups, "2 x\n1 2 one 2\n", {line(kExtraSymbols), 106}},
        Case{"GroupBeyond32Bits", kTwoPairs, kTwoGroups, "2\n1 2 1 2147483648\n", {"", 106}},
        // A broken input is the jury's: 201, never a wrong answer, and the
        // answer is not even opened.
        Case{"MoreThan100Guests", "101 0\n", kMissing, kMissing, {"", 201}},
        Case{"MoreThan100Pairs", pairs_input(4, 101, 101), kMissing, kMissing, {"", 201}},
        // M alone tells: 201 before the first pair is read, not 106 for
        // the pairs the file lacks.
        Case{"MoreThan100PairsAnnounced", pairs_input(4, 101, 1), kMissing, kMissing, {"", 201}},
        Case{"PairsOf100Announced", pairs_input(4, 100, 1), kMissing, kMissing, {"", 106}},
        Case{"PairGuestAbove100", "4 1\n1 101\n", kMissing, kMissing, {"", 201}},
        Case{"PairGuestZero", "4 1\n0 1\n", kMissing, kMissing, {"", 201}},
        Case{"PairGuest65537", "4 1\n2 65537\n", kMissing, kMissing, {"", 201}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills both tables up to their last position, 100, which must still be accepted.
TEST(Partitioncheck, FullTables) {
  // 100 guests, 100 pairs: guest g with guest g % 100 + 1, a ring of even
  // length, so two groups alternate.
  std::string input = "100 100\n";
  std::string answer = "2\n";
  for (int g = 1; g <= 100; ++g) {
    // At g = 100 this writes 100 1, which closes the ring: guest 100 is in group 1 and guest 1 in
    // group 2.
    input += std::to_string(g) + " " + std::to_string(g % 100 + 1) + "\n";
    // All groups share one line, since a line end before the hundredth would be rejected; the
    // blank after the last draws no warning.
    answer += std::to_string(g % 2 + 1) + " ";
  }
  expect_outcome(judge(input, "2\n", answer), {kAcceptedOutput, 0});
}

// Group numbers above a byte's range keep their whole value: groups 1 and
// 257 (the same low byte) are two groups, so the pair between them is no
// fault and only the count is wrong.
TEST(Partitioncheck, GroupNumbersKeepTheirWholeValue) {
  expect_outcome(judge("2 1\n1 2\n", "2\n", "300\n1 257\n"),
                 {"Grupid koosk\xE4lalised\r\nGruppide arv 300, peaks olema 2\r\n", 1});
}

}  // namespace partitioncheck_test_local
