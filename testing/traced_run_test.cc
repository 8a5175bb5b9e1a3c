// Runs of a checker under ptrace (Linux, x86-64), stopped where no input
// can lead: a fault struck in the start-up's first steps, and the
// allocations a run makes from main on.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "testing/end_to_end.h"

namespace traced_run_test_local {
namespace {

const std::string kFaultProgram = FAULT_PROGRAM;

// The address of a symbol in a program's symbol table; 0 when it has none.
std::uintptr_t symbol_address(const std::string& program, const std::string& name) {
  const std::string command = "nm -P " + program;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return 0;
  std::uintptr_t address = 0;
  char line[4096];
  while (::fgets(line, sizeof line, pipe) != nullptr) {
    char symbol[2048];
    char type;
    unsigned long value;
    if (std::sscanf(line, "%2047s %c %lx", symbol, &type, &value) == 3 && name == symbol) address = value;
  }
  ::pclose(pipe);
  return address;
}

struct Traced {
  std::string output;
  int exit_code = -1;
  int hits_after_main = 0;  // of the counted breakpoints, once main has started
};

// Runs program under ptrace with breakpoints at main, at every address of
// counted, and at redirect_at when not 0. There the program goes on at
// redirect_to instead, untraced from then on, as if it had jumped there.
Traced run_traced(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::uintptr_t>& counted, std::uintptr_t redirect_at = 0,
                  std::uintptr_t redirect_to = 0) {
  Traced traced;
  int output[2];
  if (::pipe(output) != 0) return traced;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], 1);
    ::close(output[0]);
    ::close(output[1]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(output[1]);
  const std::uintptr_t main_address = symbol_address(program, "main");
  std::map<std::uintptr_t, long> saved;  // breakpoint address: the word it replaced
  const auto insert = [&](std::uintptr_t at) {
    const long word = ::ptrace(PTRACE_PEEKTEXT, child, at, nullptr);
    saved[at] = word;
    ::ptrace(PTRACE_POKETEXT, child, at, (word & ~0xFFL) | 0xCC);
  };
  bool main_started = false;
  bool breakpoints_in = false;
  int status = 0;
  while (::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
    const int signal = WSTOPSIG(status);
    if (signal != SIGTRAP) {
      ::ptrace(PTRACE_CONT, child, nullptr, signal);
      continue;
    }
    if (!breakpoints_in) {  // stopped after the exec
      breakpoints_in = true;
      insert(main_address);
      for (std::uintptr_t at : counted) insert(at);
      if (redirect_at != 0) insert(redirect_at);
      ::ptrace(PTRACE_CONT, child, nullptr, 0);
      continue;
    }
    user_regs_struct registers;
    ::ptrace(PTRACE_GETREGS, child, nullptr, &registers);
    const std::uintptr_t at = registers.rip - 1;
    const auto found = saved.find(at);
    if (found == saved.end()) {
      ::ptrace(PTRACE_CONT, child, nullptr, 0);
      continue;
    }
    if (at == main_address) main_started = true;
    for (std::uintptr_t c : counted) traced.hits_after_main += c == at && main_started;
    ::ptrace(PTRACE_POKETEXT, child, at, found->second);
    registers.rip = at;
    if (at == redirect_at) {
      for (const auto& [address, word] : saved) ::ptrace(PTRACE_POKETEXT, child, address, word);
      registers.rip = redirect_to;
      ::ptrace(PTRACE_SETREGS, child, nullptr, &registers);
      ::ptrace(PTRACE_DETACH, child, nullptr, 0);
      ::waitpid(child, &status, 0);
      break;
    }
    // Past the breakpoint's instruction, then the breakpoint back.
    ::ptrace(PTRACE_SETREGS, child, nullptr, &registers);
    ::ptrace(PTRACE_SINGLESTEP, child, nullptr, 0);
    ::waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) break;
    ::ptrace(PTRACE_POKETEXT, child, at, (found->second & ~0xFFL) | 0xCC);
    ::ptrace(PTRACE_CONT, child, nullptr, 0);
  }
  if (WIFEXITED(status)) traced.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) traced.exit_code = 128 + WTERMSIG(status);
  char block[4096];
  for (ssize_t n; (n = ::read(output[0], block, sizeof block)) > 0;) traced.output.append(block, n);
  ::close(output[0]);
  return traced;
}

// A fault before the start has taken the standard handles (here a jump
// to 0x10 as the start begins): the report goes out all the same. By frame
// links the walk starts at the start-up's own frame, so no call-chain
// line; by the unwind tables the code at 0x10 has a routine's first rules,
// and its one line is the return into the start-up that called it.
TEST(StartWindow, AFaultBeforeTheHandlesAreTakenIsReported) {
  const std::uintptr_t start = symbol_address(kFaultProgram, "_ZN8platform5startEv");
  ASSERT_NE(start, 0u);
  const Traced traced = run_traced(kFaultProgram, {"null"}, {}, start, 0x10);
  EXPECT_EQ(traced.exit_code, 216);
  const std::string head = "Runtime error 216 at 0x00000010\r\n  0x00000010\r\n";
#if defined(CHECKER_NO_FRAME_LINKS)
  ASSERT_EQ(traced.output.size(), head.size() + 14 + 2) << traced.output;
  EXPECT_EQ(traced.output.substr(0, head.size() + 4), head + "  0x") << traced.output;
  EXPECT_EQ(traced.output.substr(head.size() + 12), "\r\n\r\n") << traced.output;
  const unsigned long into = std::stoul(traced.output.substr(head.size() + 4, 8), nullptr, 16);
  char before[9];
  std::snprintf(before, sizeof before, "%08lX", into - 1);
  const std::string routine = testing_support::addr2line(kFaultProgram, "-f", before);
  EXPECT_EQ(routine.substr(0, routine.find('\n')), "main") << routine;
#else
  EXPECT_EQ(traced.output, head + "\r\n");
#endif
}

// Nothing is allocated from main on, in a run that ends with a report:
// the walk and whatever it looks up take fixed space.
TEST(Allocations, NoneFromMainOnInARunThatEndsInAReport) {
  std::vector<std::uintptr_t> allocators;
  for (const char* name : {"malloc", "calloc", "realloc", "aligned_alloc", "memalign", "posix_memalign",
                           "valloc", "pvalloc", "_Znwm", "_Znam"}) {
    const std::uintptr_t at = symbol_address(kFaultProgram, name);
    if (at != 0) allocators.push_back(at);
  }
  // The count itself: one block asked for, one counted.
  ASSERT_FALSE(allocators.empty());
  const Traced allocating = run_traced(kFaultProgram, {"allocate"}, allocators);
  EXPECT_EQ(allocating.output.substr(0, 16), "Runtime error 2 ");
  EXPECT_EQ(allocating.hits_after_main, 1);
  for (const char* fault : {"check-io", "null", "recursion"}) {
    SCOPED_TRACE(fault);
    const Traced traced = run_traced(kFaultProgram, {fault}, allocators);
    EXPECT_NE(traced.output.find("Runtime error "), std::string::npos) << traced.output;
    EXPECT_EQ(traced.hits_after_main, 0);
  }
}

}  // namespace
}  // namespace traced_run_test_local
