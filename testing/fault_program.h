// The fault program's faults that only one processor has, each in a
// routine of its own (fault_program_x86_64.cc, fault_program_aarch64.cc).
#pragma once

// The sanitizers would catch some of these faults first; these routines
// must fault the way the checkers' own code would. In the GNU spelling,
// which GCC and clang both take (clang knows no gnu::no_sanitize).
#define FAULTING __attribute__((noinline, no_sanitize("address", "undefined")))

namespace fault_program {

struct NamedFault {
  const char* name;
  void (*cause)();
};

// Called by the main routine itself, so that each routine's caller is the
// main routine.
extern const NamedFault kProcessorFaults[];
extern const int kProcessorFaultCount;

}  // namespace fault_program
