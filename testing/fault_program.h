// The fault program's faults that only one processor has, each in a
// routine of its own (fault_program_x86_64.cc, fault_program_aarch64.cc).
#pragma once

// The sanitizers would catch some of these faults first; these routines
// must fault the way the checkers' own code would. In the GNU spelling,
// which GCC and clang both take (clang knows no gnu::no_sanitize).
#define FAULTING __attribute__((noinline, no_sanitize("address", "undefined")))

// A routine of its own between a staged assembly routine and its caller:
// it keeps a frame (a local read back after the call), so the call is no
// jump, and the walk meets a compiled caller with its own unwind rows.
// The sink is the including file's.
#define FRAMED_CALLER(name, call) \
  FAULTING void name() {          \
    volatile int framed = 0;      \
    call;                         \
    int_sink = framed;            \
  }

#include <cstdint>

namespace fault_program {

// For the walks from a stack pointer moved below the stack: where it is
// moved to (below the lowest address a process may map), and what the
// frame register then holds: an address above it that nothing maps, the
// mask of the reader's separators as a build without frame pointers may
// leave it there, and the page below the stack's mapping, in its guard gap.
inline constexpr std::uintptr_t kBelowTheStack = 0x8000;
inline constexpr std::uintptr_t kUnmapped = 0x100000;
// (In 32-bit code the mask's low word.)
inline constexpr std::uintptr_t kSeparatorMask = static_cast<std::uintptr_t>(0x100002600ULL);
#if !defined(_WIN32)
std::uintptr_t stack_guard_page();
std::uintptr_t stack_top();
#endif
// For the walks from a frame register that leads nowhere a frame can be:
// the return addresses of two frames that link to each other, and the
// stack's top as /proc/self/maps names it.
inline constexpr std::uintptr_t kCycleReturns[2] = {0x1111, 0x2222};
#if !defined(_WIN32)
// Each processor's: a write to address 0 with the frame register at
// frame, an access violation whose walk starts there.
[[noreturn]] void fault_with_frame_register(std::uintptr_t frame);
// The same on every processor (fault_program.cc): two frames that link to
// each other; the same frames with the frame register half a word into the
// first; the frame register one word below the stack's top.
void fault_in_a_cycle_of_frame_links();
void fault_with_a_frame_linked_to_itself();
void fault_with_the_frame_register_at_the_outermost_frame();
void fault_with_a_misaligned_frame_register();
void fault_with_the_frame_register_at_the_stack_top();
#endif


struct NamedFault {
  const char* name;
  void (*cause)();
};

// Called by the main routine itself, so that each routine's caller is the
// main routine.
extern const NamedFault kProcessorFaults[];
extern const int kProcessorFaultCount;

}  // namespace fault_program
