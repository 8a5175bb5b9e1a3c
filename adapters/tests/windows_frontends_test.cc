// The judge front-ends built for Windows, called as a judge on Windows
// calls each convention: the exit code, what the front-end writes and the
// files it leaves, each compared whole with the bytes spelled out here.
// (The harness gives standard output and standard error one pipe.) The
// command lines are quoted as Windows programs quote them, and cut so.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/checker_run.h"
#include "testing/report.h"

namespace windows_frontends_test_local {

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

// A file of the source tree by its Windows name (Z:\...).
std::string example(const char* name) { return testing_support::reported_path(JUDGE_EXAMPLES "/" + std::string(name)); }
std::string fixture(const char* name) { return testing_support::reported_path(JUDGE_FILES "/" + std::string(name)); }

std::string contents(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool exists(const std::string& name) { return ::GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The text is `lines`, then, for a report code other than 0, the checker's
// report of that code with LF line ends: its line, the error's address
// again, the call chain, an empty line.
::testing::AssertionResult IsJuryText(const std::string& text, const std::string& lines, int report_code) {
  if (report_code == 0) {
    if (text == lines) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(text) << ", want "
                                         << ::testing::PrintToString(lines);
  }
  // The report as the checker wrote it, its CR LF line ends back.
  std::string written;
  if (text.compare(0, lines.size(), lines) == 0) {
    for (const char c : text.substr(lines.size())) {
      if (c == '\n') written += '\r';
      written += c;
    }
  }
  const std::optional<testing_support::Report> report = testing_support::parse_report(written);
  if (report && report->whole && report->code == report_code) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(text) << ", want "
                                       << ::testing::PrintToString(lines) << " and a report of "
                                       << report_code;
}

enum class Verdict { accepted, rejected, malformed, judge_error };

// One check, in every convention. The names are given by role; "missing"
// stands for a file that is not there, in the test's directory.
struct VerdictCase {
  const char* name;
  const char* checker;  // groupcheck or partitioncheck
  std::string input, sample, answer;
  Verdict verdict;
  std::string lines;  // what the jury reads, up to the report
  int report;         // the report's code; 0: none
  std::string deciding;
  std::string deciding_xml;  // the deciding line as -appes writes it
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.checker << " " << c.name; }

// One argument as a Windows judge quotes it, for the C runtime and
// CommandLineToArgvW to give it back: as it is when it holds no blank and
// no double quote; else in double quotes, with a backslash before each
// double quote in it and the backslashes before it, or before the closing
// quote, doubled.
std::string platform_quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  return out + "\"";
}

// A front-end started as a Windows judge starts it: the command line its
// program name and arguments, quoted the platform's way.
RunResult run_frontend(const std::string& exe, const std::vector<std::string>& arguments, RunOptions options = {}) {
  std::string line = platform_quoted(testing_support::reported_path(exe));
  for (const std::string& argument : arguments) line += " " + platform_quoted(argument);
  options.raw_command_line = line;
  return testing_support::run(exe, {}, options);
}

// CMS's standard error, parted: the contestant's line, then the jury's
// lines, each after "ADMIN_MESSAGE: " and, unless empty, with a full stop
// at its end (both without them here), and whatever follows them (the
// score, on the same pipe).
struct CmsText {
  std::string contestant;
  std::string jury;
  std::string rest;
  bool stops = true;  // whether every line that is not empty ended with one
};

CmsText parted(const std::string& output) {
  CmsText text;
  std::size_t at = output.find('\n');
  if (at == std::string::npos) return {output, "", ""};
  text.contestant = output.substr(0, at);
  ++at;
  const std::string prefix = "ADMIN_MESSAGE: ";
  while (output.compare(at, prefix.size(), prefix) == 0) {
    const std::size_t end = output.find('\n', at);
    const std::size_t next = end == std::string::npos ? output.size() : end + 1;
    std::string line = output.substr(at + prefix.size(), end - at - prefix.size());
    if (!line.empty()) {
      if (line.back() == '.') {
        line.pop_back();
      } else {
        text.stops = false;
      }
    }
    text.jury += line + "\n";
    at = next;
  }
  text.rest = output.substr(at);
  return text;
}

const std::string kMissing = "missing";

const std::string kInput = example("input.txt");
const std::string kGroupAccepted = example("group-accepted.txt");
const std::string kPartitionAccepted = example("partition-accepted.txt");
const std::string kBadNumber = fixture("answer_bad_number.txt");
const std::string kEmpty = fixture("empty.txt");

// The jury reads the line; the contestant the line and its English.
const std::string kGroupRejected = "K\xC3\xBClalised 2 ja 1 ei v\xC3\xB5i olla samas grupis";
const std::string kGroupRejectedShown = kGroupRejected + " (guests 2 and 1 may not be in the same group)";
const std::string kGroupRejectedXml =
    "K&#252;lalised 2 ja 1 ei v&#245;i olla samas grupis (guests 2 and 1 may not be in the same group)";
const std::string kGroupRejectedProof =
    "proof: members 1 and 2 on line 2 of the answer, guests 2 and 1, are joined by the acquaintance pair 2 1 "
    "(input line 2)\n";
const std::string kUnreadable = "V\xC3\xA4ljundfailis on loetamatu arv";
const std::string kUnreadableShown = kUnreadable + " (the output file holds an unreadable number)";
const std::string kUnreadableXml = "V&#228;ljundfailis on loetamatu arv (the output file holds an unreadable number)";
const std::string kEmptyAnswer = "V\xC3\xA4ljundfail on t\xC3\xBChi";
const std::string kEmptyAnswerShown = kEmptyAnswer + " (the output file is empty)";
const std::string kEmptyAnswerXml = "V&#228;ljundfail on t&#252;hi (the output file is empty)";
const std::string kAcceptedShown = "Korras (accepted)";
const std::string kNotFound = ", run-time error 2: a file does not exist";

// $M in a line stands for the missing file's name.
const std::vector<VerdictCase> kVerdicts = {
    {"Accepted", "groupcheck", kInput, kGroupAccepted, kGroupAccepted, Verdict::accepted,
     "Grupp koosk\xC3\xB5laline\nKorras\n", 0, kAcceptedShown, kAcceptedShown},
    {"Rejected", "groupcheck", kInput, kGroupAccepted, example("group-rejected.txt"), Verdict::rejected,
     kGroupRejected + "\n" + kGroupRejectedProof, 0, kGroupRejectedShown, kGroupRejectedXml},
    {"UnreadableAnswer", "groupcheck", kInput, kGroupAccepted, kBadNumber, Verdict::malformed,
     kUnreadable + "\n", 106, kUnreadableShown, kUnreadableXml},
    {"EmptyAnswer", "groupcheck", kInput, kGroupAccepted, kEmpty, Verdict::malformed, kEmptyAnswer + "\n", 106,
     kEmptyAnswerShown, kEmptyAnswerXml},
    {"InputMissing", "groupcheck", kMissing, kGroupAccepted, kGroupAccepted, Verdict::judge_error,
     "judge error: in the input file $M" + kNotFound + "\n", 2, "judge error: in the input file $M" + kNotFound,
     "judge error: in the input file $M" + kNotFound},
    {"InputTooLarge", "groupcheck", fixture("input_too_large.txt"), kGroupAccepted, kGroupAccepted,
     Verdict::judge_error,
     "judge error: in the input file " + fixture("input_too_large.txt") +
         ", run-time error 201: the input exceeds the checker's limits of 100\n",
     201,
     "judge error: in the input file " + fixture("input_too_large.txt") +
         ", run-time error 201: the input exceeds the checker's limits of 100",
     "judge error: in the input file " + fixture("input_too_large.txt") +
         ", run-time error 201: the input exceeds the checker's limits of 100"},
    {"Accepted", "partitioncheck", kInput, kPartitionAccepted, kPartitionAccepted, Verdict::accepted,
     "Grupid koosk\xC3\xB5lalised\nKorras\n", 0, kAcceptedShown, kAcceptedShown},
    {"GroupCount", "partitioncheck", kInput, kPartitionAccepted, fixture("partition_three_groups.txt"),
     Verdict::rejected,
     "Grupid koosk\xC3\xB5lalised\nGruppide arv 3, peaks olema 2\n"
     "proof: the count on line 1 of the answer states 3 groups, the jury's answer 2; the guests are in 3 groups: "
     "1 2 3\n",
     0, "Gruppide arv 3, peaks olema 2 (number of groups 3, should be 2)",
     "Gruppide arv 3, peaks olema 2 (number of groups 3, should be 2)"},
    {"UnreadableAnswer", "partitioncheck", kInput, kPartitionAccepted, kBadNumber, Verdict::malformed,
     kUnreadable + "\n", 106, kUnreadableShown, kUnreadableXml},
    // The explanation first, then the checker's lines as it wrote them.
    {"JuryAnswerMissing", "partitioncheck", kInput, kMissing, kPartitionAccepted, Verdict::judge_error,
     "judge error: in the jury's answer file $M" + kNotFound + "\nGrupid koosk\xC3\xB5lalised\n", 2,
     "judge error: in the jury's answer file $M" + kNotFound,
     "judge error: in the jury's answer file $M" + kNotFound},
};

// The front-end of a checker and a convention, <checker>-<convention>.exe:
// the build's (in JUDGE_FRONTENDS), or, with CHECKER_FRONTENDS naming a
// folder, the one there (compiled from the single-file sources). The
// faulting checker is test-only: always the build's.
std::string program(const std::string& checker, const std::string& convention) {
  const char* folder = std::getenv("CHECKER_FRONTENDS");
  if (folder == nullptr || *folder == '\0' || checker == "fault_program") folder = JUDGE_FRONTENDS;
  return std::string(folder) + "/" + checker + "-" + convention + ".exe";
}

std::string replaced(std::string text, const std::string& missing) {
  for (std::size_t at; (at = text.find("$M")) != std::string::npos;) text.replace(at, 2, missing);
  return text;
}

// A case with the missing file's name in place.
struct Placed {
  VerdictCase c;
  std::string missing;
};

Placed place(const VerdictCase& c, const TempDir& dir) {
  Placed placed{c, dir.path() + "\\no-such-file.txt"};
  for (std::string* name : {&placed.c.input, &placed.c.sample, &placed.c.answer}) {
    if (*name == kMissing) *name = placed.missing;
  }
  for (std::string* text : {&placed.c.lines, &placed.c.deciding, &placed.c.deciding_xml}) {
    *text = replaced(*text, placed.missing);
  }
  return placed;
}

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

// testlib's order, 0/1/2/3: the checker's lines on standard error, and
// with a result file the deciding line there, plain or in the XML form.
TEST_P(Verdicts, Exitcode) {
  TempDir dir;
  const Placed p = place(GetParam(), dir);
  const VerdictCase& c = p.c;
  const std::string exe = program(c.checker, "exitcode");
  const int codes[] = {0, 1, 2, 3};
  const int code = codes[static_cast<int>(c.verdict)];
  const char* outcomes[] = {"accepted", "wrong-answer", "presentation-error", "fail"};

  RunResult result = run_frontend(exe, {c.input, c.answer, c.sample});
  EXPECT_EQ(result.exit_code, code);
  EXPECT_TRUE(IsJuryText(result.output, c.lines, c.report)) << "without a result file";

  const std::string result_file = dir.path() + "\\result.txt";
  result = run_frontend(exe, {c.input, c.answer, c.sample, result_file});
  EXPECT_EQ(result.exit_code, code);
  EXPECT_TRUE(IsJuryText(result.output, c.lines, c.report)) << "with a result file";
  EXPECT_EQ(contents(result_file), c.deciding + "\n");

  for (const char* flag : {"-appes", "-APPES"}) {
    ::DeleteFileA(result_file.c_str());
    result = run_frontend(exe, {c.input, c.answer, c.sample, result_file, flag});
    EXPECT_EQ(result.exit_code, code) << flag;
    EXPECT_TRUE(IsJuryText(result.output, c.lines, c.report)) << flag;
    EXPECT_EQ(contents(result_file), std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") +
                                         "<result outcome = \"" + outcomes[static_cast<int>(c.verdict)] +
                                         "\">" + c.deciding_xml + "</result>\n")
        << flag;
  }
}

// ejudge: 0, 5 wrong answer, 4 presentation error, 6 check failed; on
// standard error the contestant's line alone, since ejudge may show the
// contestant all it writes.
TEST_P(Verdicts, Ejudge) {
  TempDir dir;
  const Placed p = place(GetParam(), dir);
  const VerdictCase& c = p.c;
  const int codes[] = {0, 5, 4, 6};
  const RunResult result = run_frontend(program(c.checker, "ejudge"), {c.input, c.answer, c.sample});
  EXPECT_EQ(result.exit_code, codes[static_cast<int>(c.verdict)]);
  EXPECT_EQ(result.output, c.deciding + "\n");
}

// The problem package's output validator: the answer on standard input,
// 42 or 43, the checker's lines in judgemessage.txt and the deciding one in
// teammessage.txt; 1 for the jury's fault, with the deciding line on
// standard error and no teammessage.txt.
TEST_P(Verdicts, Validator) {
  TempDir dir;
  const Placed p = place(GetParam(), dir);
  const VerdictCase& c = p.c;
  const std::string feedback = dir.path() + "\\feedback";
  ASSERT_TRUE(::CreateDirectoryA(feedback.c_str(), nullptr));
  RunOptions options;
  options.standard_input = contents(c.answer);
  // The flags are the judge's; the front-end takes no notice of them.
  const RunResult result = run_frontend(program(c.checker, "validator"),
                                                {c.input, c.sample, feedback + "\\", "case_sensitive"}, options);
  const int codes[] = {42, 43, 43, 1};
  EXPECT_EQ(result.exit_code, codes[static_cast<int>(c.verdict)]);
  EXPECT_TRUE(IsJuryText(contents(feedback + "\\judgemessage.txt"), c.lines, c.report));
  if (c.verdict == Verdict::judge_error) {
    EXPECT_EQ(result.output, c.deciding + "\n");
    EXPECT_FALSE(exists(feedback + "\\teammessage.txt"));
  } else {
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(contents(feedback + "\\teammessage.txt"), c.deciding + "\n");
  }
}

// CMS: the deciding line on standard error, the jury's lines after it as
// ADMIN_MESSAGE: lines, then the score on standard output; for the jury's
// fault exit 1, no score.
TEST_P(Verdicts, Cms) {
  TempDir dir;
  const Placed p = place(GetParam(), dir);
  const VerdictCase& c = p.c;
  for (const std::vector<std::string>& kind : {std::vector<std::string>{}, {"batch"}, {"outputonly"}}) {
    std::vector<std::string> arguments = {c.input, c.sample, c.answer};
    arguments.insert(arguments.end(), kind.begin(), kind.end());
    const RunResult result = run_frontend(program(c.checker, "cms"), arguments);
    const std::string shown = kind.empty() ? "three arguments" : kind[0];
    const CmsText text = parted(result.output);
    EXPECT_EQ(text.contestant, c.deciding) << shown;
    EXPECT_TRUE(IsJuryText(text.jury, c.lines, c.report)) << shown;
    EXPECT_TRUE(text.stops) << shown;
    if (c.verdict == Verdict::judge_error) {
      EXPECT_EQ(result.exit_code, 1) << shown;
      EXPECT_EQ(text.rest, "") << shown;
    } else {
      EXPECT_EQ(result.exit_code, 0) << shown;
      EXPECT_EQ(text.rest, c.verdict == Verdict::accepted ? "1.0\n" : "0.0\n") << shown;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, Verdicts, ::testing::ValuesIn(kVerdicts),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) {
                           return std::string(info.param.checker) + "_" + info.param.name;
                         });

// The contestant's output is a file for 0/1/2/3, ejudge and CMS: one that
// is not there is the contestant's presentation error, and the jury's
// second line says which file and why.
TEST(WindowsFrontends, ContestantOutputMissingIsAPresentationError) {
  TempDir dir;
  const std::string missing = dir.path() + "\\no-such-output.txt";
  const std::string deciding = "V\xC3\xA4ljundfaili ei saa avada";
  const std::string lines = deciding + "\nthe contestant's output " + missing + " cannot be opened" + kNotFound + "\n";
  RunResult shown = run_frontend(program("groupcheck", "exitcode"), {kInput, missing, kGroupAccepted});
  EXPECT_EQ(shown.exit_code, 2);
  EXPECT_TRUE(IsJuryText(shown.output, lines, 2));
  shown = run_frontend(program("groupcheck", "ejudge"), {kInput, missing, kGroupAccepted});
  EXPECT_EQ(shown.exit_code, 4);
  EXPECT_EQ(shown.output, deciding + " (the output file cannot be opened)\n");
  const std::string result_file = dir.path() + "\\result.txt";
  RunResult result = run_frontend(program("partitioncheck", "exitcode"),
                                  {kInput, missing, kPartitionAccepted, result_file, "-appes"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(contents(result_file),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"presentation-error\">"
            "V&#228;ljundfaili ei saa avada (the output file cannot be opened)</result>\n");
  result = run_frontend(program("partitioncheck", "cms"), {kInput, kPartitionAccepted, missing});
  EXPECT_EQ(result.exit_code, 0);
  const CmsText text = parted(result.output);
  EXPECT_EQ(text.contestant, deciding + " (the output file cannot be opened)");
  EXPECT_TRUE(IsJuryText(text.jury, lines, 2));
  EXPECT_EQ(text.rest, "0.0\n");
}

// A result file that cannot be created, a directory or in a folder that
// is not there, is the checker's own failure whatever the verdict: 3, and
// standard error says so last.
TEST(WindowsFrontends, ResultFileNotWritableIsAFailure) {
  TempDir dir;
  for (const std::string& where : {dir.path(), dir.path() + "\\no-such-folder\\result.txt"}) {
    for (const std::vector<std::string>& flag : {std::vector<std::string>{}, {"-appes"}}) {
      std::vector<std::string> arguments = {kInput, kGroupAccepted, kGroupAccepted, where};
      arguments.insert(arguments.end(), flag.begin(), flag.end());
      const RunResult result = run_frontend(program("groupcheck", "exitcode"), arguments);
      EXPECT_EQ(result.exit_code, 3) << where;
      EXPECT_EQ(result.output, "Grupp koosk\xC3\xB5laline\nKorras\njudge error: cannot write the result file " +
                                   where + "\n")
          << where;
    }
  }
}

// A result file whose name is past MAX_PATH is created through the wide
// call, and one that exists is emptied first.
TEST(WindowsFrontends, ResultFileOfALongNameAndOneThatExists) {
  TempDir dir;
  const std::string folder = dir.path() + "\\" + std::string(150, 'f');
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string long_name = folder + "\\" + std::string(150, 'r') + ".txt";
  ASSERT_GE(long_name.size(), static_cast<std::size_t>(MAX_PATH));
  const std::string existing = dir.file("result.txt", std::string(100, 'x'));
  for (const std::string& where : {long_name, existing}) {
    const RunResult result =
        run_frontend(program("groupcheck", "exitcode"), {kInput, kGroupAccepted, kGroupAccepted, where});
    EXPECT_EQ(result.exit_code, 0) << where;
    std::ifstream file(std::filesystem::path(where), std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "Korras (accepted)\n") << where;
  }
}

// A feedback folder named with slashes, or without a separator at its end.
TEST(WindowsFrontends, FeedbackFolderNamedEitherWay) {
  TempDir dir;
  const std::string feedback = dir.path() + "\\feedback";
  ASSERT_TRUE(::CreateDirectoryA(feedback.c_str(), nullptr));
  std::string slashed = feedback + "/";
  for (char& c : slashed) c = c == '\\' ? '/' : c;
  for (const std::string& name : {feedback, slashed}) {
    ::DeleteFileA((feedback + "\\teammessage.txt").c_str());
    RunOptions options;
    options.standard_input = contents(kGroupAccepted);
    const RunResult result =
        run_frontend(program("groupcheck", "validator"), {kInput, kGroupAccepted, name}, options);
    EXPECT_EQ(result.exit_code, 42) << name;
    EXPECT_EQ(contents(feedback + "\\teammessage.txt"), "Korras (accepted)\n") << name;
  }
}

// A feedback folder that is not there is the judge's fault.
TEST(WindowsFrontends, FeedbackFolderMissing) {
  TempDir dir;
  RunOptions options;
  options.standard_input = contents(kGroupAccepted);
  const RunResult result = run_frontend(program("groupcheck", "validator"),
                                                {kInput, kGroupAccepted, dir.path() + "\\none"}, options);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output, "judge error: cannot write judgemessage.txt in the feedback directory\n");
}

// A wrong invocation is the judge's fault: the usage line, which names
// the documentation, and the convention's code.
struct UsageCase {
  const char* convention;
  std::vector<std::string> arguments;
  int exit_code;
  const char* usage;
};

TEST(WindowsFrontends, WrongInvocation) {
  const std::string i = kInput;
  const std::string s = kGroupAccepted;
  const UsageCase cases[] = {
      {"exitcode", {i, s}, 3, "INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [RESULT_FILE [-appes]]"},
      {"exitcode", {i, s, s, "result.txt", "-xml"}, 3, "INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [RESULT_FILE [-appes]]"},
      {"exitcode", {i, s, s, "result.txt", "-appes", "x"}, 3,
       "INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [RESULT_FILE [-appes]]"},
      {"exitcode", {i, s, s, "--testset"}, 3, "INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [RESULT_FILE [-appes]]"},
      {"exitcode", {i, s, s, "--points", "5"}, 3, "INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [RESULT_FILE [-appes]]"},
      {"ejudge", {i}, 6, "INPUT OUTPUT CORRECT [INFO] [TGZDIR WORKDIR]"},
      {"ejudge", {i, s, s, s, s, s, s}, 6, "INPUT OUTPUT CORRECT [INFO] [TGZDIR WORKDIR]"},
      {"validator", {i, s}, 1, "INPUT JUDGE_ANSWER FEEDBACK_DIR [FLAGS...] < CONTESTANT_OUTPUT"},
      {"cms", {i, s, s, "interactive"}, 1, "input.txt correct_output.txt user_output.txt [batch|outputonly]"},
  };
  for (const UsageCase& c : cases) {
    const std::string exe = program("groupcheck", c.convention);
    const RunResult result = run_frontend(exe, c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.convention << " with " << c.arguments.size();
    EXPECT_EQ(result.output, "usage: " + testing_support::reported_path(exe) + " " + c.usage +
                                 "\nThe judging systems' packages: adapters/README.md of the source, installed as "
                                 "<prefix>/adapters/README.md.\n")
        << c.convention << " with " << c.arguments.size();
  }
}

// The usage names the documentation as installed beside the program, the
// zip's adapters\README.md one folder above judge\, when that is a file:
// not when it is missing, nor when it is a folder.
TEST(WindowsFrontends, WrongInvocationNamesTheDocumentationInstalled) {
  const char* const usage = " INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [RESULT_FILE [-appes]]\n"
                            "The judging systems' packages: adapters/README.md of the source, installed as ";
  for (const char* document : {"file", "missing", "folder"}) {
    SCOPED_TRACE(document);
    TempDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.path() + "\\judge"));
    ASSERT_TRUE(std::filesystem::create_directory(dir.path() + "\\adapters"));
    const std::string readme = dir.path() + "\\adapters\\README.md";
    if (document == std::string("file")) std::ofstream(readme) << "the adapters\n";
    if (document == std::string("folder")) {
      ASSERT_TRUE(std::filesystem::create_directory(readme));
    }
    const std::string copy = dir.path() + "\\judge\\groupcheck-exitcode.exe";
    ASSERT_TRUE(::CopyFileA(testing_support::reported_path(program("groupcheck", "exitcode")).c_str(), copy.c_str(),
                            TRUE));
    const RunResult result = run_frontend(copy, {kInput});
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_EQ(result.output, "usage: " + copy + usage +
                                 (document == std::string("file") ? readme : "<prefix>/adapters/README.md") + ".\n");
  }
}

// A processor fault in the checker is the jury's in every convention.
TEST(WindowsFrontends, ProcessorFaultIsTheJurys) {
  const std::string sample = example("sample.txt");
  const std::string line = "judge error: run-time error 216: a processor fault in the checker\n";
  RunResult shown = run_frontend(program("fault_program", "exitcode"), {"null", sample, sample});
  EXPECT_EQ(shown.exit_code, 3);
  EXPECT_TRUE(IsJuryText(shown.output, line, 216));
  // ejudge: the explanation alone, no report.
  shown = run_frontend(program("fault_program", "ejudge"), {"null", sample, sample});
  EXPECT_EQ(shown.exit_code, 6);
  EXPECT_EQ(shown.output, line);
  TempDir dir;
  RunOptions options;
  options.standard_input = "";
  const RunResult result =
      run_frontend(program("fault_program", "validator"), {"null", sample, dir.path()}, options);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output, line);
  EXPECT_TRUE(IsJuryText(contents(dir.path() + "\\judgemessage.txt"), line, 216));
}

// The judge's raw command line, cut by the platform's rules: only double
// quotes group, 2n backslashes before a double quote are n and the quote
// groups, 2n + 1 are n and a quote of the name; elsewhere backslashes are
// the name's; a doubled quote inside a stretch is one quote and ends it;
// single quotes are letters. Each line is the CMS front-end's, of a
// checker whose input is the first argument and missing: the judge error
// names it; cut otherwise than in three, the call is a wrong invocation.
// CommandLineToArgvW cuts each line the same.
struct CommandLineCase {
  const char* raw;    // the first argument, as the judge's command line has it
  int count;          // the arguments of the whole line
  const char* input;  // the input's name, for three
};

TEST(WindowsFrontends, CommandLineCutByThePlatformsRules) {
  const CommandLineCase cases[] = {
      {R"(O'Neil\in.txt)", 3, R"(O'Neil\in.txt)"},
      {R"(O'Neil's.txt)", 3, R"(O'Neil's.txt)"},
      {R"('two words')", 4, nullptr},
      {R"("one name")", 3, "one name"},
      {R"(one" "name)", 3, "one name"},
      {R"("a\"b")", 3, R"(a"b)"},
      {R"(a\\\"b)", 3, R"(a\"b)"},
      {R"(a\\"b c")", 3, R"(a\b c)"},
      {R"(a\\b)", 3, R"(a\\b)"},
      {R"("dir\\")", 3, R"(dir\)"},
      {R"("dir\\\\"x)", 3, R"(dir\\x)"},
      {R"("a""b")", 1, nullptr},
      {R"("a"""b")", 3, R"(a"b)"},
      {R"("a""b c")", 2, nullptr},
      {R"(x"")", 3, "x"},
      {"tab\tseparated", 4, nullptr},
      {R"("a"b)", 3, "ab"},
  };
  const std::string exe = program("groupcheck", "cms");
  const std::string head = "\"" + testing_support::reported_path(exe) + "\" ";
  const std::string usage = "usage: " + testing_support::reported_path(exe) +
                            " input.txt correct_output.txt user_output.txt [batch|outputonly]\n";
  for (const CommandLineCase& c : cases) {
    const std::string tail = std::string(c.raw) + " " + kGroupAccepted + " " + kGroupAccepted;
    // The platform's own cutting, beside the front-end's.
    int count = 0;
    const std::wstring wide = L"checker.exe " + std::wstring(tail.begin(), tail.end());
    LPWSTR* split = ::CommandLineToArgvW(wide.c_str(), &count);
    ASSERT_NE(split, nullptr) << c.raw;
    EXPECT_EQ(count, c.count + 1) << c.raw;
    if (c.input != nullptr && count == c.count + 1) {
      EXPECT_EQ(std::wstring(split[1]), std::wstring(c.input, c.input + std::strlen(c.input))) << c.raw;
    }
    ::LocalFree(split);

    RunOptions options;
    options.raw_command_line = head + tail;
    const RunResult result = testing_support::run(exe, {}, options);
    EXPECT_EQ(result.exit_code, 1) << c.raw;
    if (c.input == nullptr) {
      EXPECT_EQ(result.output.substr(0, usage.size()), usage) << c.raw;
      continue;
    }
    // Whatever the system makes of the name, the line names it whole.
    const std::string named = "judge error: in the input file " + std::string(c.input) + ", run-time error ";
    EXPECT_EQ(parted(result.output).contestant.substr(0, named.size()), named) << c.raw;
  }
}

// A judge that starts a front-end by a quoted path with a blank in it, as
// "C:\Program Files\...\groupcheck-exitcode.exe" is, has the whole path
// taken for the program's name: the arguments after it are the judge's.
TEST(WindowsFrontends, ProgramPathWithABlankIsTakenWhole) {
  TempDir dir;
  const std::string folder = dir.path() + "\\Program Files";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string copy = folder + "\\groupcheck-exitcode.exe";
  ASSERT_TRUE(::CopyFileA(testing_support::reported_path(program("groupcheck", "exitcode")).c_str(), copy.c_str(),
                          TRUE));
  const RunResult result = run_frontend(copy, {kInput, kGroupAccepted, kGroupAccepted});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "Grupp koosk\xC3\xB5laline\nKorras\n");
}

// A program path that is not quoted ends at the first blank or tab.
TEST(WindowsFrontends, UnquotedProgramPathEndsAtABlankOrATab) {
  const std::string exe = program("groupcheck", "exitcode");
  for (const char* blank : {" ", "\t"}) {
    SCOPED_TRACE(blank[0] == ' ' ? "blank" : "tab");
    RunOptions options;
    options.raw_command_line =
        testing_support::reported_path(exe) + blank + kInput + " " + kGroupAccepted + " " + kGroupAccepted;
    const RunResult result = testing_support::run(exe, {}, options);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, "Grupp koosk\xC3\xB5laline\nKorras\n");
  }
}

// A file the judge still holds open, for writing and even for deleting,
// is read: the front-ends share it every way, a name of MAX_PATH bytes or
// more, opened through the wide call, as well.
TEST(WindowsFrontends, FilesHeldOpenByAnotherProcessAreRead) {
  TempDir dir;
  const std::string input = dir.file("input.txt", contents(kInput));
  const std::string answer = dir.file("answer.txt", contents(kGroupAccepted));
  std::string deep = "sub";
  while (deep.size() < MAX_PATH) deep += "\\directory_with_a_long_name";
  const std::string long_answer = dir.file(deep + "\\answer.txt", contents(kGroupAccepted));
  const DWORD accesses[] = {GENERIC_WRITE, GENERIC_WRITE | DELETE};
  const std::vector<std::string> runs[] = {{input, answer}, {input, long_answer}};
  for (const std::vector<std::string>& files : runs) {
    for (const std::string& held : files) {
      for (const DWORD access : accesses) {
        // The prefixed name takes no slashes.
        std::wstring wide = L"\\\\?\\" + std::wstring(held.begin(), held.end());
        std::replace(wide.begin(), wide.end(), L'/', L'\\');
        const HANDLE holder = ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE) << held;
        const RunResult result = run_frontend(program("groupcheck", "exitcode"), {files[0], files[1], kGroupAccepted});
        ::CloseHandle(holder);
        EXPECT_EQ(result.exit_code, 0) << held << " held with access " << access;
        EXPECT_EQ(result.output, "Grupp koosk\xC3\xB5laline\nKorras\n") << held << " held with access " << access;
      }
    }
  }
}

// Names come in the ANSI code page (1252 here: 0x80 the euro sign, 0xE9
// e acute, 0x9F Y diaeresis); every text that names them is UTF-8, and the
// XML refers to their code points.
TEST(WindowsFrontends, NamesInTheTextsAreUtf8) {
  ASSERT_EQ(::GetACP(), 1252u) << "the expected bytes are those of code page 1252";
  TempDir dir;
  const std::string missing = dir.path() + "\\\x80\xE9\x9F.in";
  const std::string utf8 = dir.path() + "\\\xE2\x82\xAC\xC3\xA9\xC5\xB8.in";
  const std::string deciding = "judge error: in the input file " + utf8 + kNotFound;
  const std::string result_file = dir.path() + "\\result.txt";

  RunResult result = run_frontend(program("groupcheck", "exitcode"), {missing, kGroupAccepted, kGroupAccepted, result_file});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_TRUE(IsJuryText(result.output, deciding + "\n", 2));
  EXPECT_EQ(contents(result_file), deciding + "\n");

  result = run_frontend(program("groupcheck", "exitcode"),
                        {missing, kGroupAccepted, kGroupAccepted, result_file, "-appes"});
  EXPECT_EQ(contents(result_file), "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"fail\">"
                                   "judge error: in the input file " + dir.path() + "\\&#8364;&#233;&#376;.in" +
                                       kNotFound + "</result>\n");

  result = run_frontend(program("groupcheck", "cms"), {missing, kGroupAccepted, kGroupAccepted});
  EXPECT_EQ(parted(result.output).contestant, deciding);

  const std::string feedback = dir.path() + "\\feedback";
  ASSERT_TRUE(::CreateDirectoryA(feedback.c_str(), nullptr));
  RunOptions options;
  options.standard_input = contents(kGroupAccepted);
  result = run_frontend(program("groupcheck", "validator"), {missing, kGroupAccepted, feedback}, options);
  EXPECT_EQ(result.output, deciding + "\n");
  EXPECT_TRUE(IsJuryText(contents(feedback + "\\judgemessage.txt"), deciding + "\n", 2));

  // A result file that cannot be written, named so.
  const std::string unwritable = dir.path() + "\\\xE9\\result.txt";
  result = run_frontend(program("groupcheck", "exitcode"), {kInput, kGroupAccepted, kGroupAccepted, unwritable});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.output, "Grupp koosk\xC3\xB5laline\nKorras\njudge error: cannot write the result file " +
                               dir.path() + "\\\xC3\xA9\\result.txt\n");
}

// The arguments judges add: ejudge's INFO, TGZDIR and WORKDIR, which are
// not read; testlib's test set and group, wherever they stand.
TEST(WindowsFrontends, ArgumentsJudgesAdd) {
  TempDir dir;
  const std::string info = dir.path() + "\\no-such-info.txt";
  const std::vector<std::vector<std::string>> ejudge_calls = {
      {kInput, kPartitionAccepted, kPartitionAccepted, info},
      {kInput, kPartitionAccepted, kPartitionAccepted, info, dir.path() + "\\tgz", dir.path() + "\\work"},
  };
  for (const auto& arguments : ejudge_calls) {
    const RunResult result = run_frontend(program("partitioncheck", "ejudge"), arguments);
    EXPECT_EQ(result.exit_code, 0) << arguments.size();
    EXPECT_EQ(result.output, kAcceptedShown + "\n") << arguments.size();
  }
  const RunResult result = run_frontend(program("groupcheck", "ejudge"), {kInput, kGroupAccepted, info});
  EXPECT_EQ(result.exit_code, 0);

  const std::string result_file = dir.path() + "\\result.txt";
  const RunResult tested =
      run_frontend(program("groupcheck", "exitcode"), {"--testset", "tests", kInput, example("group-rejected.txt"),
                                                       "--group", "2", kGroupAccepted, result_file, "--testset", "x"});
  EXPECT_EQ(tested.exit_code, 1);
  EXPECT_EQ(contents(result_file), kGroupRejectedShown + "\n");
}

// Feedback files there already, longer than these, are emptied first.
TEST(WindowsFrontends, FeedbackFilesThereAlreadyAreEmptied) {
  TempDir dir;
  const std::string feedback = dir.path() + "\\feedback";
  ASSERT_TRUE(::CreateDirectoryA(feedback.c_str(), nullptr));
  for (const char* name : {"judgemessage.txt", "teammessage.txt"}) {
    std::ofstream(feedback + "\\" + name, std::ios::binary) << std::string(300, 'x');
  }
  RunOptions options;
  options.standard_input = contents(kGroupAccepted);
  const RunResult result = run_frontend(program("groupcheck", "validator"), {kInput, kGroupAccepted, feedback}, options);
  EXPECT_EQ(result.exit_code, 42);
  EXPECT_EQ(contents(feedback + "\\judgemessage.txt"), "Grupp koosk\xC3\xB5laline\nKorras\n");
  EXPECT_EQ(contents(feedback + "\\teammessage.txt"), "Korras (accepted)\n");
}

}  // namespace windows_frontends_test_local
