// The proof of every kind of rejection, and what each convention shows of
// it, through the built front-ends: the jury's text and the contestant's
// line of each case are spelled out here whole, and every convention must
// give exactly them, each its way (Kattis and DOMjudge the two feedback
// files, 0/1/2/3 standard error and the result file, CMS standard error,
// ejudge the contestant's line alone).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/checker_run.h"

namespace proof_test_local {

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

std::string contents(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct ProofCase {
  const char* name;
  const char* checker;  // groupcheck or partitioncheck
  std::string input, sample, answer;
  std::string jury;        // UTF-8, LF line ends: the checker's lines, then the proof
  std::string contestant;  // without its line end
};

void PrintTo(const ProofCase& c, std::ostream* os) { *os << c.checker << " " << c.name; }

// "Külalised A ja B ei või olla samas grupis", its English.
std::string same(const std::string& a, const std::string& b) {
  return "K\xC3\xBClalised " + a + " ja " + b + " ei v\xC3\xB5i olla samas grupis";
}
std::string same_shown(const std::string& a, const std::string& b) {
  return same(a, b) + " (guests " + a + " and " + b + " may not be in the same group)";
}
const std::string kConsistent = "Grupp koosk\xC3\xB5laline\n";
const std::string kAllConsistent = "Grupid koosk\xC3\xB5lalised\n";
const std::string kFault = "proof: the test's fault, beside the task's verdict: ";

std::string members(int from, int to) {
  std::string list;
  for (int i = from; i <= to; ++i) list += (i == from ? "" : " ") + std::to_string(i);
  return list;
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Guest 1 in 100 pairs, its lists' room: 1 2 twice, then 1 3 to 1 100, the
// last on input line 101.
std::string hundred_pairs_of_guest_one() {
  std::string input = "100 100\n1 2\n1 2\n";
  for (int w = 3; w <= 100; ++w) input += "1 " + std::to_string(w) + "\n";
  return input;
}

// A path through all 100 guests: i i+1 on input line i + 1.
std::string path_of_all_guests() {
  std::string input = "100 99\n";
  for (int i = 1; i <= 99; ++i) input += std::to_string(i) + " " + std::to_string(i + 1) + "\n";
  return input;
}
std::string path_pairs() {
  std::string pairs;
  for (int i = 1; i <= 99; ++i) {
    pairs += (i == 1 ? "" : ", ") + std::to_string(i) + " " + std::to_string(i + 1) + " (input line " +
             std::to_string(i + 1) + ")";
  }
  return pairs;
}

const std::vector<ProofCase> kCases = {
    // groupcheck: input, (no sample), answer.
    {"OnePair", "groupcheck", "4 2\n1 2\n3 4\n", "", "2\n2 1\n",
     same("2", "1") + "\nproof: members 1 and 2 on line 2 of the answer, guests 2 and 1, are joined by the "
                      "acquaintance pair 2 1 (input line 2)\n",
     same_shown("2", "1")},
    // Guest 100, the last the lists hold, where the walk starts.
    {"PairOfGuest100", "groupcheck", "100 1\n100 5\n", "", "2\n100 5\n",
     same("100", "5") + "\nproof: members 1 and 2 on line 2 of the answer, guests 100 and 5, are joined by the "
                        "acquaintance pair 100 5 (input line 2)\n",
     same_shown("100", "5")},
    // The count after an empty line ended by CR LF and one ended by CR.
    {"ChainOfThree", "groupcheck", "4 3\n1 2\n2 3\n3 4\n", "", "\r\n\r2\r\n1 4\r\n",
     same("1", "4") + "\nproof: members 1 and 2 on line 4 of the answer, guests 1 and 4, are joined by the "
                      "acquaintance pairs 1 2 (input line 2), 2 3 (input line 3), 3 4 (input line 4)\n",
     same_shown("1", "4")},
    // A second pair of members in one component, after the first.
    {"TwoPairsOfMembersJoined", "groupcheck", "4 2\n1 2\n3 4\n", "", "4\n1 2 3 4\n",
     same("1", "2") + "\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 2, are joined by the "
                      "acquaintance pair 1 2 (input line 2)\n",
     same_shown("1", "2")},
    // Three members in one component: the first two compared are named.
    {"ThreeMembersJoined", "groupcheck", "3 2\n1 2\n2 3\n", "", "3\n1 2 3\n",
     same("1", "2") + "\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 2, are joined by the "
                      "acquaintance pair 1 2 (input line 2)\n",
     same_shown("1", "2")},
    {"MemberTwice", "groupcheck", "3 0\n", "", "3\n1 2 2\n",
     same("2", "2") + "\nproof: members 2 and 3 on line 2 of the answer both name guest 2\n",
     same("2", "2") + ": k\xC3\xBClaline 2 on grupis kaks korda (guest 2 is named twice in the group)"},
    // The longest line a contestant is shown: ejudge cuts at about 128 bytes.
    {"LastGuestTwice", "groupcheck", "100 0\n", "", "2\n100 100\n",
     same("100", "100") + "\nproof: members 1 and 2 on line 2 of the answer both name guest 100\n",
     same("100", "100") + ": k\xC3\xBClaline 100 on grupis kaks korda (guest 100 is named twice in the group)"},
    {"ChainThroughAGuestAboveN", "groupcheck", "3 2\n1 5\n5 2\n", "", "3\n1 2 3\n",
     same("1", "2") + "\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 2, are joined by the "
                      "acquaintance pairs 1 5 (input line 2), 5 2 (input line 3)\n" +
         kFault + "input line 2 names guest 5, above N = 3\n",
     same_shown("1", "2")},
    // The pair behind a guest's 100th list entry, the last the lists hold.
    {"ChainThroughTheHundredthEntry", "groupcheck", hundred_pairs_of_guest_one(), "", "2\n1 100\n",
     same("1", "100") + "\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 100, are joined by the "
                        "acquaintance pair 1 100 (input line 101)\n",
     same_shown("1", "100")},
    // The 100th member, the last the table holds, in one component with the 99th.
    {"HundredthMemberJoined", "groupcheck", "100 1\n99 100\n", "", "100\n" + members(1, 100) + "\n",
     same("99", "100") + "\nproof: members 99 and 100 on line 2 of the answer, guests 99 and 100, are joined by "
                         "the acquaintance pair 99 100 (input line 2)\n",
     same_shown("99", "100")},
    // The longest chain: 99 pairs, the walk reaching every guest.
    {"ChainThroughEveryGuest", "groupcheck", path_of_all_guests(), "", "2\n1 100\n",
     same("1", "100") + "\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 100, are joined by the "
                        "acquaintance pairs " + path_pairs() + "\n",
     same_shown("1", "100")},
    // Two guests above N on the chain: the test's fault said once, at the first.
    {"ChainThroughTwoGuestsAboveN", "groupcheck", "3 3\n1 5\n5 6\n6 2\n", "", "3\n1 2 3\n",
     same("1", "2") + "\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 2, are joined by the "
                      "acquaintance pairs 1 5 (input line 2), 5 6 (input line 3), 6 2 (input line 4)\n" +
         kFault + "input line 2 names guest 5, above N = 3\n",
     same_shown("1", "2")},
    // A chain through guest N itself, which is no guest above N.
    {"ChainThroughGuestN", "groupcheck", "3 2\n1 3\n3 2\n", "", "2\n1 2\n",
     same("1", "2") + "\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 2, are joined by the "
                      "acquaintance pairs 1 3 (input line 2), 3 2 (input line 3)\n",
     same_shown("1", "2")},
    // The same chain where N is not known from the input's first 256 bytes:
    // no guest is said to be above it.
    {"ChainWhereNIsNotKnown", "groupcheck", std::string(255, ' ') + "3 2\n1 5\n5 2\n", "", "3\n1 2 3\n",
     same("1", "2") + "\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 2, are joined by the "
                      "acquaintance pairs 1 5 (input line 2), 5 2 (input line 3)\n",
     same_shown("1", "2")},
    {"MemberAboveN", "groupcheck", "4 0\n", "", "2\n1 5\n",
     "Lubamatu grupiliige 5\nproof: member 2 on line 2 of the answer is 5, outside 1 to N = 4\n",
     "Lubamatu grupiliige 5 (invalid group member 5)"},
    // N in the checkers' own number syntax, as they read it.
    {"MemberAboveAHexadecimalN", "groupcheck", "$4 0\n", "", "2\n1 5\n",
     "Lubamatu grupiliige 5\nproof: member 2 on line 2 of the answer is 5, outside 1 to N = 4\n",
     "Lubamatu grupiliige 5 (invalid group member 5)"},
    // N where the front-end's copy of the input's first 256 bytes holds
    // it whole, where it may go on past them, and where it lies past them.
    {"MemberAboveNAfter254Blanks", "groupcheck", std::string(254, ' ') + "3 0\n", "", "1\n4\n",
     "Lubamatu grupiliige 4\nproof: member 1 on line 2 of the answer is 4, outside 1 to N = 3\n",
     "Lubamatu grupiliige 4 (invalid group member 4)"},
    {"MemberAboveNAfter255Blanks", "groupcheck", std::string(255, ' ') + "3 0\n", "", "1\n4\n",
     "Lubamatu grupiliige 4\nproof: member 1 on line 2 of the answer is 4, outside 1 to N\n",
     "Lubamatu grupiliige 4 (invalid group member 4)"},
    {"MemberAboveATwoDigitNCutByTheHead", "groupcheck", std::string(254, ' ') + "10 0\n", "", "1\n11\n",
     "Lubamatu grupiliige 11\nproof: member 1 on line 2 of the answer is 11, outside 1 to N\n",
     "Lubamatu grupiliige 11 (invalid group member 11)"},
    {"MemberAboveNAfter300Blanks", "groupcheck", std::string(300, ' ') + "3 0\n", "", "1\n4\n",
     "Lubamatu grupiliige 4\nproof: member 1 on line 2 of the answer is 4, outside 1 to N\n",
     "Lubamatu grupiliige 4 (invalid group member 4)"},
    {"MemberBelowOne", "groupcheck", "4 0\n", "", "3\n1 2 0\n",
     "Lubamatu grupiliige 0\nproof: member 3 on line 2 of the answer is 0, outside 1 to N = 4\n",
     "Lubamatu grupiliige 0 (invalid group member 0)"},
    {"MemberWhereNIsZero", "groupcheck", "0 0\n", "", "1\n1\n",
     "Lubamatu grupiliige 1\nproof: member 1 on line 2 of the answer is 1, but N = 0 leaves no guest to name\n",
     "Lubamatu grupiliige 1 (invalid group member 1)"},
    // N = 1, the least that leaves a guest to name.
    {"MemberAboveNWhereNIsOne", "groupcheck", "1 0\n", "", "1\n2\n",
     "Lubamatu grupiliige 2\nproof: member 1 on line 2 of the answer is 2, outside 1 to N = 1\n",
     "Lubamatu grupiliige 2 (invalid group member 2)"},
    // N after a line ended by CR LF and one by CR.
    {"MemberWhereNIsNegative", "groupcheck", "\r\n\r-2 0\n", "", "1\n1\n",
     "Lubamatu grupiliige 1\nproof: member 1 on line 2 of the answer is 1, but N = -2 leaves no guest to name\n" +
         kFault + "input line 3 gives N = -2\n",
     "Lubamatu grupiliige 1 (invalid group member 1)"},
    {"NegativeCountWhereNIsZero", "groupcheck", "0 0\n", "", "-1\n",
     kConsistent + "Grupi suurus -1, peaks olema 0\n"
                   "proof: the count on line 1 of the answer is -1, below 0, and N = 0 gives no guest and no "
                   "component\n",
     "Grupi suurus -1, peaks olema 0 (group size -1, should be 0)"},
    // No component, N below 0: the test's fault said after the proof.
    {"NegativeCountWhereNIsNegative", "groupcheck", "-2 0\n", "", "-1\n",
     kConsistent + "Grupi suurus -1, peaks olema 0\n"
                   "proof: the count on line 1 of the answer is -1, below 0, and N = -2 gives no guest and no "
                   "component\n" +
         kFault + "input line 1 gives N = -2\n",
     "Grupi suurus -1, peaks olema 0 (group size -1, should be 0)"},
    // No component, N = 0 not known from the input's first 256 bytes.
    {"NegativeCountWhereNIsNotKnown", "groupcheck", std::string(255, ' ') + "0 0\n", "", "-1\n",
     kConsistent + "Grupi suurus -1, peaks olema 0\n"
                   "proof: the count on line 1 of the answer is -1, below 0, and the guests fall into 0 components\n",
     "Grupi suurus -1, peaks olema 0 (group size -1, should be 0)"},
    {"NegativeCount", "groupcheck", "2 0\n", "", "-3\n",
     kConsistent + "Grupi suurus -3, peaks olema 2\n"
                   "proof: the count on line 1 of the answer is -3, below 0, and the guests fall into 2 "
                   "components, each shown by its lowest guest: 1 2\n",
     "Grupi suurus -3, peaks olema 2 (group size -3, should be 2)"},
    {"OneComponentMissing", "groupcheck", "3 1\n1 2\n", "", "1\n1\n",
     kConsistent + "Grupi suurus 1, peaks olema 2\n"
                   "proof: the count on line 1 of the answer is 1, and the guests fall into 2 components; 1 has "
                   "no member, shown by its lowest guest: 3\n",
     "Grupi suurus 1, peaks olema 2 (group size 1, should be 2)"},
    {"TheOneComponentMissing", "groupcheck", "2 1\n1 2\n", "", "0\n",
     kConsistent + "Grupi suurus 0, peaks olema 1\n"
                   "proof: the count on line 1 of the answer is 0, and the guests fall into 1 component; 1 has "
                   "no member, shown by its lowest guest: 1\n",
     "Grupi suurus 0, peaks olema 1 (group size 0, should be 1)"},
    {"TwoComponentsMissing", "groupcheck", "6 2\n1 2\n3 4\n", "", "2\n2 3\n",
     kConsistent + "Grupi suurus 2, peaks olema 4\n"
                   "proof: the count on line 1 of the answer is 2, and the guests fall into 4 components; 2 have "
                   "no member, each shown by its lowest guest: 5 6\n",
     "Grupi suurus 2, peaks olema 4 (group size 2, should be 4)"},
    // Guest 100, the last the tables hold, alone and without a member.
    {"GuestOneHundredMissing", "groupcheck", "100 0\n", "", "99\n" + members(1, 99) + "\n",
     kConsistent + "Grupi suurus 99, peaks olema 100\n"
                   "proof: the count on line 1 of the answer is 99, and the guests fall into 100 components; 1 "
                   "has no member, shown by its lowest guest: 100\n",
     "Grupi suurus 99, peaks olema 100 (group size 99, should be 100)"},
    {"MembersLineEndsEarly", "groupcheck", "4 0\n", "", "3\n1 2\n",
     "Enneaegne rea l\xC3\xB5pp\nproof: line 2 of the answer ends before member 3\n",
     "Enneaegne rea l\xC3\xB5pp (premature end of line)"},
    {"CountAboveTheTables", "groupcheck", "4 0\n", "", " \n101\n",
     "Lubamatu grupi suurus 101\nproof: the count on line 2 of the answer is 101, above 100, the most guests a "
     "test has\n",
     "Lubamatu grupi suurus 101 (invalid group size 101)"},

    // partitioncheck: input, sample, answer.
    // The pair before the rejected one has the same first guest.
    {"PairAfterOneOfTheSameFirstGuest", "partitioncheck", "4 3\n1 3\n1 2\n3 4\n", "2\n", "2\n1 1 2 2\n",
     same("1", "2") + "\nproof: the acquaintance pair 1 2 on input line 3 lies in group 1: entries 1 and 2 on "
                      "line 2 of the answer\n",
     same_shown("1", "2")},
    // The 100th pair, the last the checker reads.
    {"HundredthPairInOneGroup", "partitioncheck", "4 100\n" + repeated("1 2\n", 99) + "1 3\n", "2\n",
     "2\n1 2 1 2\n",
     same("1", "3") + "\nproof: the acquaintance pair 1 3 on input line 101 lies in group 1: entries 1 and 3 on "
                      "line 2 of the answer\n",
     same_shown("1", "3")},
    // The rejected pair given again: its first line, once.
    {"PairGivenTwice", "partitioncheck", "4 2\n1 2\n1 2\n", "2\n", "2\n1 1 2 2\n",
     same("1", "2") + "\nproof: the acquaintance pair 1 2 on input line 2 lies in group 1: entries 1 and 2 on "
                      "line 2 of the answer\n",
     same_shown("1", "2")},
    {"PairNamedTheOtherWayRound", "partitioncheck", "4 2\n1 2\n3 2\n", "2\n", "\r\n2\r\n1 2 2 1\r\n",
     same("3", "2") + "\nproof: the acquaintance pair 3 2 on input line 3 lies in group 2: entries 3 and 2 on "
                      "line 3 of the answer\n",
     same_shown("3", "2")},
    {"PairOfOneGuest", "partitioncheck", "2 2\n1 2\n\n2 2\n", "2\n", "2\n1 2\n",
     same("2", "2") + "\n" + kFault + "input line 4 pairs guest 2 with itself, which no answer can pass\n",
     same("2", "2") + ": k\xC3\xBClaline 2 on paaris kaks korda (guest 2 is paired with itself)"},
    {"PairAboveN", "partitioncheck", "2 1\n3 4\n", "2\n", "1\n1 1\n",
     same("3", "4") + "\n" + kFault + "input line 2 pairs guests 3 and 4, both above N = 2, which no answer can pass\n",
     same_shown("3", "4")},
    {"OneGroup", "partitioncheck", "2 0\n", "2\n", "1\n1 1\n",
     kAllConsistent + "Gruppide arv 1, peaks olema 2\n"
                      "proof: the count on line 1 of the answer states 1 group, the jury's answer 2; the guests are "
                      "in 1 group: 1\n",
     "Gruppide arv 1, peaks olema 2 (number of groups 1, should be 2)"},
    {"GroupsLeftEmpty", "partitioncheck", "3 0\n", "2\n", "3\n1 3 1\n",
     kAllConsistent + "Gruppide arv 3, peaks olema 2\n"
                      "proof: the count on line 1 of the answer states 3 groups, the jury's answer 2; the guests "
                      "are in 2 groups: 1 3\n",
     "Gruppide arv 3, peaks olema 2 (number of groups 3, should be 2)"},
    {"NoGroupStated", "partitioncheck", "0 0\n", "2\n", "0\n",
     kAllConsistent + "Gruppide arv 0, peaks olema 2\n"
                      "proof: the count on line 1 of the answer states 0 groups, the jury's answer 2; no guest is in "
                      "a group\n",
     "Gruppide arv 0, peaks olema 2 (number of groups 0, should be 2)"},
    {"NoGuest", "partitioncheck", "0 0\n", "2\n", "1\n",
     kAllConsistent + "Gruppide arv 1, peaks olema 2\n"
                      "proof: the count on line 1 of the answer states 1 group, the jury's answer 2; no guest is in "
                      "a group\n",
     "Gruppide arv 1, peaks olema 2 (number of groups 1, should be 2)"},
    {"GroupAboveK", "partitioncheck", "3 0\n", "2\n", "2\n1 2 3\n",
     "Lubamatu grupp 3\nproof: entry 3 on line 2 of the answer, the group of guest 3, is 3, outside 1 to K, the "
     "count on line 1\n",
     "Lubamatu grupp 3 (invalid group 3)"},
    {"SecondGuestsGroupAboveK", "partitioncheck", "3 0\n", "2\n", "2\n1 5 1\n",
     "Lubamatu grupp 5\nproof: entry 2 on line 2 of the answer, the group of guest 2, is 5, outside 1 to K, the "
     "count on line 1\n",
     "Lubamatu grupp 5 (invalid group 5)"},
    // Guest 100, the last the tables hold, alone in its group.
    {"GuestOneHundredsGroup", "partitioncheck", "100 0\n", "2\n", "3\n" + repeated("1 ", 99) + "3\n",
     kAllConsistent + "Gruppide arv 3, peaks olema 2\n"
                      "proof: the count on line 1 of the answer states 3 groups, the jury's answer 2; the guests "
                      "are in 2 groups: 1 3\n",
     "Gruppide arv 3, peaks olema 2 (number of groups 3, should be 2)"},
    {"GroupLineEndsEarly", "partitioncheck", "3 0\n", "2\n", "\n2\n1 2\n",
     "Enneaegne rea l\xC3\xB5pp\nproof: line 3 of the answer ends before entry 3, the group of guest 3\n",
     "Enneaegne rea l\xC3\xB5pp (premature end of line)"},
};

std::string program(const std::string& checker, const std::string& convention) {
  const std::pair<const char*, const char*> programs[] = {
      {"groupcheck-validator", GROUPCHECK_VALIDATOR},         {"groupcheck-cms", GROUPCHECK_CMS},
      {"groupcheck-exitcode", GROUPCHECK_EXITCODE},           {"groupcheck-ejudge", GROUPCHECK_EJUDGE},
      {"partitioncheck-validator", PARTITIONCHECK_VALIDATOR}, {"partitioncheck-cms", PARTITIONCHECK_CMS},
      {"partitioncheck-exitcode", PARTITIONCHECK_EXITCODE},   {"partitioncheck-ejudge", PARTITIONCHECK_EJUDGE},
  };
  for (const auto& [name, path] : programs) {
    if (checker + "-" + convention == name) return path;
  }
  ADD_FAILURE() << "no front-end " << checker << "-" << convention;
  return "";
}

// The case's files in a fresh directory.
struct Files {
  TempDir dir;
  std::string input, sample, answer;
  explicit Files(const ProofCase& c)
      : input(dir.file("input.txt", c.input)), sample(dir.file("sample.txt", c.sample)),
        answer(dir.file("answer.txt", c.answer)) {}
};

RunOptions with_error() {
  RunOptions options;
  options.standard_error_too = true;
  return options;
}

class Proofs : public ::testing::TestWithParam<ProofCase> {};

// The feedback directory: the jury's text in judgemessage.txt, the
// contestant's line in teammessage.txt, 43.
TEST_P(Proofs, Validator) {
  const ProofCase& c = GetParam();
  Files files(c);
  const std::string feedback = files.dir.file("feedback/.keep", "");
  const std::string folder = feedback.substr(0, feedback.size() - 5);
  RunOptions options = with_error();
  options.standard_input = c.answer;
  const RunResult result = testing_support::run(program(c.checker, "validator"), {files.input, files.sample, folder},
                                                options);
  EXPECT_EQ(result.exit_code, 43);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(contents(folder + "judgemessage.txt"), c.jury);
  EXPECT_EQ(contents(folder + "teammessage.txt"), c.contestant + "\n");
}

// 0/1/2/3: the jury's text on standard error, the contestant's line in the
// result file, 1.
TEST_P(Proofs, Exitcode) {
  const ProofCase& c = GetParam();
  Files files(c);
  const std::string result_file = files.dir.path() + "/result.txt";
  const RunResult result = testing_support::run(program(c.checker, "exitcode"),
                                                {files.input, files.answer, files.sample, result_file}, with_error());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output, c.jury);
  EXPECT_EQ(contents(result_file), c.contestant + "\n");
}

// CMS: the contestant's line first, then each of the jury's lines after
// "ADMIN_MESSAGE: " and with a full stop, since CMS joins them; then the
// score.
TEST_P(Proofs, Cms) {
  const ProofCase& c = GetParam();
  Files files(c);
  std::string want = c.contestant + "\n";
  for (std::size_t at = 0; at < c.jury.size();) {
    const std::size_t end = c.jury.find('\n', at);
    want += "ADMIN_MESSAGE: " + c.jury.substr(at, end - at) + ".\n";
    at = end + 1;
  }
  const RunResult result =
      testing_support::run(program(c.checker, "cms"), {files.input, files.sample, files.answer}, with_error());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, want + "0.0\n");
}

// ejudge may show the contestant all it writes: the contestant's line
// alone, 5.
TEST_P(Proofs, Ejudge) {
  const ProofCase& c = GetParam();
  Files files(c);
  const RunResult result =
      testing_support::run(program(c.checker, "ejudge"), {files.input, files.answer, files.sample}, with_error());
  EXPECT_EQ(result.exit_code, 5);
  EXPECT_EQ(result.output, c.contestant + "\n");
  EXPECT_LE(result.output.size(), 124u) << "past what ejudge shows whole";
}

INSTANTIATE_TEST_SUITE_P(Rejections, Proofs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProofCase>& info) {
                           return std::string(info.param.checker) + "_" + info.param.name;
                         });

// CMS joins the administrators' lines with blanks: spelled out once whole,
// the joined text a run of sentences.
TEST(ProofShown, CmsLinesEndAsSentences) {
  TempDir dir;
  const RunResult result = testing_support::run(
      program("groupcheck", "cms"),
      {dir.file("input.txt", "6 2\n1 2\n3 4\n"), dir.file("sample.txt", ""), dir.file("answer.txt", "2\n2 3\n")},
      with_error());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output,
            "Grupi suurus 2, peaks olema 4 (group size 2, should be 4)\n"
            "ADMIN_MESSAGE: Grupp koosk\xC3\xB5laline.\n"
            "ADMIN_MESSAGE: Grupi suurus 2, peaks olema 4.\n"
            "ADMIN_MESSAGE: proof: the count on line 1 of the answer is 2, and the guests fall into 4 components; 2 "
            "have no member, each shown by its lowest guest: 5 6.\n"
            "0.0\n");
}

// ejudge's other endings: the contestant's line alone, never the report
// of a run-time error nor the jury's explanation after it.
TEST(ProofShown, EjudgeWritesNoReport) {
  TempDir dir;
  const std::string input = dir.file("input.txt", "2 0\n");
  const std::string sample = dir.file("sample.txt", "2\n");
  const std::string missing = dir.path() + "/no-such-file.txt";
  struct Ending {
    const char* name;
    std::string input, answer;
    int exit_code;
    std::string shown;
  };
  const Ending endings[] = {
      {"unreadable", input, dir.file("word.txt", "2\n1 x\n"), 4,
       "V\xC3\xA4ljundfailis on loetamatu arv (the output file holds an unreadable number)\n"},
      {"empty", input, dir.file("empty.txt", ""), 4, "V\xC3\xA4ljundfail on t\xC3\xBChi (the output file is empty)\n"},
      {"not opened", input, missing, 4,
       "V\xC3\xA4ljundfaili ei saa avada (the output file cannot be opened)\n"},
      {"accepted", input, dir.file("good.txt", "2\n1 2\n"), 0, "Korras (accepted)\n"},
      {"input missing", missing, dir.file("good2.txt", "2\n1 2\n"), 6,
       "judge error: in the input file " + missing + ", run-time error 2: a file does not exist\n"},
  };
  for (const Ending& e : endings) {
    const RunResult result = testing_support::run(program("partitioncheck", "ejudge"), {e.input, e.answer, sample},
                                                  with_error());
    EXPECT_EQ(result.exit_code, e.exit_code) << e.name;
    EXPECT_EQ(result.output, e.shown) << e.name;
  }
}

// A judge error names the file the checker was reading, each by its role:
// the first line of the jury's text, which the result file holds too.
TEST(ProofShown, JudgeErrorNamesTheFileItWasReading) {
  TempDir dir;
  const std::string input = dir.file("input.txt", "2 0\n");
  const std::string sample = dir.file("sample.txt", "2\n");
  const std::string answer = dir.file("answer.txt", "2\n1 2\n");
  const std::string word = dir.file("word.txt", "x\n");
  struct Case {
    const char* name;
    std::string input, answer, sample;
    std::string line;
  };
  const Case cases[] = {
      {"input", word, answer, sample,
       "judge error: in the input file " + word + ", run-time error 106: a number cannot be read"},
      {"jury's answer", input, answer, word,
       "judge error: in the jury's answer file " + word + ", run-time error 106: a number cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string result_file = dir.path() + "/result.txt";
    const RunResult result = testing_support::run(program("partitioncheck", "exitcode"),
                                                  {c.input, c.answer, c.sample, result_file}, with_error());
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')), c.line);
    EXPECT_EQ(contents(result_file), c.line + "\n");
  }
}

// CMS and ejudge show the contestant one line: a line end in a file name
// becomes a blank there, a CR stays; CMS's administrators' lines are cut
// at each line end, an empty one (the report's last) left without a full
// stop.
TEST(ProofShown, ContestantsLineIsOneLine) {
  TempDir dir;
  const std::string sample = dir.file("sample.txt", "2\n");
  const std::string answer = dir.file("answer.txt", "2\n1 2\n");
  const std::string missing = dir.path() + "/no\rsuch\nfile";
  // The error's code is the platform's for such a name.
  const std::string shown = "judge error: in the input file " + dir.path() + "/no\rsuch file, run-time error ";
  const RunResult cms =
      testing_support::run(program("partitioncheck", "cms"), {missing, sample, answer}, with_error());
  EXPECT_EQ(cms.exit_code, 1);
  const std::size_t first_end = cms.output.find('\n');
  EXPECT_EQ(cms.output.substr(0, shown.size()), shown);
  const std::string admin = "\nADMIN_MESSAGE: judge error: in the input file " + dir.path() +
                            "/no\rsuch.\nADMIN_MESSAGE: file, run-time error ";
  EXPECT_EQ(cms.output.substr(first_end, admin.size()), admin);
  const std::string last = "\nADMIN_MESSAGE: \n";
  ASSERT_GE(cms.output.size(), last.size());
  EXPECT_EQ(cms.output.substr(cms.output.size() - last.size()), last) << cms.output;
  const RunResult ejudge =
      testing_support::run(program("partitioncheck", "ejudge"), {missing, answer, sample}, with_error());
  EXPECT_EQ(ejudge.exit_code, 6);
  EXPECT_EQ(ejudge.output.substr(0, shown.size()), shown);
  EXPECT_EQ(ejudge.output.find('\n'), ejudge.output.size() - 1) << ejudge.output;
}

// CMS's standard error past its buffer of 4096 bytes: a long input name,
// in the contestant's line and again in the administrators' line.
TEST(ProofShown, CmsTextPastItsBuffer) {
  TempDir dir;
  std::string missing = dir.path();
  for (int i = 0; i < 15; ++i) missing += "/" + std::string(200, 'd');
  missing += "/input.txt";
  const RunResult result = testing_support::run(
      program("partitioncheck", "cms"), {missing, dir.file("sample.txt", "2\n"), dir.file("answer.txt", "2\n1 2\n")},
      with_error());
  EXPECT_EQ(result.exit_code, 1);
  const std::string shown = "judge error: in the input file " + missing + ", run-time error ";
  const std::string admin = "ADMIN_MESSAGE: " + shown;
  EXPECT_EQ(result.output.substr(0, shown.size()), shown);
  const std::size_t second = result.output.find('\n') + 1;
  EXPECT_EQ(result.output.substr(second, admin.size()), admin);
  const std::string last = "\nADMIN_MESSAGE: \n";
  ASSERT_GE(result.output.size(), last.size());
  EXPECT_EQ(result.output.substr(result.output.size() - last.size()), last);
  EXPECT_LT(result.output.size(), 2 * missing.size() + 1000);
}

// CMS reads the score from standard output: one that takes no byte is
// the judge's failure (1), for an accepted answer as for a rejected one.
TEST(ProofShown, CmsScoreThatCannotBeWritten) {
  TempDir dir;
  const std::string input = dir.file("input.txt", "2 0\n");
  const std::string sample = dir.file("sample.txt", "2\n");
  for (const std::string& answer : {dir.file("good.txt", "2\n1 2\n"), dir.file("bad.txt", "1\n1 1\n")}) {
    SCOPED_TRACE(answer);
    RunOptions options;
    options.standard_output = testing_support::Stdout::full_device;
    EXPECT_EQ(testing_support::run(program("partitioncheck", "cms"), {input, sample, answer}, options).exit_code, 1);
  }
}

// testlib's XML result (-appes): the contestant's line as character data,
// a tab in it kept as the one control character XML allows.
TEST(ProofShown, XmlResultKeepsATab) {
  TempDir dir;
  const std::string missing = dir.path() + "/tab\there";
  const std::string result_file = dir.path() + "/result.xml";
  const RunResult result =
      testing_support::run(program("partitioncheck", "exitcode"),
                           {missing, dir.file("answer.txt", "2\n1 2\n"), dir.file("sample.txt", "2\n"), result_file,
                            "-appes"},
                           with_error());
  EXPECT_EQ(result.exit_code, 3);
  const std::string start = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"fail\">"
                            "judge error: in the input file " + missing + ", run-time error ";
  EXPECT_EQ(contents(result_file).substr(0, start.size()), start);
}

// A result file that opens but takes no byte (/dev/full; where there is
// none, it cannot be created either): the judge's failure, 3.
TEST(ProofShown, ResultFileThatCannotBeWritten) {
  TempDir dir;
  const RunResult result = testing_support::run(
      program("partitioncheck", "exitcode"),
      {dir.file("input.txt", "2 0\n"), dir.file("answer.txt", "2\n1 2\n"), dir.file("sample.txt", "2\n"),
       "/dev/full"},
      with_error());
  EXPECT_EQ(result.exit_code, 3);
  const std::string said = "judge error: cannot write the result file /dev/full\n";
  ASSERT_GE(result.output.size(), said.size());
  EXPECT_EQ(result.output.substr(result.output.size() - said.size()), said);
}

// A feedback directory whose file's path is past the platform's room for
// a path, by one byte or by the directory alone: the file cannot be
// written, which is the jury's error (1), said on standard error.
TEST(ProofShown, FeedbackPathPastItsRoom) {
  TempDir dir;
  const std::string input = dir.file("input.txt", "2 0\n");
  const std::string sample = dir.file("sample.txt", "2\n");
  // "/judgemessage.txt" and the path's end make the full path 4097 bytes.
  const std::string one_byte_past = "/" + std::string(4095 - 17, 'd');
  const std::string folders[] = {one_byte_past, one_byte_past + "/" + std::string(1000, 'e')};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder.size());
    RunOptions options = with_error();
    options.standard_input = "2\n1 2\n";
    const RunResult result =
        testing_support::run(program("partitioncheck", "validator"), {input, sample, folder}, options);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, "judge error: cannot write judgemessage.txt in the feedback directory\n");
  }
}

}  // namespace proof_test_local
