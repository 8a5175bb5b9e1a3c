// Starting a checker on Linux: fork and execve, its standard output a pipe
// or a pseudo-terminal, and a time limit after which it is killed. A
// checker built for another processor is started through the emulator the
// build names (qemu's user mode), since nothing here runs it by itself.
#include <gtest/gtest.h>

#include "checker_run.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <thread>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {
namespace checker_run_posix_local {

constexpr int kTimeoutMs = 20000;
// The emulator and its options, separated by spaces; empty when the
// programs run natively.
constexpr const char* kEmulator = CHECKER_EMULATOR;

std::vector<std::string> emulator_words() {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = kEmulator;; ++c) {
    if (*c == ' ' || *c == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  return words;
}
// The user and group "nobody".
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;

// Everything the checker writes until it ends; past the time limit it is
// killed, and what it wrote before is still read.
std::string read_all(int fd, pid_t child, int limit_ms, bool* killed) {
  std::string out;
  char buffer[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, *killed ? kTimeoutMs : limit_ms);
    if (ready == 0) {
      if (*killed) break;
      ::kill(child, SIGKILL);
      *killed = true;
      continue;
    }
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EOF, or EIO once a terminal's other side is gone
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace checker_run_posix_local

RunResult run(const std::string& program, const std::vector<std::string>& arguments,
              const RunOptions& options) {
  if (options.raw_command_line) {
    ADD_FAILURE() << "a raw command line is given on Windows only";
    return {"", -1};
  }
  TempDir scratch;
  const std::string input =
      options.standard_input_path.empty() ? scratch.file("stdin", options.standard_input) : options.standard_input_path;

  int out[2] = {-1, -1};
  int terminal = -1;
  if (options.standard_output == Stdout::terminal) {
    termios raw{};
    ::cfmakeraw(&raw);
    int slave = -1;
    if (::openpty(&terminal, &slave, nullptr, &raw, nullptr) != 0) {
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
      return {"", -1};
    }
    out[0] = terminal;
    out[1] = slave;
  } else if (::pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {"", -1};
  }
  if (options.standard_output == Stdout::reader_gone) {
    ::close(out[0]);
    out[0] = -1;
  }

  const std::vector<std::string> emulator = checker_run_posix_local::emulator_words();
  if (!emulator.empty() && options.no_arguments_at_all) {
    ADD_FAILURE() << "an emulated program always gets its name";
    return {"", -1};
  }
  std::vector<std::string> argv_text;
  // The emulator gets the program's file, and gives the program its
  // argv[0] (qemu's -0).
  if (!emulator.empty()) {
    argv_text = emulator;
    argv_text.push_back("-0");
    argv_text.push_back(options.program_name.empty() ? program : options.program_name);
    argv_text.push_back(program);
  } else {
    argv_text.push_back(options.program_name.empty() ? program : options.program_name);
  }
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  if (!options.no_arguments_at_all) {
    for (std::string& a : argv_text) argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  const char* const image = emulator.empty() ? program.c_str() : emulator.front().c_str();
  char* no_environment[] = {nullptr};

  // The child's side of a start: its standard handles, its privilege,
  // then the program.
  const auto start_child = [&](const int started[2]) {
    const pid_t forked = ::fork();
    if (forked != 0) return forked;
    ::close(started[0]);
    const int in = ::open(input.c_str(), O_RDONLY);
    ::dup2(in, 0);
    ::close(in);
    switch (options.standard_output) {
      case Stdout::closed:
        ::close(1);
        break;
      case Stdout::full_device: {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        ::close(full);
        break;
      }
      default:
        ::dup2(out[1], 1);
    }
    if (options.standard_error_too) ::dup2(out[1], 2);
    if (out[1] > 1) ::close(out[1]);
    if (terminal >= 0) ::close(terminal);
    // The checker must not depend on what the test runner ignores.
    ::signal(SIGPIPE, SIG_DFL);
    // A checker that a test ends by a signal leaves no core file behind.
    const rlimit no_core = {0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (options.stack_limit != 0) {
      const rlimit stack = {options.stack_limit, options.stack_limit};
      if (::setrlimit(RLIMIT_STACK, &stack) != 0) ::_exit(126);
    }
    // Root reads any file; nobody reads only what permissions allow. The
    // program is opened first, since nobody may not reach the build
    // directory; the run must not go on with the privilege it was to lose.
    // The emulator, which anyone may run, reads the program through the
    // descriptor, which it inherits.
    char by_descriptor[32];  // formatted without allocating, after the fork
    if (options.unprivileged && ::geteuid() == 0) {
      const int program_file = ::open(program.c_str(), O_RDONLY | (emulator.empty() ? O_CLOEXEC : 0));
      if (program_file < 0 || ::setgroups(0, nullptr) != 0 || ::setgid(checker_run_posix_local::kUnprivilegedGroup) != 0 ||
          ::setuid(checker_run_posix_local::kUnprivilegedUser) != 0) {
        ::_exit(126);
      }
      if (emulator.empty()) {
        ::fexecve(program_file, argv.data(), no_environment);
        ::_exit(127);
      }
      std::snprintf(by_descriptor, sizeof by_descriptor, "/proc/self/fd/%d", program_file);
      argv[emulator.size() + 2] = by_descriptor;
    }
    ::execve(image, argv.data(), no_environment);
    ::_exit(127);
  };

  // Each start waits until its child has gone into the program (the end of
  // a pipe that closes on exec), and one start waits for another. qemu's
  // user mode, which runs the aarch64 build's tests, now and then leaves
  // the child of a fork made while other threads run stuck before it gets
  // there: such a child is killed and the start made again. A child that
  // reached the program is never started twice. With one start at a time,
  // no other child holds this start's pipe, or the output's, when it is
  // read.
  constexpr int kStartTries = 3;
  constexpr int kStartMs = 5000;
  static std::mutex one_start_at_a_time;
  pid_t child = -1;
  {
    const std::lock_guard<std::mutex> starting(one_start_at_a_time);
    for (int attempt = 1; child < 0 && attempt <= kStartTries; ++attempt) {
      int started[2];
      if (::pipe2(started, O_CLOEXEC) != 0) break;
      const pid_t forked = start_child(started);
      ::close(started[1]);
      if (forked < 0) {
        ::close(started[0]);
        break;
      }
      pollfd gone{started[0], POLLIN, 0};
      int ready;
      while ((ready = ::poll(&gone, 1, kStartMs)) < 0 && errno == EINTR) {
      }
      ::close(started[0]);
      if (ready > 0) {
        child = forked;
      } else {
        ::kill(forked, SIGKILL);
        while (::waitpid(forked, nullptr, 0) < 0 && errno == EINTR) {
        }
      }
    }
    ::close(out[1]);
  }
  if (child < 0) {
    ADD_FAILURE() << "the checker's process could not be started";
    if (out[0] >= 0) ::close(out[0]);
    return {"", -1};
  }
  if (options.while_running) options.while_running(child);
  const int limit_ms = options.kill_after_ms > 0 ? options.kill_after_ms : checker_run_posix_local::kTimeoutMs;
  bool killed = false;
  std::string output;
  if (out[0] >= 0) {
    output = checker_run_posix_local::read_all(out[0], child, limit_ms, &killed);
    ::close(out[0]);
  }
  // Nothing more to read: wait for the end within the same limit.
  int status = 0;
  const auto still_running = [&] {
    pid_t got;
    while ((got = ::waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    return got == 0;
  };
  for (int waited = 0; still_running(); waited += 5) {
    if (waited >= limit_ms && !killed) {
      ::kill(child, SIGKILL);
      killed = true;
    }
    ::usleep(5000);
  }
  if (killed && options.kill_after_ms == 0) ADD_FAILURE() << "the checker did not end in time";
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return {output, code, killed};
}

std::string addr2line(const std::string& program, const std::string& flags, const std::string& address) {
  const std::string command = std::string(CHECKER_ADDR2LINE) + " " + flags + " -e " + program + " 0x" + address;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return "";
  }
  std::string lines;
  char line[4096];
  while (::fgets(line, sizeof line, pipe) != nullptr) lines += line;
  ::pclose(pipe);
  return lines;
}

std::string reported_path(const std::string& program) { return program; }

std::string running_image(const std::string& program) {
  const std::vector<std::string> emulator = checker_run_posix_local::emulator_words();
  return emulator.empty() ? program : emulator.front();
}

// Waits until the program has started and is asleep, as in a blocked open
// or read.
void wait_until_blocked(int pid, const std::string& program) {
  const std::string proc = "/proc/" + std::to_string(pid);
  // Bounded by time, not by tries: under qemu on a loaded machine the
  // start alone can take seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(proc + "/exe", ignored) == testing_support::running_image(program)) {
      std::ifstream stat(proc + "/stat");
      std::string pid_field, name, state;
      stat >> pid_field >> name >> state;
      // Asleep is not yet at the FIFO: on a loaded machine, and under
      // qemu, the program also sleeps on its way there. The kernel's wait
      // channel names the pipe's wait where the kernel tells it at all.
      std::string channel;
      std::ifstream(proc + "/wchan") >> channel;
      const bool at_pipe = channel.empty() || channel == "0" || channel.find("pipe") != std::string::npos ||
                           channel.find("fifo") != std::string::npos || channel == "wait_for_partner";
      if (state == "S" && at_pipe) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the program never blocked";
}

std::vector<std::string> start_words(const std::string& program) {
  std::vector<std::string> words = checker_run_posix_local::emulator_words();
  if (!words.empty()) {
    words.push_back("-0");
    words.push_back(program);
  }
  words.push_back(program);
  return words;
}

bool can_start_without_arguments() { return checker_run_posix_local::emulator_words().empty(); }

bool can_limit_stack() { return checker_run_posix_local::emulator_words().empty(); }

const int kEndedByBreakpoint = -SIGTRAP;

bool can_capture_terminal() { return true; }

TempDir::TempDir() {
  char pattern[] = "/tmp/checker-test-XXXXXX";
  path_ = ::mkdtemp(pattern);
}

}  // namespace testing_support
