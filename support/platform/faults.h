// Processor faults and the call chain. The one concern that depends on the
// processor as well as the system: on Linux what every processor shares
// (faults_linux.cc) and the signal context of each (faults_linux_x86_64.cc,
// faults_linux_i386.cc, faults_linux_aarch64.cc), on Windows likewise
// (faults_windows.cc; faults_windows_x86_64.cc, faults_windows_i386.cc);
// and a scripted one for the unit tests (fake.cc).
#pragma once

#include <cstdint>

namespace platform {

// Processor faults, as far as the system tells them apart.
enum class Fault : std::uint8_t {
  single_step,
  access_violation,
  stack_overflow,
  in_page_error,
  illegal_instruction,
  privileged_instruction,
  bounds_exceeded,
  integer_divide,
  integer_overflow,
  float_denormal,
  float_divide,
  float_invalid,
  float_overflow,
  float_stack_check,
  float_underflow,
};

// A code position and what the call-chain walk needs to start there: the
// frame link, the stack pointer and, on a processor that calls through a
// link register, that register, of the routine running at it; and whether
// the position is a return address (just after a call, which may be a
// routine's last instruction) or an instruction of its own (a fault).
struct CodeSite {
  std::uintptr_t address;
  std::uintptr_t frame;
  std::uintptr_t stack_pointer;
  std::uintptr_t link;
  bool after_call;
};

// Where check_io and run_error place their error: the site just after the
// call to the routine that calls this one, in that routine's caller.
// outermost is the start-up's frame address, as for call_chain. Where the
// stack cannot tell that site, a site with no call chain: the walk never
// faults, whatever the build's flags. The site is recorded in *site, and
// the thread goes on in continuation on the stack of its own that a
// fault's conversion runs on: the report has room there however little of
// the thread's stack is left, while the frames it walks stay where they
// are.
[[noreturn, gnu::noinline]] void continue_from_caller_site(std::uintptr_t outermost, CodeSite* site,
                                                           void (*continuation)());

// The return addresses of the routines active at site, innermost first:
// the routine running at site first, and last the one whose caller's frame
// holds outermost (the start-up's frame address). At most limit of them;
// a damaged stack ends the walk early instead of faulting.
int call_chain(const CodeSite& site, std::uintptr_t outermost, std::uintptr_t* addresses, int limit);

// Where a fault struck: the faulting instruction, with the routine that
// was running.
struct FaultSite {
  Fault fault;
  CodeSite site;
};

// Catches processor faults process-wide. The first fault that can be named
// is recorded in *site, and once the system's fault handling is over the
// faulting thread goes on in continuation, on a stack of its own (the
// faulting one may be used up). Nothing else is done while the fault is
// handled. A fault that cannot be named, or any fault after that first
// one, ends the process as it would have without the handler.
void catch_faults(FaultSite* site, void (*continuation)());
// The system's default handling of faults back.
void release_faults();

// Clears pending floating-point exceptions and sets the start state:
// invalid operation, division by zero and overflow fault; denormal
// operands, underflow and inexact results do not; 64-bit significands
// where the unit has a precision control, rounding to nearest, no flush
// to zero. On a unit that cannot trap (many ARM cores) those operations
// give their IEEE results instead.
void reset_floating_point();

}  // namespace platform
