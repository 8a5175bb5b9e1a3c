// Both programs run as processes on hostile files and surroundings: each
// run must end promptly with its usual outcome, keep the lines it has
// written, and hold no file that another checker needs. POSIX only:
// FIFOs, devices, /proc, signals, an unprivileged run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "testing/end_to_end.h"

namespace hostile_test_local {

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
    files.answer = c.answer.compare(0, 1, "/") == 0 ? File(File::Kind::path, c.answer) : File(c.answer);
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
      testing_support::wait_until_blocked(pid, kGroupcheck.path);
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
      testing_support::wait_until_blocked(pid, kGroupcheck.path);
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
      testing_support::wait_until_blocked(pid, kPartitioncheck.path);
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

// A character device (a terminal) stays open once read, where a file is
// closed: groupcheck's input from a pseudo-terminal, its end typed as an
// end of file, is still held while the answer's FIFO waits.
TEST(Hostile, TerminalInputStaysOpenOnceRead) {
  if (!testing_support::can_capture_terminal()) return;
  int terminal = -1;
  int device = -1;
  char device_name[256] = {};
  ASSERT_EQ(::openpty(&terminal, &device, device_name, nullptr, nullptr), 0) << std::strerror(errno);
  // Not inherited: the checker holds the device only if it opened it.
  ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
  ::fcntl(device, F_SETFD, FD_CLOEXEC);
  const std::string typed = std::string(kTwoPairs) + "\x04";
  ASSERT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  TempDir dir;
  const std::string fifo = make_fifo(dir, "answer-after-terminal");
  bool held = false;
  RunOptions options;
  options.kill_after_ms = 200;
  options.while_running = [&](int pid) {
    testing_support::wait_until_blocked(pid, kGroupcheck.path);
    const std::vector<std::string> files = open_files(pid);
    held = std::find(files.begin(), files.end(), device_name) != files.end();
  };
  const RunResult result = testing_support::run(kGroupcheck.path, {device_name, fifo}, options);
  ::close(device);
  ::close(terminal);
  EXPECT_TRUE(held);
  EXPECT_TRUE(result.killed);
  EXPECT_EQ(result.output, "");
}

// A standard descriptor closed at the start keeps its number taken: no
// file the checker opens gets it. With standard output closed,
// groupcheck's answer, a FIFO that gives nothing, is read by another
// number, while 1 stays /dev/null.
TEST(Hostile, ClosedStandardOutputKeepsItsNumber) {
  TempDir dir;
  const std::string input = dir.file("input", kTwoPairs);
  const std::string fifo = make_fifo(dir, "answer-without-output");
  FifoWriter writer(fifo, "", std::chrono::milliseconds(0), true);
  std::string first_descriptor;
  std::vector<std::string> files;
  RunOptions options;
  options.standard_output = testing_support::Stdout::closed;
  options.kill_after_ms = 200;
  options.while_running = [&](int pid) {
    while (!writer.opened()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    testing_support::wait_until_blocked(pid, kGroupcheck.path);
    std::error_code ignored;
    first_descriptor = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/1", ignored).string();
    files = open_files(pid);
  };
  const RunResult result = testing_support::run(kGroupcheck.path, {input, fifo}, options);
  EXPECT_TRUE(result.killed);
  EXPECT_EQ(first_descriptor, "/dev/null");
  EXPECT_NE(std::find(files.begin(), files.end(), fifo), files.end());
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

// Every stack limit a run starts with, from 4 KiB up: the run ends as it
// ends with any stack (its verdict, or its run-time error with a whole
// report), or, with too little stack to start, by SIGSEGV before its
// first statement, having written nothing; from 20 KiB on
// (docs/faults.md) always the first. The system puts the stack's top up
// to 8 KiB lower at random, so each limit is tried 8 times.
TEST(Hostile, EveryStackLimitKeepsTheOutcomeOrTheRunNeverStarts) {
  if (!testing_support::can_limit_stack()) GTEST_SKIP() << "an emulated program's stack is the emulator's";
#if defined(CHECKER_SANITIZED_PROGRAMS)
  GTEST_SKIP() << "the sanitizers' run-time needs more stack than that to start";
#endif
  constexpr std::size_t kEveryRunStarts = 20 * 1024;
  // 100 guests in one chain, the deepest run: groupcheck labels them by
  // going 100 deep.
  std::string chain = "100 99\n";
  std::string alternating = "2\n";
  for (int guest = 1; guest < 100; ++guest) chain += std::to_string(guest) + " " + std::to_string(guest + 1) + "\n";
  for (int guest = 1; guest <= 100; ++guest) alternating += guest % 2 == 1 ? "1 " : "2 ";
  for (const Program* program : kPrograms) {
    struct Case {
      const char* name;
      Files files;
      Outcome outcome;
    };
    const Files usual = testing_support::usual_files(*program);
    Files conflicting = usual;
    conflicting.answer = program->conflicting_answer;
    Files unreadable = usual;
    unreadable.answer = "x\n";
    Files missing = usual;
    missing.input = testing_support::kMissing;
    Files deep = usual;
    deep.input = chain;
    deep.answer = program->has_sample() ? alternating + "\n" : "1\n1\n";
    const Case cases[] = {{"accepted", usual, {program->accepted(), 0}},
                          {"rejected", conflicting, {same_group(1, 2), 1}},
                          {"unreadable number", unreadable, {"", 106}},
                          {"missing input", missing, {"", 2}},
                          {"100 guests in a chain", deep, {program->accepted(), 0}}};
    for (const Case& c : cases) {
      for (std::size_t limit = 4 * 1024; limit <= 24 * 1024; limit += 2 * 1024) {
        SCOPED_TRACE(std::string(program->name) + ", " + c.name + ", " + std::to_string(limit / 1024) + " KiB");
        RunOptions options;
        options.stack_limit = limit;
        for (int run = 0; run < 8; ++run) {
          const RunResult result = judge(*program, c.files, options);
          const bool never_started = result.exit_code == -SIGSEGV && result.output.empty();
          if (never_started && limit < kEveryRunStarts) continue;
          expect_outcome(result, c.outcome);
        }
      }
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
      // The last file it reads never comes: it waits on it, with every
      // line before written. That it has reached the FIFO the FIFO itself
      // tells: a writer opens it without waiting only once a reader has
      // it open. The writer writes nothing and stays open, so the program
      // then sleeps in its first read.
      Files files = testing_support::usual_files(*program);
      const auto last = program->roles().back();
      const std::string fifo = make_fifo(dir, "last");
      files[last] = File(File::Kind::path, fifo);
      int writer = -1;
      RunOptions options;
      options.while_running = [&](int pid) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
               std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(writer, 0) << "the program never opened its last file";
        testing_support::wait_until_blocked(pid, program->path);
        ::kill(pid, signal);
      };
      const RunResult result = judge(*program, files, options);
      if (writer >= 0) ::close(writer);
      EXPECT_FALSE(result.killed);
      EXPECT_EQ(result.exit_code, -signal);
      EXPECT_EQ(result.output, program->has_sample() ? line(program->consistent) : "");
    }
  }
}

// What the tests below expect, spelled out in the DOS code page rather
// than taken from the message table: the line once the answer's groups
// are consistent, the whole output of an accepted answer, the usage line.
std::string consistent_bytes(const Program& program) {
  return program.has_sample() ? "Grupid koosk\xE4lalised\r\n" : "Grupp koosk\xE4laline\r\n";
}
std::string accepted_bytes(const Program& program) { return consistent_bytes(program) + "Korras\r\n"; }
std::string usage_bytes(const Program& program) {
  return "S\x81ntaks on: " + testing_support::reported_path(program.path) +
         (program.has_sample() ? " sisendfail n\x84idisfail v\x84ljundfail\r\n" : " sisendfail v\x84ljundfail\r\n");
}

// Runs the program with its standard output going to a regular file,
// once prepare has set up the child (limits, a system call filter) just
// before the program starts; while_running, in the test, gets the child
// once it runs. The output is what the file holds at the end.
RunResult run_prepared(const std::string& program, const std::vector<std::string>& arguments,
                       const std::function<void()>& prepare,
                       const std::function<void(pid_t)>& while_running = {}) {
  TempDir scratch;
  const std::string output = scratch.path() + "/stdout";
  std::vector<std::string> argv_text = testing_support::start_words(program);
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  char* no_environment[] = {nullptr};
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || ::dup2(in, 0) != 0 || ::dup2(out, 1) != 1) ::_exit(126);
    ::close(in);
    ::close(out);
    ::signal(SIGPIPE, SIG_DFL);
    const rlimit no_core = {0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    prepare();
    ::execve(argv[0], argv.data(), no_environment);
    ::_exit(127);
  }
  if (while_running) while_running(child);
  RunResult result{"", -1};
  int status = 0;
  for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; waited += 5) {
    if (waited >= 20000 && !result.killed) {
      ::kill(child, SIGKILL);
      result.killed = true;
      ADD_FAILURE() << "the checker did not end in time";
    }
    ::usleep(5000);
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  std::ifstream file(output, std::ios::binary);
  result.output.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return result;
}

// A write that takes only part of the bytes has failed: 101, and nothing
// after it. The file size limit makes the kernel take only what fits; the
// signal it would send is ignored, as a grader may have it. One byte more
// room than the whole output is no short write, one byte less is.
TEST(Hostile, ShortWriteEndsWith101) {
  for (const Program* program : kPrograms) {
    SCOPED_TRACE(program->name);
    TempDir dir;
    const std::vector<std::string> usual =
        arguments(*program, dir, dir.file("input", kTwoPairs), dir.file("answer", program->answer));
    struct Cut {
      std::vector<std::string> arguments;
      std::string whole;  // the output with room for all of it
      int code;           // the run's code then
    };
    const Cut runs[] = {{usual, accepted_bytes(*program), 0}, {{}, usage_bytes(*program), 1}};
    for (const Cut& run : runs) {
      // Where the last line, and so the last write, starts.
      const std::size_t before_last = run.whole.rfind("\r\n", run.whole.size() - 3);
      const std::size_t last_line = before_last == std::string::npos ? 0 : before_last + 2;
      for (const std::size_t room : {run.whole.size() + 1, run.whole.size(), run.whole.size() - 1,
                                     last_line + 1, last_line, std::size_t{1}}) {
        SCOPED_TRACE(testing::Message() << "room for " << room << " of " << run.whole.size() << " bytes");
        const RunResult result = run_prepared(program->path, run.arguments, [room] {
          ::signal(SIGXFSZ, SIG_IGN);
          const rlimit size = {room, room};
          ::setrlimit(RLIMIT_FSIZE, &size);
        });
        const bool fits = room >= run.whole.size();
        EXPECT_EQ(result.exit_code, fits ? run.code : 101);
        EXPECT_EQ(result.output, run.whole.substr(0, room));
      }
    }
  }
}

// What the system says when a file cannot be opened, as the checkers'
// codes, from real causes: a link that leads to itself (3), a socket,
// which no open reaches (152), too many open files (4).
TEST(Hostile, SystemRefusalsGiveTheirCodes) {
  for (const Program* program : kPrograms) {
    SCOPED_TRACE(program->name);
    TempDir dir;
    const std::string loop = dir.path() + "/loop";
    ASSERT_EQ(::symlink("loop", loop.c_str()), 0);
    const std::string socket_file = dir.path() + "/socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket_file.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_file.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const testing_support::Role role : program->roles()) {
      SCOPED_TRACE(testing_support::name_of(role));
      for (const auto& [path, code] : {std::pair{loop, 3}, std::pair{socket_file, 152}}) {
        Files files = testing_support::usual_files(*program);
        files[role] = File(File::Kind::path, path);
        const std::string before = role == testing_support::Role::sample ? consistent_bytes(*program) : "";
        expect_outcome(judge(*program, files), {before, code});
      }
    }
    ::close(listener);
    // No descriptor left for the answer: the limit drops to the three
    // standard ones while the input, a FIFO, is being opened (its
    // descriptor is taken by then), and the answer's open finds none.
    const std::string input = make_fifo(dir, "input");
    RunOptions options;
    options.while_running = [&](int pid) {
      testing_support::wait_until_blocked(pid, program->path);
      const rlimit three = {3, 3};
      EXPECT_EQ(::prlimit(pid, RLIMIT_NOFILE, &three, nullptr), 0);
      const int fd = ::open(input.c_str(), O_WRONLY | O_CLOEXEC);
      EXPECT_EQ(::write(fd, kTwoPairs, sizeof kTwoPairs - 1), static_cast<ssize_t>(sizeof kTwoPairs - 1));
      ::close(fd);
    };
    const RunResult result = testing_support::run(
        program->path, arguments(*program, dir, input, dir.file("answer", program->answer)), options);
    expect_outcome(result, {"", 4});
  }
}

// The filter below speaks x86-64's system calls, and qemu's user mode,
// which runs the aarch64 build's tests, takes no filter from the program it
// runs: there the failed reads are covered by the unit tests alone.
#if defined(__x86_64__)
// A system call filter that hands every read of exactly one block (256
// bytes) to the test, which lets the first ones through and fails each
// later one with an error of its choice: the checker then meets that error
// from a real read, where its own reader asks for a block.
class FailingReads {
 public:
  FailingReads(int let_through, int error) : let_through_(let_through), error_(error) {
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel_), 0);
  }
  ~FailingReads() {
    ::close(channel_[0]);
    if (channel_[1] >= 0) ::close(channel_[1]);
  }

  // In the child, just before the program starts: installs the filter
  // and sends its listener to the test.
  void install() const {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_read, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 256, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) ::_exit(125);
    const int listener = static_cast<int>(
        ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
    if (listener < 0) ::_exit(125);
    char byte = 0;
    iovec part{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &listener, sizeof listener);
    if (::sendmsg(channel_[1], &message, 0) != 1) ::_exit(125);
    ::close(listener);
  }

  // In the test, once the child runs: answers its reads until it ends.
  void serve() {
    // The child's end only: a child that ends before sending is seen.
    ::close(channel_[1]);
    channel_[1] = -1;
    char byte;
    iovec part{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    pollfd ready{channel_[0], POLLIN, 0};
    if (::poll(&ready, 1, 20000) != 1 || ::recvmsg(channel_[0], &message, 0) != 1 ||
        CMSG_FIRSTHDR(&message) == nullptr) {
      ADD_FAILURE() << "no filter listener from the child";
      return;
    }
    int listener;
    std::memcpy(&listener, CMSG_DATA(CMSG_FIRSTHDR(&message)), sizeof listener);
    int reads = 0;
    for (;;) {
      pollfd pending{listener, POLLIN, 0};
      if (::poll(&pending, 1, 20000) != 1 || (pending.revents & POLLIN) == 0) break;
      seccomp_notif request{};
      if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) continue;
      seccomp_notif_resp response{};
      response.id = request.id;
      if (reads++ < let_through_) {
        response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
      } else {
        response.error = -error_;
      }
      ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }
    ::close(listener);
  }

 private:
  int let_through_;
  int error_;
  int channel_[2] = {-1, -1};
};

// Every system error a read can end with, as the checkers' code: the read
// that would find the end of the answer fails with it (the input's one
// block and the answer's first go through), where the code of a failed
// read stands.
TEST(Hostile, FailedReadGivesTheCodeOfItsError) {
  struct ErrorCase {
    int error;
    int code;
  };
  const ErrorCase cases[] = {
      {ENOENT, 2},   {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3},    {EACCES, 5},   {EPERM, 5},
      {EISDIR, 5},   {EBUSY, 5},    {ETXTBSY, 5},      {EMFILE, 4},   {ENFILE, 4},   {ENOMEM, 8},
      {ENXIO, 152},  {ENODEV, 152}, {ENOMEDIUM, 152},  {EIO, 162},    {EINVAL, 162}, {EFAULT, 162},
      {EAGAIN, 162}, {ENOSPC, 162},
  };
  for (const Program* program : kPrograms) {
    TempDir dir;
    const std::string input = dir.file("input", kTwoPairs);
    const std::vector<std::string> files = arguments(*program, dir, input, dir.file("answer", program->answer));
    for (const ErrorCase& c : cases) {
      SCOPED_TRACE(std::string(program->name) + " " + std::strerror(c.error));
      FailingReads reads(2, c.error);
      const RunResult result =
          run_prepared(program->path, files, [&] { reads.install(); }, [&](pid_t) { reads.serve(); });
      expect_outcome(result, {"", c.code});
    }
  }
}
#endif  // __x86_64__

// The sample's first line is read to its end, and no further: a sample
// whose first line has not ended yet holds the run after the pair check's
// line, while one whose first line has ended is judged at once, though
// its writer holds it open.
TEST(Hostile, SamplesFirstLineIsReadToItsEnd) {
  struct SampleCase {
    const char* written;
    bool waits;
  };
  for (const SampleCase& c : {SampleCase{"2 ", true}, SampleCase{"2 x", true}, SampleCase{"2\r", true},
                              SampleCase{"2 x\n", false}, SampleCase{"2\r\n", false}}) {
    SCOPED_TRACE(testing::PrintToString(c.written));
    TempDir dir;
    const std::string fifo = make_fifo(dir, "sample");
    FifoWriter writer(fifo, c.written, std::chrono::milliseconds(0), true);
    // Only a run that must wait is cut short; one that must end does so
    // by itself, however loaded the machine. The cut is timed from the
    // moment the program waits on the FIFO with every byte written, not
    // from its start: on a loaded machine, and under qemu, it may not yet
    // have reached the sample 300 ms after it started.
    RunOptions options;
    if (c.waits) {
      options.kill_after_ms = 300;
      options.while_running = [&](int pid) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!writer.written() && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(writer.written()) << "the sample was never opened";
        testing_support::wait_until_blocked(pid, kPartitioncheck.path);
      };
    }
    const RunResult result = testing_support::run(
        kPartitioncheck.path, {dir.file("input", kTwoPairs), fifo, dir.file("answer", kPartitioncheck.answer)},
        options);
    EXPECT_EQ(result.killed, c.waits);
    if (c.waits) {
      EXPECT_EQ(result.output, consistent_bytes(kPartitioncheck));
    } else {
      expect_outcome(result, {accepted_bytes(kPartitioncheck), 0});
    }
  }
}

}  // namespace hostile_test_local
