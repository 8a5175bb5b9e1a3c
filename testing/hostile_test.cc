// Both programs run as processes on hostile files and surroundings: each
// run must end promptly with its usual outcome, keep the lines it has
// written, and hold no file that another checker needs. POSIX only:
// FIFOs, devices, /proc, signals, an unprivileged run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/end_to_end.h"

namespace {

using namespace checker::message;
using testing_support::count_differs;
using testing_support::expect_outcome;
using testing_support::File;
using testing_support::Files;
using testing_support::IsReport;
using testing_support::judge;
using testing_support::kGroupcheck;
using testing_support::kPartitioncheck;
using testing_support::kPrograms;
using testing_support::kTwoPairs;
using testing_support::line;
using testing_support::Outcome;
using testing_support::Program;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::same_group;
using testing_support::Stdout;
using testing_support::TempDir;

constexpr std::size_t k10MB = 10 * 1024 * 1024;

// The program's arguments for these files; the sample, where there is
// one, says 2.
std::vector<std::string> arguments(const Program& program, const TempDir& dir, const std::string& input,
                                   const std::string& answer) {
  return program.arguments(input, answer, program.has_sample() ? dir.file("sample", "2\n") : "");
}

// The test writes to FIFOs whose reader may be killed; the checker itself
// is started with SIGPIPE as default.
const bool kSigpipeIgnored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

struct AnswerCase {
  const char* name;
  std::string answer;  // content, or a path when it starts with '/'
  Outcome group;
  Outcome partition;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class HostileAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(HostileAnswers, EndWithTheirOutcome) {
  const AnswerCase& c = GetParam();
  for (const Program* program : kPrograms) {
    SCOPED_TRACE(program->name);
    Files files;
    files.answer = c.answer.starts_with("/") ? File(File::Kind::path, c.answer) : File(c.answer);
    expect_outcome(judge(*program, files), program->has_sample() ? c.partition : c.group);
  }
}

const std::string kBlanks(k10MB, ' ');

INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileAnswers,
    ::testing::Values(
        // Endless data: the first token is cut at 255 bytes and is no number.
        AnswerCase{"DevZero", "/dev/zero", {"", 106}, {"", 106}},
        AnswerCase{"NulBytes", std::string(1 << 20, '\0'), {"", 106}, {"", 106}},
        AnswerCase{"ByteOrderMark", "\xEF\xBB\xBF" "2\n1 3\n", {"", 106}, {"", 106}},
        AnswerCase{"DirectoryAsAnswer", "/", {"", 5}, {"", 5}},
        // 10 MB of blanks before K, and after it on the count line, are
        // passed over: the verdict stands.
        AnswerCase{"BlanksBeforeK", kBlanks + "2\n1 3\n", {kGroupcheck.accepted(), 0},
                   {line(kBadGroup, 3), 1}},
        AnswerCase{"BlanksAfterK", "2" + kBlanks + "\n1 2 1 2\n",
                   {line(kExtraSymbols) + same_group(1, 2), 1},
                   {kPartitioncheck.accepted(), 0}},
        // A 10 MB token: its first 255 bytes are a number too large ...
        AnswerCase{"TokenOfNines", std::string(k10MB, '9') + "\n", {"", 106}, {"", 106}},
        // ... or 0, and the rest of the line is passed over with a warning.
        AnswerCase{"TokenOfZeros", std::string(k10MB, '0') + "\n",
                   {line(kExtraSymbols) + line(kGroupConsistent) + count_differs(kGroupSize, 0, 2), 1},
                   {line(kExtraSymbols) + line(kEarlyLineEnd), 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Hostile, RandomBytesEndPromptly) {
  for (const Program* program : kPrograms) {
    SCOPED_TRACE(program->name);
    TempDir dir;
    for (const bool as_input : {false, true}) {
      const std::string input = as_input ? "/dev/urandom" : dir.file("input", kTwoPairs);
      const std::string answer = as_input ? dir.file("answer", program->answer) : "/dev/urandom";
      const RunResult result = testing_support::run(program->path, arguments(*program, dir, input, answer));
      EXPECT_FALSE(result.killed);
      // A random first token is all but never a number; a number could
      // only lead to a rejection, or 201 from a broken input.
      if (result.exit_code != 1) {
        const std::size_t report = result.output.find("Runtime error ");
        ASSERT_NE(report, std::string::npos) << result.output;
        EXPECT_TRUE(IsReport(result.output.substr(report), result.exit_code,
                             testing_support::chain_lines_under_test()));
        EXPECT_TRUE(result.exit_code == 106 || (as_input && result.exit_code == 201)) << result.exit_code;
      }
    }
  }
}

TEST(Hostile, EndlessInputFileIsRefused) {
  for (const Program* program : kPrograms) {
    SCOPED_TRACE(program->name);
    Files files;
    files.input = File(File::Kind::path, "/dev/zero");
    files.answer = testing_support::kMissing;  // never opened
    expect_outcome(judge(*program, files), {"", 106});
  }
}

TEST(Hostile, NamesTheSystemRefuses) {
  for (const Program* program : kPrograms) {
    SCOPED_TRACE(program->name);
    TempDir dir;
    const std::string input = dir.file("input", kTwoPairs);
    // Longer than any path the system takes, and one name longer than a
    // directory entry may be: both are a bad path, 3.
    std::string very_long = dir.path();
    while (very_long.size() < 5000) very_long += "/d";
    const std::string long_entry = dir.path() + "/" + std::string(300, 'a');
    for (const std::string& answer : {very_long, long_entry}) {
      expect_outcome(testing_support::run(program->path, arguments(*program, dir, input, answer)), {"", 3});
    }
  }
}

// Writes data to a FIFO once a reader has opened it, a byte at a time with
// a pause between, then keeps its end open until told to stop.
class FifoWriter {
 public:
  FifoWriter(std::string path, std::string data, std::chrono::milliseconds pause, bool hold)
      : thread_([this, path, data, pause, hold] {
          int fd = -1;
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
          // Without a reader the open fails with ENXIO.
          while (!stop_ && (fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
            if (std::chrono::steady_clock::now() > deadline) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          if (fd < 0) return;
          ::fcntl(fd, F_SETFL, 0);
          opened_ = true;
          for (const char byte : data) {
            if (stop_ || ::write(fd, &byte, 1) != 1) break;
            std::this_thread::sleep_for(pause);
          }
          written_ = true;
          while (hold && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          ::close(fd);
        }) {}
  ~FifoWriter() {
    stop_ = true;
    thread_.join();
  }
  bool opened() const { return opened_; }
  bool written() const { return written_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::atomic<bool> written_{false};
  std::thread thread_;
};

std::string make_fifo(const TempDir& dir, const std::string& name) {
  const std::string path = dir.path() + "/" + name;
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path;
}

// What the process holds open, by path.
std::vector<std::string> open_files(int pid) {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
    files.push_back(std::filesystem::read_symlink(fd.path(), ignored).string());
  }
  return files;
}

// Waits until the program has started and is asleep, as in a blocked open
// or read.
void wait_until_blocked(int pid, const std::string& program) {
  const std::string proc = "/proc/" + std::to_string(pid);
  for (int i = 0; i < 2000; ++i) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(proc + "/exe", ignored) == program) {
      std::ifstream stat(proc + "/stat");
      std::string pid_field, name, state;
      stat >> pid_field >> name >> state;
      if (state == "S") return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the program never blocked";
}

TEST(Hostile, SlowFifoAnswerIsReadWhole) {
  for (const Program* program : kPrograms) {
    SCOPED_TRACE(program->name);
    TempDir dir;
    const std::string fifo = make_fifo(dir, "answer");
    // Reads then deliver a byte or so, never a whole block.
    FifoWriter writer(fifo, program->answer, std::chrono::milliseconds(5), false);
    const RunResult result =
        testing_support::run(program->path, arguments(*program, dir, dir.file("input", kTwoPairs), fifo));
    expect_outcome(result, {program->accepted(), 0});
  }
}

TEST(Hostile, StalledFifoKeepsWrittenLinesAndHoldsNoOtherFile) {
  TempDir dir;
  const std::string input = dir.file("input", kTwoPairs);

  // groupcheck: the answer's first line comes, then nothing more.
  {
    const std::string fifo = make_fifo(dir, "group-answer");
    FifoWriter writer(fifo, "2 x\n", std::chrono::milliseconds(0), true);
    RunOptions options;
    options.kill_after_ms = 200;
    options.while_running = [&](int pid) {
      while (!writer.written()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      wait_until_blocked(pid, kGroupcheck.path);
      const std::vector<std::string> files = open_files(pid);
      EXPECT_NE(std::find(files.begin(), files.end(), fifo), files.end());  // the answer, held
      EXPECT_EQ(std::find(files.begin(), files.end(), input), files.end());
    };
    const RunResult result = testing_support::run(kGroupcheck.path, {input, fifo}, options);
    EXPECT_TRUE(result.killed);
    EXPECT_EQ(result.output, line(kExtraSymbols));
  }
  // groupcheck: a FIFO nobody ever writes to; the open itself waits.
  {
    const std::string fifo = make_fifo(dir, "never");
    RunOptions options;
    options.kill_after_ms = 200;
    options.while_running = [&](int pid) {
      wait_until_blocked(pid, kGroupcheck.path);
      const std::vector<std::string> files = open_files(pid);
      EXPECT_EQ(std::find(files.begin(), files.end(), input), files.end());
    };
    const RunResult result = testing_support::run(kGroupcheck.path, {input, fifo}, options);
    EXPECT_TRUE(result.killed);
    EXPECT_EQ(result.output, "");
  }
  // partitioncheck: the sample is opened but never delivers, after the
  // pair check's line has gone out.
  {
    const std::string answer = dir.file("partition-answer", kPartitioncheck.answer);
    const std::string fifo = make_fifo(dir, "sample");
    FifoWriter writer(fifo, "", std::chrono::milliseconds(0), true);
    RunOptions options;
    options.kill_after_ms = 200;
    options.while_running = [&](int pid) {
      while (!writer.opened()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      wait_until_blocked(pid, kPartitioncheck.path);
      const std::vector<std::string> files = open_files(pid);
      EXPECT_NE(std::find(files.begin(), files.end(), fifo), files.end());
      EXPECT_EQ(std::find(files.begin(), files.end(), input), files.end());
      EXPECT_EQ(std::find(files.begin(), files.end(), answer), files.end());
    };
    const RunResult result = testing_support::run(kPartitioncheck.path, {input, fifo, answer}, options);
    EXPECT_TRUE(result.killed);
    EXPECT_EQ(result.output, line(kGroupsConsistent));
  }
}

TEST(Hostile, SixteenCheckersOnOneInputFile) {
  TempDir dir;
  // 100 guests in 50 pairs, each pair given twice.
  std::string input = "100 100\n";
  std::string members = "50\n";
  std::string groups = "2\n";
  for (int round = 0; round < 2; ++round) {
    for (int g = 1; g < 100; g += 2) input += std::to_string(g) + " " + std::to_string(g + 1) + "\n";
  }
  for (int g = 1; g < 100; g += 2) {
    members += std::to_string(g) + " ";
    groups += "1 2 ";
  }
  const std::string input_file = dir.file("input", input);
  const std::string group_answer = dir.file("group-answer", members + "\n");
  const std::string partition_answer = dir.file("partition-answer", groups + "\n");
  const std::string sample = dir.file("sample", "2\n");

  std::vector<RunResult> results(16);
  std::atomic<int> ready{0};
  std::vector<std::thread> runs;
  for (int i = 0; i < 16; ++i) {
    runs.emplace_back([&, i] {
      ++ready;
      while (ready < 16) std::this_thread::yield();
      results[i] = i % 2 ? testing_support::run(kPartitioncheck.path, {input_file, sample, partition_answer})
                         : testing_support::run(kGroupcheck.path, {input_file, group_answer});
    });
  }
  for (std::thread& t : runs) t.join();
  for (int i = 0; i < 16; ++i) {
    const Program& program = i % 2 ? kPartitioncheck : kGroupcheck;
    EXPECT_EQ(results[i].exit_code, 0) << program.name << " run " << i;
    EXPECT_EQ(results[i].output, program.accepted()) << program.name << " run " << i;
  }
}

// Standard output that takes nothing: the first line fails, and the run
// ends with 101 and no output, whatever it would have said; a run-time
// error before the first line keeps its own code.
TEST(Hostile, UnwritableOutputEndsWith101) {
  for (const Program* program : kPrograms) {
    SCOPED_TRACE(program->name);
    for (const Stdout kind : {Stdout::closed, Stdout::reader_gone, Stdout::full_device}) {
      SCOPED_TRACE(static_cast<int>(kind));
      RunOptions options;
      options.standard_output = kind;
      const Files usual = testing_support::usual_files(*program);
      EXPECT_EQ(judge(*program, usual, options).exit_code, 101);
      // A wrong command line, too, cannot be told.
      EXPECT_EQ(testing_support::run(program->path, {}, options).exit_code, 101);
      Files missing_input = usual;
      missing_input.input = testing_support::kMissing;
      EXPECT_EQ(judge(*program, missing_input, options).exit_code, 2);
    }
  }
}

// A file the checker may not read is 5, also where the tests run as root:
// the checker then runs as an unprivileged user.
TEST(Hostile, DeniedFileIs5) {
  for (const Program* program : kPrograms) {
    for (const testing_support::Role role : program->roles()) {
      SCOPED_TRACE(std::string(program->name) + " " + testing_support::name_of(role));
      Files files = testing_support::usual_files(*program);
      files[role] = File(File::Kind::denied, files[role].content);
      RunOptions options;
      options.unprivileged = true;
      const std::string before =
          role == testing_support::Role::sample ? line(program->consistent) : "";
      expect_outcome(judge(*program, files, options), {before, 5});
    }
  }
}

// A fault signal that another process sends is no fault of the checker's:
// it is not converted, and ends the process as it would without a handler,
// with no report after the lines already written.
TEST(Hostile, FaultSignalFromAnotherProcessIsNotConverted) {
  for (const Program* program : kPrograms) {
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP}) {
      SCOPED_TRACE(std::string(program->name) + " signal " + std::to_string(signal));
      TempDir dir;
      // The last file it reads never comes: its opening waits.
      Files files = testing_support::usual_files(*program);
      const auto last = program->roles().back();
      files[last] = File(File::Kind::path, make_fifo(dir, "last"));
      RunOptions options;
      options.while_running = [&](int pid) {
        wait_until_blocked(pid, program->path);
        ::kill(pid, signal);
      };
      const RunResult result = judge(*program, files, options);
      EXPECT_FALSE(result.killed);
      EXPECT_EQ(result.exit_code, -signal);
      EXPECT_EQ(result.output, program->has_sample() ? line(program->consistent) : "");
    }
  }
}

}  // namespace
