// The problem packages' validators, run as processes: what each takes and
// refuses, and the line that says where. Every expected line is spelled
// out here; the packages as problemtools judges them are verifyproblem's
// (problem_package_test.sh).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/checker_run.h"

namespace validators_test_local {

using testing_support::RunOptions;
using testing_support::TempDir;

// The macros have to be defined by the build and expand to something a std::string can be made
// from, the path of a program to run; without them this file does not compile.
const std::string kGroupInput = GROUPCHECK_INPUT_VALIDATOR;
const std::string kPartitionInput = PARTITIONCHECK_INPUT_VALIDATOR;
const std::string kPartitionAnswer = PARTITIONCHECK_ANSWER_VALIDATOR;
// Built by copying the two strings above, so it has to stay below them: namespace-scope objects of
// one file are initialized in the order they are defined. The tests that loop over this list hold
// both programs to the same texts, byte for byte, so a case in which the two differ belongs in
// RefusesWhatItsCheckerCannotHold instead.
const std::vector<std::string> kInputValidators = {kGroupInput, kPartitionInput};

// What one run leaves to compare. The tests expect 42 with empty output for a file that is taken,
// 43 with one line for a refused one, and other codes when the validator could not do its work at
// all.
struct Outcome {
  int code;
  std::string output;
};

// The text under test goes in on standard input, whichever validator is run. For an input
// validator that is the problem's input; for the answer validator it is the jury's answer, and the
// path of the input file it belongs to has to be among the arguments.
Outcome validate(const std::string& program, const std::string& input, const std::vector<std::string>& arguments = {}) {
  RunOptions options;
  options.standard_input = input;
  const testing_support::RunResult result = testing_support::run(program, arguments, options);
  return {result.exit_code, result.output};
}

// Puts nothing between the copies, so a caller that wants lines includes the line end in the text:
// repeat("1 2\n", 62) gives 62 lines in 248 bytes. The block-boundary cases count on that exact
// length. Zero or fewer times gives an empty string.
std::string repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The groups line of N guests, odd ones in group 1, even ones in group 2.
std::string alternating(int n) {
  // The blank goes before each number but the first, since the validators refuse a blank at a
  // line's end. For n = 4 this gives "1 2 1 2" and a line end, so a pair of an odd and an even
  // guest is split and a pair of two odd guests is not.
  std::string groups;
  for (int g = 1; g <= n; ++g) groups += std::string(g == 1 ? "" : " ") + (g % 2 == 1 ? "1" : "2");
  return groups + "\n";
}

struct Taken {
  const char* name;
  std::string input;
  std::vector<std::string> arguments;
};

// What a jury's input may be, with the arguments problemtools may add
// (a test group's input_validator_flags): each ignored.
TEST(InputValidator, TakesWhatTheCheckerReadsAsMeant) {
  // The case of 257 bytes adds up as 6 for the first line, 62 times 4 for the repeated pairs and 3
  // for the last pair, one more than a block of 256; a change to any part must keep that sum. Its
  // M of 63 must also stay the number of pairs. It shows besides that the same pair may come many
  // times. In the literals \032 is the Ctrl-Z byte in octal.
  const Taken cases[] = {
      {"lf", "4 2\n1 2\n3 4\n", {}},
      {"crlf, no last line end", "4 2\r\n1 2\r\n3 4", {}},
      {"cr alone, a last ctrl-z", "4 2\r1 2\r3 4\r\032", {}},
      {"lf, a last ctrl-z", "4 1\n1 2\n\032", {}},
      {"n 100", "100 1\n100 1\n", {}},
      {"m 0", "1 0\n", {}},
      {"every digit", "10 1\n9 10\n", {}},
      // 257 bytes: the last read gives one byte, the last pair's 3.
      {"a last block of one byte", "4 63\r\n" + repeat("1 2\n", 62) + "1 3", {}},
      {"a word as flag", "4 1\n1 2\n", {"small"}},
      {"flags", "4 1\n1 2\n", {"-x", "--foo=bar", "7"}},
  };
  for (const std::string& program : kInputValidators) {
    for (const Taken& c : cases) {
      // Names program and case in a failure's message, which would otherwise show just the shared
      // line of the loop. The checks below are EXPECTs, so one failing case does not keep the
      // others from running.
      SCOPED_TRACE(program + ": " + c.name);
      const Outcome run = validate(program, c.input, c.arguments);
      EXPECT_EQ(run.code, 42) << run.output;
      // Taking a file is silent, so a stray message fails the test even when the exit code is
      // right.
      EXPECT_EQ(run.output, "");
    }
  }
}

// One input and the single line its refusal prints. The input is a std::string rather than a char
// pointer so that it can hold a NUL byte, as one case does.
struct Refused {
  const char* name;
  std::string input;
  std::string line;  // without its LF
};

void expect_refusals(const std::string& program, const std::vector<Refused>& cases,
                     const std::vector<std::string>& arguments = {}) {
  for (const Refused& c : cases) {
    SCOPED_TRACE(program + ": " + c.name);
    const Outcome run = validate(program, c.input, arguments);
    EXPECT_EQ(run.code, 43);
    // The whole output is compared, not searched: a second line, a missing line end or a different
    // column fails. The code 43 alone would also pass a file refused for the wrong reason.
    EXPECT_EQ(run.output, c.line + "\n");
  }
}

// 254 zeros and "12": cut after 255 bytes, the checker would read 1 and 2.
const std::string kLongToken = std::string(254, '0') + "12";
// A CR LF split across the reader's blocks of 256: the first line 7
// bytes, then pairs of 5, the 50th pair's CR the 256th byte.
const std::string kSplitCrLf = "4 100\r\n" + repeat("1 2\r\n", 59) + "1 5\r\n" + repeat("1 2\r\n", 40);

TEST(InputValidator, RefusesWithTheLineTheColumnAndTheToken) {
  // The expected lines are escaped twice: \\n in the source is a backslash and an n in the output,
  // the validator's own way to show a line end. Columns count bytes from 1, so the second number
  // of "1 5" is at column 3. An octal escape takes at most three digits, so \0322 is Ctrl-Z and
  // then the digit 2; the NUL case splits its literal because \0 followed directly by 2 would be
  // read as one escape.
  const std::vector<Refused> cases = {
      {"empty", "", "line 1, column 1: the file ends where N is due"},
      {"bom", "\357\273\2774 2\n1 2\n3 4\n", "line 1, column 1, \"\\xef\\xbb\\xbf4\": no number where N is due"},
      {"n 0", "0 0\n", "line 1, column 1, \"0\": N is not from 1 to 100"},
      {"n 101", "101 0\n",
       "line 1, column 1, \"101\": N is not from 1 to 100 (the checker's tables hold 100: run-time error 201)"},
      {"n and m on two lines", "4\n0\n", "line 1, column 2, \"\\n\": the line ends before M"},
      {"more after m", "4 0 1\n", "line 1, column 5, \"1\": more than N and M on the line"},
      {"short", "4 3\n1 2\n3 4\n", "line 4, column 1: the file ends where a pair's first guest is due"},
      {"half a pair", "4 2\n1 2\n3\n", "line 3, column 2, \"\\n\": the line ends before a pair's second guest"},
      {"half a pair, crlf", "4 2\r\n1 2\r\n3\r\n",
       "line 3, column 2, \"\\r\\n\": the line ends before a pair's second guest"},
      {"empty line", "4 2\n1 2\n\n3 4\n", "line 3, column 1, \"\\n\": an empty line where a pair's first guest is due"},
      {"word, crlf", "4 2\r\n1 2\r\n3 x\r\n", "line 3, column 3, \"x\": no number where a pair's second guest is due"},
      {"past 32 bits", "4 1\n1 4294967296\n",
       "line 2, column 3, \"4294967296\": the guest is not from 1 to N = 4 (past the checker's 32-bit numbers: run-time "
       "error 106)"},
      {"past 64 bits", "4 1\n1 18446744073709551616\n",
       "line 2, column 3, \"18446744073709551616\": the guest is not from 1 to N = 4 (past the checker's 32-bit "
       "numbers: run-time error 106)"},
      {"guest 0", "4 1\n0 2\n", "line 2, column 1, \"0\": the guest is not from 1 to N = 4"},
      {"first guest n + 1", "4 1\n5 1\n", "line 2, column 1, \"5\": the guest is not from 1 to N = 4"},
      // The checker's tables end at 100, its numbers at 2147483647.
      {"guest 100 of 4", "4 1\n1 100\n", "line 2, column 3, \"100\": the guest is not from 1 to N = 4"},
      {"second guest 101", "4 1\n1 101\n",
       "line 2, column 3, \"101\": the guest is not from 1 to N = 4 (the checker's tables hold 100: run-time error 201)"},
      {"guest 2147483647", "4 1\n1 2147483647\n",
       "line 2, column 3, \"2147483647\": the guest is not from 1 to N = 4 (the checker's tables hold 100: run-time "
       "error 201)"},
      {"guest 2147483648", "4 1\n2147483648 1\n",
       "line 2, column 1, \"2147483648\": the guest is not from 1 to N = 4 (past the checker's 32-bit numbers: "
       "run-time error 106)"},
      {"guest above n", "4 2\n1 2\n3 5\n", "line 3, column 3, \"5\": the guest is not from 1 to N = 4"},
      {"guest 101", "4 1\n101 2\n",
       "line 2, column 1, \"101\": the guest is not from 1 to N = 4 (the checker's tables hold 100: run-time error 201)"},
      {"self pair", "4 1\n2 2\n", "line 2, column 3, \"2\": the pair names guest 2 twice"},
      {"more on a pair's line", "4 1\n1 2 3\n", "line 2, column 5, \"3\": more than a pair on the line"},
      {"a line after the last", "4 1\n1 2\n\n", "line 3, column 1, \"\\n\": more after the last pair's line"},
      {"a blank line after n and m", "4 0\n \n", "line 2, column 1, \" \": more after the line of N and M"},
      {"a blank after the last line end", "4 0\n ", "line 2, column 1, \" \": more after the line of N and M"},
      {"a backslash in a number", "4 1\n1 a\\b\n",
       "line 2, column 3, \"a\\\\b\": no number where a pair's second guest is due"},
      {"quotes in a number", "4 1\n1 \"2\"\n",
       "line 2, column 3, \"\\\"2\\\"\": no number where a pair's second guest is due"},
      {"a delete byte", "4 1\n1 \x7f\n", "line 2, column 3, \"\\x7f\": no number where a pair's second guest is due"},
      // 32 bytes are shown whole, without the dots of a longer token.
      {"a word of 32 bytes", "4 1\n1 " + std::string(32, 'x') + "\n",
       "line 2, column 3, \"" + std::string(32, 'x') + "\": no number where a pair's second guest is due"},
      {"a nul byte in a number", std::string("4 1\n1 \0" "2\n", 8),
       "line 2, column 3, \"\\x002\": no number where a pair's second guest is due"},
      {"ctrl-z on a number", "4 1\n1 2\032\n", "line 2, column 3, \"2\\x1a\": no number where a pair's second guest is due"},
      // Canonical numbers only: what the checker also reads, a jury never writes.
      {"plus sign", "4 1\n+1 2\n",
       "line 2, column 1, \"+1\": a sign where a pair's first guest is due in plain decimal digits"},
      {"minus sign", "4 -1\n", "line 1, column 3, \"-1\": a sign where M is due in plain decimal digits"},
      {"hexadecimal", "4 1\n$1F 2\n",
       "line 2, column 1, \"$1F\": another base where a pair's first guest is due in plain decimal digits"},
      {"binary", "4 1\n1 %101\n",
       "line 2, column 3, \"%101\": another base where a pair's second guest is due in plain decimal digits"},
      {"leading zeros", "4 1\n007 2\n", "line 2, column 1, \"007\": a leading zero where a pair's first guest is due"},
      {"zero before zero", "4 00\n", "line 1, column 3, \"00\": a leading zero where M is due"},
      {"a token of 255 bytes", "4 1\n" + std::string(253, '0') + "12\n",
       "line 2, column 1, \"00000000000000000000000000000000\"...: a leading zero where a pair's first guest is due"},
      {"a token over 255 bytes", "4 1\n" + kLongToken + "\n",
       "line 2, column 1, \"00000000000000000000000000000000\"...: a token longer than the 255 bytes the checker's "
       "reader takes, where a pair's first guest is due"},
      {"a token over several blocks", "4 1\n1 " + std::string(1000, '7') + "\n",
       "line 2, column 3, \"77777777777777777777777777777777\"...: a token longer than the 255 bytes the checker's "
       "reader takes, where a pair's second guest is due"},
      // One blank between the numbers of a line, none around them.
      {"a tab between", "4 1\n1\t2\n", "line 2, column 2, \"\\t\": not the one blank due before a pair's second guest"},
      {"two blanks between", "4 1\n1  2\n", "line 2, column 2, \"  \": not the one blank due before a pair's second guest"},
      {"a blank first", " 4 1\n1 2\n", "line 1, column 1, \" \": space before N, the first number of its line"},
      {"a blank last", "4 1\n1 2 \n", "line 2, column 4, \" \": space after a pair at the line's end"},
      // Nothing after a Ctrl-Z, where the checker stops reading.
      {"a line end after a ctrl-z", "4 1\n1 2\n\032\n",
       "line 3, column 1, \"\\x1a\": more after a Ctrl-Z, where the checker's reading ends"},
      {"a ctrl-z where a number is due", "4 1\n1 \0322\n",
       "line 2, column 3, \"\\x1a2\": more after a Ctrl-Z, where the checker's reading ends"},
      {"the file ends by a ctrl-z where a number is due", "4 1\n1 \032",
       "line 2, column 3, \"\\x1a\": the file ends where a pair's second guest is due"},
      {"a ctrl-z after the numbers of a line", "4 0 \032x",
       "line 1, column 5, \"\\x1ax\": more after a Ctrl-Z, where the checker's reading ends"},
      {"a letter after a ctrl-z", "4 0\n\032x",
       "line 2, column 1, \"\\x1ax\": more after a Ctrl-Z, where the checker's reading ends"},
      // The Ctrl-Z the 256th byte, the letter the next read's only one.
      {"a letter after a ctrl-z across blocks", "4 62\n" + repeat("1 2\r\n", 2) + repeat("1 2\n", 60) + "\032x",
       "line 64, column 1, \"\\x1ax\": more after a Ctrl-Z, where the checker's reading ends"},
      // Line numbers without a last line end, and with a CR LF across two blocks.
      {"no last line end", "4 2\n1 2\n3 5", "line 3, column 3, \"5\": the guest is not from 1 to N = 4"},
      {"cr alone, no last line end", "4 2\r1 2\r5 1", "line 3, column 1, \"5\": the guest is not from 1 to N = 4"},
      {"a cr lf across blocks", kSplitCrLf, "line 61, column 3, \"5\": the guest is not from 1 to N = 4"},
  };
  for (const std::string& program : kInputValidators) expect_refusals(program, cases);
}

TEST(InputValidator, RefusesWhatItsCheckerCannotHold) {
  // groupcheck: a guest's list holds 100 pairs; M is not bounded otherwise.
  std::string list_101 = "3 101\n";
  // Guest 1 is in all 100 of these pairs, while guests 2 and 3 share them with 50 each. So guest 1
  // alone is at the limit when the next pair comes.
  for (int i = 1; i <= 100; ++i) list_101 += i % 2 == 0 ? "1 2\n" : "1 3\n";
  list_101 += "2 1\n";
  // The same guest first in its 101st pair.
  std::string first_101 = "3 101\n";
  for (int i = 1; i <= 100; ++i) first_101 += i % 2 == 0 ? "1 2\n" : "1 3\n";
  // Here guest 1 stands first, so the same limit has to be reported at column 1. Together the two
  // lists show that both places of a pair are counted and checked.
  first_101 += "1 2\n";
  // M as large as the checker's numbers go is no refusal of M: the pairs run out.
  expect_refusals(kGroupInput,
                  {{"a 101st pair of one guest", list_101,
                    "line 102, column 3, \"1\": guest 1 is in a 101st pair, past the checker's table of 100 (run-time "
                    "error 201)"},
                   {"a 101st pair of one guest, first in it", first_101,
                    "line 102, column 1, \"1\": guest 1 is in a 101st pair, past the checker's table of 100 (run-time "
                    "error 201)"},
                   {"m 2147483647", "4 2147483647\n1 2\n",
                    "line 3, column 1: the file ends where a pair's first guest is due"},
                   {"m 2147483648", "4 2147483648\n",
                    "line 1, column 3, \"2147483648\": M is not 0 or more (past the checker's 32-bit numbers: run-time "
                    "error 106)"}});
  std::string m_150 = "100 150\n";
  // Makes a ring of neighbours: i = 1 gives "2 3", i = 99 gives "100 1", i = 100 gives "1 2" and i
  // = 150 gives "51 52". No pair names a guest twice and no guest is in more than 4 pairs, so M
  // above 100 is the one thing the run tries.
  for (int i = 1; i <= 150; ++i) m_150 += std::to_string(1 + i % 100) + " " + std::to_string(1 + (i + 1) % 100) + "\n";
  EXPECT_EQ(validate(kGroupInput, m_150).code, 42);
  // partitioncheck: 100 pairs.
  expect_refusals(kPartitionInput,
                  {{"m 101", "4 101\n",
                    "line 1, column 3, \"101\": M is not from 0 to 100 (the checker's tables hold 100: run-time error "
                    "201)"}});
}

// A file it cannot read is no verdict on the file: the validator's own
// run-time error (5, a directory), never 43. Standard input a directory:
// as root too, which reads a file of mode 000.
TEST(InputValidator, AnUnreadableInputIsItsOwnRunTimeError) {
  TempDir scratch;
  for (const std::string& program : kInputValidators) {
    SCOPED_TRACE(program);
    // Sets up the run itself instead of calling validate, which can only feed text; here standard
    // input has to be opened from a path.
    RunOptions options;
    options.standard_input_path = scratch.path();
    const testing_support::RunResult run = testing_support::run(program, {}, options);
    EXPECT_EQ(run.exit_code, 5);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // output begins with the text. The address after 0x is left out of the comparison because it
    // is not fixed.
    EXPECT_EQ(run.output.rfind("Runtime error 5 at 0x", 0), 0u) << run.output;
  }
}

const std::string kFourGuests = "4 2\n1 2\n3 4\n";

TEST(AnswerValidator, TakesTheInputFromTheFirstArgumentThatIsNoFlag) {
  TempDir scratch;
  const std::string input = scratch.file("1.in", kFourGuests);
  // Flags before the path are passed over, and so is an empty argument. What comes after the path
  // is not taken for the input: the third invocation names a directory there, which as the input
  // would end in run-time error 5 instead of 42.
  const std::vector<std::vector<std::string>> invocations = {
      {input}, {"-x", input}, {input, scratch.path(), "-x"}, {"--flag", "-y", input, "more"}, {"", input}};
  for (const std::vector<std::string>& arguments : invocations) {
    SCOPED_TRACE(arguments[0] + " ...");
    const Outcome run = validate(kPartitionAnswer, "2\n1 2 1 2\n", arguments);
    EXPECT_EQ(run.code, 42) << run.output;
    EXPECT_EQ(run.output, "");
  }
}

TEST(AnswerValidator, RefusesWithTheFileTheLineTheColumnAndTheToken) {
  TempDir scratch;
  const std::string four = scratch.file("four.in", kFourGuests);
  // 100 pairs, each across the alternating groups but the 100th.
  std::string hundred = "100 100\n";
  for (int k = 1; k <= 50; ++k) hundred += std::to_string(2 * k - 1) + " " + std::to_string(2 * k) + "\n";
  for (int k = 1; k <= 49; ++k) hundred += std::to_string(2 * k) + " " + std::to_string(2 * k + 1) + "\n";
  hundred += "1 3\n";
  const std::string hundred_in = scratch.file("hundred.in", hundred);
  // Promises two pairs and holds one. Unlike an input that cannot be opened, one that can be read
  // but is malformed gives 43, and the line blames the input instead of the jury's answer.
  const std::string broken_in = scratch.file("broken.in", "4 2\n1 2\n");
  // The input is the path of a file written above, given as an argument, while the answer is the
  // text itself, fed on standard input.
  struct Case {
    const char* name;
    std::string input;
    std::string answer;
    std::string line;
  };
  const Case cases[] = {
      {"a pair in one group", four, "2\n1 1 2 2\n",
       "the jury's answer, line 2, column 3, \"1\": guests 1 and 2 (the input's line 2) both in group 1"},
      {"the 100th pair in one group", hundred_in, "2\n" + alternating(100),
       "the jury's answer, line 2, column 5, \"1\": guests 1 and 3 (the input's line 101) both in group 1"},
      {"an empty group", four, "3\n1 2 1 2\n",
       "the jury's answer, line 1, column 1, \"3\": group 3 holds no guest, so K is not the number of groups"},
      {"short", four, "2\n1 2 1\n", "the jury's answer, line 2, column 6, \"\\n\": the line ends before a guest's group"},
      {"group 3", four, "2\n1 2 3 1\n", "the jury's answer, line 2, column 5, \"3\": the group is not from 1 to K = 2"},
      {"k 5", four, "5\n1 2 1 2\n", "the jury's answer, line 1, column 1, \"5\": K is not from 1 to N = 4"},
      {"k 0", four, "0\n1 2 1 2\n", "the jury's answer, line 1, column 1, \"0\": K is not from 1 to N = 4"},
      // K and the groups are in no table of 100 of the checker's.
      {"k 101", four, "101\n1 2 1 2\n", "the jury's answer, line 1, column 1, \"101\": K is not from 1 to N = 4"},
      {"group 0", four, "2\n1 0 1 2\n", "the jury's answer, line 2, column 3, \"0\": the group is not from 1 to K = 2"},
      {"group 101", four, "2\n1 2 101 2\n",
       "the jury's answer, line 2, column 5, \"101\": the group is not from 1 to K = 2"},
      {"a blank after k", four, "2 \n1 2 1 2\n", "the jury's answer, line 1, column 2, \" \": space after K at the line's end"},
      {"more than n groups", four, "2\n1 2 1 2 1\n",
       "the jury's answer, line 2, column 9, \"1\": more than the N groups on the line"},
      {"leading zero", four, "02\n1 2 1 2\n", "the jury's answer, line 1, column 1, \"02\": a leading zero where K is due"},
      {"more after", four, "2\n1 2 1 2\n\n", "the jury's answer, line 3, column 1, \"\\n\": more after the groups' line"},
      {"a broken input", broken_in, "2\n1 2 1 2\n",
       "the input, line 3, column 1: the file ends where a pair's first guest is due"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = validate(kPartitionAnswer, c.answer, {c.input});
    EXPECT_EQ(run.code, 43);
    EXPECT_EQ(run.output, c.line + "\n");
  }
}

// The input it is named that it cannot read, a directory or no file, is
// its own run-time error, never 43; no input named, its usage and 1.
TEST(AnswerValidator, AnInputItCannotReadIsItsOwnRunTimeError) {
  TempDir scratch;
  // The code serves twice, as the exit code and as the number in the message: 5 for the directory,
  // 2 for a path at which nothing was created.
  const struct {
    std::string input;
    int code;
  } cases[] = {{scratch.path(), 5}, {scratch.path() + "/no-such.in", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const Outcome run = validate(kPartitionAnswer, "2\n1 2 1 2\n", {c.input});
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.output.rfind("Runtime error " + std::to_string(c.code) + " at 0x", 0), 0u) << run.output;
  }
  // The answer is one that is taken elsewhere, so the usage line and the 1 come from the arguments
  // alone: a flag does not count as the input.
  const Outcome run = validate(kPartitionAnswer, "2\n1 2 1 2\n", {"-x"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.output, "usage: validate [FLAGS...] INPUT [ARGUMENTS...] < ANSWER\n");
}

}  // namespace validators_test_local
