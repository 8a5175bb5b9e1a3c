// What only Windows has: raw command lines given exactly, file sharing
// between processes, missing standard handles, exit codes above 255, a
// long program path, and a character device as standard output.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/end_to_end.h"

namespace windows_test_local {

using testing_support::IsReport;
using testing_support::kTwoPairs;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

const std::string kGroupcheckPath = testing_support::kGroupcheck.path;
const std::string kPartitioncheckPath = testing_support::kPartitioncheck.path;
const std::string kAccepted = testing_support::kGroupcheck.accepted();

// A command line whose $I stands for the input's full name (it has a
// blank), $A for the answer's, $Q for another answer's (it has a single
// quote), and $D for the test directory (neither).
struct LineCase {
  const char* name;
  std::string line;
  std::string output;  // what groupcheck writes; "usage" for its usage line, "report" for a report
  int exit_code;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

std::string expand(std::string line, const std::string& input, const std::string& answer,
                   const std::string& quote, const std::string& dir) {
  for (const auto& [mark, value] : {std::pair{"$I", input}, {"$A", answer}, {"$Q", quote}, {"$D", dir}}) {
    for (std::size_t at; (at = line.find(mark)) != std::string::npos;) line.replace(at, 2, value);
  }
  return line;
}

class RawCommandLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(RawCommandLines, AreCutAsGiven) {
  const LineCase& c = GetParam();
  TempDir dir;
  // Names with a blank and with a single quote in them, and plain ones.
  const std::string input = dir.file("my input.txt", kTwoPairs);
  const std::string answer = dir.file("answer.txt", "2\n1 3\n");
  const std::string quote = dir.file("it's.txt", "2\n1 3\n");
  dir.file("input.txt", kTwoPairs);
  RunOptions options;
  options.raw_command_line = expand(c.line, input, answer, quote, dir.path());
  options.standard_input = kTwoPairs;
  const RunResult result = testing_support::run(kGroupcheckPath, {}, options);
  if (c.output == "report") {
    EXPECT_TRUE(IsReport(result.output, c.exit_code, 1)) << *options.raw_command_line;
  } else {
    EXPECT_EQ(result.output, c.output == "usage" ? testing_support::kGroupcheck.usage() : c.output) << *options.raw_command_line;
  }
  EXPECT_EQ(result.exit_code, c.exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RawCommandLines,
    ::testing::Values(
        LineCase{"DoubleQuotedNamesWithBlanks", "gc \"$I\" \"$A\"", kAccepted, 0},
        LineCase{"SingleQuotedNames", "gc '$I' '$A'", kAccepted, 0},
        LineCase{"SingleQuoteInsideDoubleQuotes", "gc \"$I\" \"$Q\"", kAccepted, 0},
        // The name keeps its double quotes, which no Windows name holds.
        LineCase{"DoubleQuotesInsideSingleQuotesBelong", "gc '\"$I\"' $A", "report", ERROR_INVALID_NAME},
        LineCase{"DoubledQuotesDropped", "gc $D/in\"\"put.txt $D/ans''wer.txt", kAccepted, 0},
        LineCase{"QuotedStretchInsideAWord", "gc \"$I\" $D/\"answer\".txt", kAccepted, 0},
        LineCase{"UnclosedQuoteRunsToTheEnd", "gc \"$I\" \"$A", kAccepted, 0},
        LineCase{"EmptyArgumentReadsStandardInput", "gc \"\" \"$A\"", kAccepted, 0},
        LineCase{"TabsAndBlanksAround", "gc\t  \"$I\"\t\t\"$A\"  \t", kAccepted, 0},
        LineCase{"OwnNameInQuotesWithBlanks", "\"C:\\some dir\\g c.exe\" \"$I\" \"$A\"", kAccepted, 0},
        LineCase{"OneArgument", "gc \"$I $A\"", "usage", 1},
        LineCase{"ThreeArguments", "gc \"$I\" \"$A\" \"\"", "usage", 1},
        LineCase{"NameAlone", "\"gc\"", "usage", 1},
        LineCase{"EmptyLine", "", "usage", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Another process's handle on the input, held while a checker runs.
class HeldFile {
 public:
  HeldFile(const std::string& name, DWORD access, DWORD share)
      : handle_(::CreateFileA(name.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
  }
  ~HeldFile() { ::CloseHandle(handle_); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  HANDLE handle_;
};

TEST(Windows, ReadersShareTheInput) {
  TempDir dir;
  const std::string input = dir.file("input.txt", kTwoPairs);
  const std::string answer = dir.file("answer.txt", "2\n1 3\n");
  // As another checker holds it: reading, and sharing with readers.
  HeldFile other_reader(input, GENERIC_READ, FILE_SHARE_READ);
  const RunResult result = testing_support::run(kGroupcheckPath, {input, answer});
  EXPECT_EQ(result.output, kAccepted);
  EXPECT_EQ(result.exit_code, 0);
}

TEST(Windows, TwoCheckersOnOneInputAtOnce) {
  TempDir dir;
  const std::string input = dir.file("input.txt", kTwoPairs);
  const std::string group = dir.file("group.txt", "2\n1 3\n");
  const std::string partition = dir.file("partition.txt", "2\n1 2 1 2\n");
  const std::string sample = dir.file("sample.txt", "2\n");
  RunResult results[2];
  std::thread other([&] { results[1] = testing_support::run(kPartitioncheckPath, {input, sample, partition}); });
  results[0] = testing_support::run(kGroupcheckPath, {input, group});
  other.join();
  EXPECT_EQ(results[0].exit_code, 0);
  EXPECT_EQ(results[1].exit_code, 0);
  EXPECT_EQ(results[1].output, testing_support::kPartitioncheck.accepted());
}

// A file being written is refused with a sharing violation, which is 5:
// whatever access the writer shares.
TEST(Windows, FileHeldForWritingGives5) {
  TempDir dir;
  const std::string input = dir.file("input.txt", kTwoPairs);
  const std::string answer = dir.file("answer.txt", "2\n1 3\n");
  for (DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
    HeldFile writer(answer, GENERIC_WRITE, share);
    const RunResult result = testing_support::run(kGroupcheckPath, {input, answer});
    EXPECT_EQ(result.exit_code, 5) << "share mode " << share;
    EXPECT_TRUE(IsReport(result.output, 5, 1)) << "share mode " << share;
  }
}

TEST(Windows, NoStandardHandlesGive101) {
  TempDir dir;
  const std::string input = dir.file("input.txt", kTwoPairs);
  const std::string answer = dir.file("answer.txt", "2\n1 3\n");
  RunOptions none;
  none.standard_output = testing_support::Stdout::closed;
  EXPECT_EQ(testing_support::run(kGroupcheckPath, {input, answer}, none).exit_code, 101);
  EXPECT_EQ(testing_support::run(kGroupcheckPath, {}, none).exit_code, 101);
  // An empty name reads a standard input that is not there: no data.
  EXPECT_EQ(testing_support::run(kGroupcheckPath, {"", answer}, none).exit_code, 106);
  // An error before the first line keeps its code.
  EXPECT_EQ(testing_support::run(kGroupcheckPath, {dir.path() + "/missing", answer}, none).exit_code, 2);
}

// Windows error numbers can pass 255: the exit code is then 255, and the
// report shows the number whole. A symbolic link to itself, made on the
// Linux side, cannot be resolved (1921).
TEST(Windows, ErrorAbove255GivesExitCode255AndTheWholeCodeInTheReport) {
  TempDir dir;
  const std::string loop = testing_support::reported_path(LINK_LOOP);
  const RunResult result = testing_support::run(kGroupcheckPath, {loop, dir.file("answer.txt", "2\n1 3\n")});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_TRUE(IsReport(result.output, ERROR_CANT_RESOLVE_FILENAME, 1)) << result.output;
}

TEST(Windows, LongNamesOpenWhole) {
  TempDir dir;
  std::string deep = "sub";
  while (deep.size() < 300) deep += "\\directory_with_a_long_name";
  const std::string input = dir.file(deep + "\\input.txt", kTwoPairs);
  ASSERT_GT(input.size(), static_cast<std::size_t>(MAX_PATH));
  const std::string answer = dir.file("answer.txt", "2\n1 3\n");
  EXPECT_EQ(testing_support::run(kGroupcheckPath, {input, answer}).output, kAccepted);
  // Relative to the current directory as well.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const RunResult relative = testing_support::run(kGroupcheckPath, {deep + "\\input.txt", "answer.txt"});
  std::filesystem::current_path(here);
  EXPECT_EQ(relative.output, kAccepted);
  // A name that has the prefix already keeps it once.
  EXPECT_EQ(testing_support::run(kGroupcheckPath, {"\\\\?\\" + input, answer}).output, kAccepted);
}

// A name that fits the command line but whose full path, the current
// directory before it, is longer than Windows takes (32767 characters):
// error 206, the system's own (ERROR_FILENAME_EXCED_RANGE).
TEST(Windows, NameWhoseFullPathIsPastTheLongestGives206) {
  TempDir dir;
  std::string deep = dir.path();
  while (deep.size() < 200) deep += "\\directory_with_a_long_name";
  ASSERT_TRUE(std::filesystem::create_directories(deep));
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(deep);
  const RunResult result = testing_support::run(kGroupcheckPath, {std::string(32600, 'n'), "answer.txt"});
  std::filesystem::current_path(here);
  EXPECT_EQ(result.exit_code, 206);
  EXPECT_TRUE(IsReport(result.output, 206, 1)) << result.output;
}

// Argument 0 is the program's whole path, past 255 bytes. (Wine starts
// no program whose path reaches MAX_PATH.)
TEST(Windows, LongProgramPathIsArgumentZeroWhole) {
  TempDir dir;
  const std::string tail = "\\groupcheck.exe";
  const std::size_t length = MAX_PATH - 2;
  const std::string deep = dir.path() + "\\" + std::string(length - dir.path().size() - 1 - tail.size(), 'd');
  std::filesystem::create_directories(deep);
  const std::string copy = deep + tail;
  ASSERT_EQ(copy.size(), length);
  std::filesystem::copy_file(kGroupcheckPath, copy);
  RunOptions options;
  options.raw_command_line = "groupcheck";
  const RunResult result = testing_support::run(copy, {}, options);
  EXPECT_EQ(result.output, testing_support::line(checker::message::kGroupcheckUsage, copy));
  EXPECT_EQ(result.exit_code, 1);
}

// A console is a character device; so is NUL: the checker takes it for a
// console, its output goes nowhere, and its code stays. (The console's
// 9-line cap is read back through a pseudo-terminal by
// wine_console_test.sh; the pipe's 257 is in the fault handler's tests.)
TEST(Windows, CharacterDeviceAsStandardOutputKeepsTheCode) {
  TempDir dir;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nul = ::CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  EXPECT_EQ(::GetFileType(nul), static_cast<DWORD>(FILE_TYPE_CHAR));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = nul;
  std::string line = "gc \"" + dir.path() + "\\missing\" x";
  PROCESS_INFORMATION process{};
  const std::string program = testing_support::reported_path(kGroupcheckPath);
  ASSERT_TRUE(::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                               &process));
  ::CloseHandle(nul);
  ASSERT_EQ(::WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  EXPECT_EQ(code, 2u);
}

// Standard input a pipe that its writer has closed: ReadFile fails there
// with ERROR_BROKEN_PIPE, which is the end of the data, as at a file's
// end, wherever it falls (after a line end, inside a number, at once).
TEST(Windows, PipesEndIsTheEndOfTheData) {
  struct PipeCase {
    const char* name;
    bool input_piped;  // else the answer
    std::string piped;
    std::string output;
    DWORD code;
  };
  // The expected bytes spelled out, in the DOS code page.
  const std::string accepted = "Grupp koosk\xE4laline\r\nKorras\r\n";
  const PipeCase cases[] = {
      {"AnswerAfterItsLineEnd", false, "2\n1 3\n", accepted, 0},
      {"AnswerInsideItsLastNumber", false, "2\n1 3", accepted, 0},
      {"InputAfterItsLineEnd", true, kTwoPairs, accepted, 0},
      {"AnswerOnItsSecondLine", false, "2\n", "Enneaegne rea l\xE4pp\r\n", 1},
  };
  for (const PipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string input = c.input_piped ? "" : dir.file("input.txt", kTwoPairs);
    const std::string answer = c.input_piped ? dir.file("answer.txt", "2\n1 3\n") : "";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE in_read = nullptr, in_write = nullptr, out_read = nullptr, out_write = nullptr;
    ASSERT_TRUE(::CreatePipe(&in_read, &in_write, &inherit, 1 << 16));
    ASSERT_TRUE(::CreatePipe(&out_read, &out_write, &inherit, 1 << 16));
    ::SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_write;
    startup.hStdError = out_write;
    std::string line = "gc \"" + input + "\" \"" + answer + "\"";
    PROCESS_INFORMATION process{};
    const std::string program = testing_support::reported_path(kGroupcheckPath);
    ASSERT_TRUE(::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &process));
    ::CloseHandle(in_read);
    ::CloseHandle(out_write);
    DWORD written = 0;
    EXPECT_TRUE(::WriteFile(in_write, c.piped.data(), static_cast<DWORD>(c.piped.size()), &written, nullptr));
    ::CloseHandle(in_write);
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    std::string output;
    char buffer[4096];
    for (DWORD available = 0;
         ::PeekNamedPipe(out_read, nullptr, 0, nullptr, &available, nullptr) && available > 0;) {
      DWORD got = 0;
      if (!::ReadFile(out_read, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr)) break;
      output.append(buffer, got);
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(out_read);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(code, c.code);
  }
}

}  // namespace windows_test_local
