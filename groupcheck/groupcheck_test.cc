// groupcheck run as a process: exact output bytes and exit codes.
#include <gtest/gtest.h>

#include <string>

#include "testing/end_to_end.h"

namespace groupcheck_test_local {

using namespace checker::message;
using testing_support::count_differs;
using testing_support::expect_outcome;
using testing_support::File;
using testing_support::Files;
using testing_support::IsReport;
using testing_support::kMissing;
using testing_support::kTwoPairs;
using testing_support::line;
using testing_support::Outcome;
using testing_support::RunResult;
using testing_support::same_group;

// A reference to the shared description of the program; judge() starts it as a process, and the
// last test needs its path to resolve addresses.
const testing_support::Program& kProgram = testing_support::kGroupcheck;
// The line written once no two members share a component. A later rejection on the count still
// follows it, so it starts those expected outputs too.
const std::string kConsistent = line(kGroupConsistent);
// Built from kConsistent, which must stay defined above it: within one file such strings are
// initialised in order of definition.
const std::string kAcceptedOutput = kConsistent + line(kAccepted);

// An input of N guests whose every pair is the same line.
std::string repeated_pairs(int N, const std::string& pair, int count) {
  // The header promises exactly as many pairs as the loop writes, so reading never runs out of
  // data early. For N = 2, pair "1 2" and count 101 it is "2 101", then 101 equal lines.
  std::string input = std::to_string(N) + " " + std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) input += pair + "\n";
  return input;
}

// Runs the program once on the two given files; whatever else Files holds keeps its default.
RunResult judge(const File& input, const File& answer) {
  Files files;
  files.input = input;
  files.answer = answer;
  return testing_support::judge(kProgram, files);
}

// One row of the tables below: two files and what the process must give for them.
struct Case {
  // Also the ending of the test's name, so it must be unique within its suite and hold only
  // letters, digits or underscores.
  const char* name;
  File input;
  // Either the content or kMissing. The two differ: an empty answer ends the run with 106, an
  // absent one with 2.
  File answer;
  // The message lines, then the exit code. For a run-time error the text has only the lines
  // written before it.
  Outcome expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. A
// failure then shows the row's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GroupcheckRun : public ::testing::TestWithParam<Case> {};

TEST_P(GroupcheckRun, ExactOutputAndExitCode) {
  const Case& c = GetParam();
  expect_outcome(judge(c.input, c.answer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, GroupcheckRun,
    ::testing::Values(
        Case{"Accepted", kTwoPairs, "2\n1 4\n", {kAcceptedOutput, 0}},
        Case{"SameComponent", kTwoPairs, "2\n2 1\n", {same_group(2, 1), 1}},
        Case{"TooSmall", kTwoPairs, "1\n3\n", {kConsistent + count_differs(kGroupSize, 1, 2), 1}},
        Case{"MemberTwice", kTwoPairs, "2\n1 1\n", {same_group(1, 1), 1}},
        Case{"MemberAboveN", kTwoPairs, "2\n1 5\n", {line(kBadMember, 5), 1}},
        Case{"MemberZero", kTwoPairs, "2\n0 1\n", {line(kBadMember, 0), 1}},
        Case{"MemberNegative", kTwoPairs, "2\n-3 1\n", {line(kBadMember, -3), 1}},
        Case{"MemberEqualToNAccepted", kTwoPairs, "2\n2 4", {kAcceptedOutput, 0}},
        Case{"LineEndsEarly", kTwoPairs, "3\n1 3\n", {line(kEarlyLineEnd), 1}},
        Case{"FileEndsEarly", kTwoPairs, "2\n", {line(kEarlyLineEnd), 1}},
        Case{"FirstConflictInPairOrder", kTwoPairs, "3\n3 1 2\n", {same_group(1, 2), 1}},
        Case{"KAndMembersOnOneLine", kTwoPairs, "2 1 4\n", {line(kExtraSymbols) + line(kEarlyLineEnd), 1}},
        Case{"AllWarnings", kTwoPairs, "2 x\n1 3 junk\n\n",
             {line(kExtraSymbols) + line(kExtraSymbols) + line(kExtraLines) + kAcceptedOutput, 0}},
        Case{"CtrlZAfterLastLineIsNoExtraLine", kTwoPairs, "2\r\n1 3\r\n\x1A", {kAcceptedOutput, 0}},
        Case{"BlankLineAfterIsAnExtraLine", kTwoPairs, "2\n1 3\n \n", {line(kExtraLines) + kAcceptedOutput, 0}},
        Case{"EmptyLinesBeforeK", kTwoPairs, "\n\r\n  2\n1 3\n", {kAcceptedOutput, 0}},
        Case{"EmptyLineBeforeMembers", kTwoPairs, "2\n\n1 3\n", {line(kEarlyLineEnd), 1}},
        Case{"TabsAndOtherBases", kTwoPairs, "$2\t\n%1\t+$4\t\n", {kAcceptedOutput, 0}},
        Case{"EmptyGroupOfNoGuests", "0 0\n", "0\n", {kAcceptedOutput, 0}},
        Case{"EmptyGroup", kTwoPairs, "0\nx\n",
             {line(kExtraSymbols) + kConsistent + count_differs(kGroupSize, 0, 2), 1}},
        Case{"NegativeK", kTwoPairs, "-1\n", {kConsistent + count_differs(kGroupSize, -1, 2), 1}},
        Case{"NoGuestsRefuseEveryMember", "0 0\n", "1\n1\n", {line(kBadMember, 1), 1}},
        Case{"SelfPairAndRepeatedPairJoinNothingNew", "3 3\n1 1\n2 3\n2 3\n", "2\n1 3\n", {kAcceptedOutput, 0}},
        Case{"ChainIsOneComponent", "5 3\n1 2\n3 2\n4 5\n", "2\n1 3\n", {same_group(1, 3), 1}},
        // Guest N on its own is a component too: the count runs to N.
        Case{"IsolatedHighestGuest", "3 1\n1 2\n", "2\n1 3\n", {kAcceptedOutput, 0}},
        // Guests above N still carry links: 1 and 2 meet through guest 50.
        Case{"LinkThroughGuestAboveN", "2 2\n1 50\n50 2\n", "2\n1 2\n", {same_group(1, 2), 1}},
        // Components met from their lowest guest, one after another; the
        // labelling may stop once every guest is labelled, but not before.
        Case{"ComponentsAfterOthers", "6 3\n5 6\n3 2\n4 6\n", "3\n1 2 4\n", {kAcceptedOutput, 0}},
        Case{"ComponentsAfterOthersConflict", "6 3\n5 6\n3 2\n4 6\n", "3\n1 6 4\n", {same_group(6, 4), 1}},
        Case{"ComponentsAfterOthersTooFew", "6 3\n5 6\n3 2\n4 6\n", "2\n1 2\n",
             {kConsistent + count_differs(kGroupSize, 2, 3), 1}},
        Case{"LastGuestLabelledLast", "4 3\n1 2\n2 3\n3 4\n", "2\n1 4\n", {same_group(1, 4), 1}},
        Case{"FirstListLabelsAll", "4 3\n1 4\n1 3\n1 2\n", "1\n3\n", {kAcceptedOutput, 0}},
        Case{"GuestAboveNLinksLater", "3 3\n1 2\n2 60\n60 3\n", "1\n3\n", {kAcceptedOutput, 0}},
        Case{"GuestNPlus1WithOnePair", "2 1\n1 3\n", "2\n1 2\n", {kAcceptedOutput, 0}},
        Case{"GuestsAboveNApart", "2 1\n60 70\n", "2\n1 2\n", {kAcceptedOutput, 0}},
        Case{"NegativeNHasNoGuests", "-3 0\n", "0\n", {kAcceptedOutput, 0}},
        Case{"RestOfInputLinesIgnored", "4 2 extra\n1 2 x\n3 4\nmore lines\n", "2\n1 3\n", {kAcceptedOutput, 0}},
        // Numbers are held whole, not cut to 16 bits.
        Case{"MemberOf65537IsNotGuest1", kTwoPairs, "2\n65537 4\n", {line(kBadMember, 65537), 1}},
        Case{"MemberOf65535ShownWhole", kTwoPairs, "2\n65535 4\n", {line(kBadMember, 65535), 1}},
        Case{"KOf65538ShownWhole", "0 0\n", "65538\n", {line(kBadGroupSize, 65538), 1}},
        // More members than the table holds is the answer's fault.
        Case{"KAbove100", kTwoPairs, "101\n1 3\n", {line(kBadGroupSize, 101), 1}},
        Case{"KOf100IsRead", kTwoPairs, "100\n1 3\n", {line(kEarlyLineEnd), 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs that end in an error: 2 for a file that can't be opened, 106 for a bad or absent number,
// 201 for a value or list beyond the tables. Where the answer is kMissing, 201 also proves the
// order, since opening the answer first would give 2. A self-pair adds two entries to the same
// list, so 50 of them fill it and the 51st overfills it.
INSTANTIATE_TEST_SUITE_P(
    RunTimeErrors, GroupcheckRun,
    ::testing::Values(
        // The input is read first: its error wins over the answer's.
        Case{"MissingAnswer", kTwoPairs, kMissing, {"", 2}},
        Case{"InputEndsBeforeItsPairs", "4 3\n1 2\n3 4\n", "2\n1 3\n", {"", 106}},
        Case{"InputWithoutNumbers", "four two\n", kMissing, {"", 106}},
        Case{"EmptyAnswer", kTwoPairs, "", {"", 106}},
        Case{"BlankAnswer", kTwoPairs, "  \n\n \n", {"", 106}},
        Case{"BadMemberAfterAWarning", kTwoPairs, "2 x\n1 y\n", {line(kExtraSymbols), 106}},
        Case{"MemberBeyond32Bits", kTwoPairs, "2\n1 4294967296\n", {"", 106}},
        // A broken input is the jury's: 201, never a wrong answer, and the
        // answer is not even opened.
        Case{"MoreThan100Guests", "101 0\n", kMissing, {"", 201}},
        Case{"PairGuestAbove100", "4 1\n1 101\n", kMissing, {"", 201}},
        Case{"PairGuestZero", "4 1\n0 1\n", kMissing, {"", 201}},
        Case{"PairGuestNegative", "4 1\n2 -1\n", kMissing, {"", 201}},
        Case{"PairGuest65537", "4 1\n65537 1\n", kMissing, {"", 201}},
        Case{"ListOfMoreThan100", repeated_pairs(2, "1 2", 101), kMissing, {"", 201}},
        Case{"SelfPairsOverfillAList", repeated_pairs(1, "1 1", 51), kMissing, {"", 201}},
        // A list of exactly 100 is full, not overfull.
        Case{"SelfPairsFillAList", repeated_pairs(1, "1 1", 50), "1\n1\n", {kAcceptedOutput, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// label_component calls itself once for each next guest of the chain, so this is the deepest
// recursion the guest table allows.
TEST(Groupcheck, ComponentOfTheWholeTable) {
  // 100 guests in one chain: the labelling follows it guest by guest.
  std::string input = "100 99\n";
  for (int g = 1; g < 100; ++g) input += std::to_string(g) + " " + std::to_string(g + 1) + "\n";
  // All the guests form a single component, so one member is enough, whichever guest it is.
  expect_outcome(judge(input, "1\n100\n"), {kAcceptedOutput, 0});
  // Guests 1 and 100 share no pair; only labels carried along the whole chain make them conflict.
  expect_outcome(judge(input, "2\n1 100\n"), {same_group(1, 100), 1});
}

// Each of the 100 pairs adds one entry to guest 1's list and one to guest 2's, so both end at the
// limit together.
TEST(Groupcheck, GuestWithAFullList) {
  // Exactly 100 entries for each of two guests is fine.
  expect_outcome(judge(repeated_pairs(2, "1 2", 100), "1\n2\n"), {kAcceptedOutput, 0});
}

TEST(Groupcheck, GroupOfAHundredMembers) {
  // 100 guests and no pair: 100 components, and every guest in the group.
  std::string answer = "100\n";
  for (int g = 1; g <= 100; ++g) answer += std::to_string(g) + (g < 100 ? " " : "\n");
  expect_outcome(judge("100 0\n", answer), {"Grupp koosk\xE4laline\r\nKorras\r\n", 0});
}

// Provokes the same error twice and compares the addresses in the two reports, then looks one up
// in the program's debug information.
TEST(Groupcheck, ReportAddressesAreFixedAndResolve) {
  testing_support::TempDir dir;
  // Nothing creates this file, so opening the input, the first file read, fails with 2.
  const std::string missing = dir.path() + "/missing";
  std::string first;
  std::string second;
  ASSERT_TRUE(IsReport(testing_support::run(kProgram.path, {missing, missing}).output, 2, 1, &first));
  ASSERT_TRUE(IsReport(testing_support::run(kProgram.path, {missing, missing}).output, 2, 1, &second));
  // An address that changed from run to run could not be looked up in the program file afterwards.
  EXPECT_EQ(first, second);
  // The check sits in a step inlined into the main routine.
  const std::string lines = testing_support::addr2line(kProgram.path, "-i", first);
  // Matches the file name and its colon but no line number, so that edits to the program don't
  // break the test.
  EXPECT_NE(lines.find("groupcheck.cc:"), std::string::npos) << lines;
}

}  // namespace groupcheck_test_local
