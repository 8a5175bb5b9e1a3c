// Runs a built checker as a real process and captures what it writes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

enum class Stdout {
  pipe,              // captured
  closed,            // descriptor 1 not open; on Windows no standard handle at all
  reader_gone,       // a pipe whose reading end is closed before the run
  full_device,       // /dev/full; on Windows a handle that refuses writes
  terminal,          // a pseudo-terminal, captured; not on Windows
};

struct RunOptions {
  std::string standard_input;  // fed from a file
  // When set, the file (or directory) opened as standard input instead
  // (Linux).
  std::string standard_input_path;
  Stdout standard_output = Stdout::pipe;
  // argv[0] as given; the program file is run whatever it says.
  std::string program_name;
  bool no_arguments_at_all = false;  // argc 0: not even argv[0]
  // Windows: the command line exactly as given, the program's name
  // included, in place of one made from the name and the arguments.
  std::optional<std::string> raw_command_line;
  // When set, the checker is killed after this long without an error:
  // for a run that is meant to stall.
  int kill_after_ms = 0;
  // Called with the checker's process id once it has started.
  std::function<void(int pid)> while_running;
  // Standard error on the pipe of standard output, in the order written
  // (on Windows it always is).
  bool standard_error_too = false;
  // The checker runs without the privilege to read what file permissions
  // deny, even when the tests run with it (as root).
  bool unprivileged = false;
  // Linux: the stack limit (RLIMIT_STACK) the program starts with, in
  // bytes; 0 leaves the test's own.
  std::size_t stack_limit = 0;
};

struct RunResult {
  std::string output;
  int exit_code;  // -N when ended by signal N
  bool killed = false;  // by the time limit
};

RunResult run(const std::string& program, const std::vector<std::string>& arguments,
              const RunOptions& options = {});

// A fresh directory for one test's files, removed when it goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes the file and gives its full name.
  std::string file(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

// Checks that text is a run-time error report for code with the given
// number of call-chain lines (at most that many for checkers built without
// frame pointers); on success leaves the error address in *address when it
// is given.
::testing::AssertionResult IsReport(const std::string& text, int code, int chain_lines,
                                    std::string* address = nullptr);

// What addr2line, with the given flags, says of an address in a program.
std::string addr2line(const std::string& program, const std::string& flags, const std::string& address);

// How a run ends that a breakpoint stopped, with no handler taking it:
// by the signal on Linux (-SIGTRAP), with the exception code on Windows.
extern const int kEndedByBreakpoint;

// Whether Stdout::terminal can be captured: a pseudo-terminal on Linux;
// under Wine no console gives back what was written to it.
bool can_capture_terminal();

// The file that the system shows as the running image of a program that
// run() started (/proc/PID/exe): the program, or the emulator running it.
std::string running_image(const std::string& program);

// Waits until the program run() started as pid is asleep, as in a blocked
// open or read (POSIX only: the hostile and front-end tests).
void wait_until_blocked(int pid, const std::string& program);

// The words that start a program with argv[0] its own path: the emulator
// and its options first where the build names one; for a test that starts
// a checker itself.
std::vector<std::string> start_words(const std::string& program);

// Whether stack_limit is the program's own: not through an emulator,
// which sizes the program's stack itself.
bool can_limit_stack();

// Whether a program can be started with no arguments at all, not even its
// name: not through an emulator, which always gives it one.
bool can_start_without_arguments();

// Argument 0 as the checker reports it for a program run by this path:
// the path itself on Linux, the Windows path (Z:\...\groupcheck.exe) under
// Wine.
std::string reported_path(const std::string& program);

}  // namespace testing_support
