// Faults on Linux on 64-bit ARM: the registers of an aarch64 signal
// context, and the floating-point start state. The frame record
// {x29, x30} is the frame link and return address that frame_links.h
// walks.
//
// Fewer faults exist here than on x86-64: integer division never traps
// (x/0 is 0, INT_MIN/-1 is INT_MIN), floating-point traps only on the cores
// that implement them, no instruction is privileged in a way of its own,
// and a program cannot single-step itself.
#include "faults.h"
#include "processor_aarch64.h"
#include "signal_context.h"
#include "stack_switch.h"
#include "unwind_tables.h"

#include <csignal>
#include <ucontext.h>

namespace platform {

// DWARF's numbers: sp, x29, and x30, the link register, which holds the
// return address until a routine saves it; a call pushes nothing.
const unwind_tables::Processor unwind_tables::kProcessor{31, 29, 30, 0};

namespace signal_context {

CodeSite interrupted_site(const ucontext_t& context) {
  const mcontext_t& registers = context.uc_mcontext;
  return {static_cast<std::uintptr_t>(registers.pc), static_cast<std::uintptr_t>(registers.regs[29]),
          static_cast<std::uintptr_t>(registers.sp), static_cast<std::uintptr_t>(registers.regs[30]), false};
}

// An instruction refused for its privilege is an illegal one here
// (SIGILL): every SIGSEGV is an address's.
bool name_instruction_fault(const siginfo_t&, const ucontext_t&, Fault*) { return false; }

bool name_fault(int signal, const siginfo_t& info, const ucontext_t&, Fault* fault) {
  switch (signal) {
    case SIGBUS:
      // A misaligned access (an exclusive or atomic one): a data abort
      // like any bad address.
      *fault = Fault::access_violation;
      return true;
    case SIGILL:
      // Whatever the code (the kernel says ILL_ILLOPC, qemu ILL_ILLOPN):
      // there is no privileged-instruction code on this processor.
      *fault = Fault::illegal_instruction;
      return true;
    case SIGTRAP:
      // brk, which __builtin_trap also gives, is this processor's debug
      // trap.
      *fault = Fault::single_step;
      return info.si_code == TRAP_BRKPT || info.si_code == TRAP_TRACE;
    case SIGFPE:
      switch (info.si_code) {
        case FPE_FLTDIV: *fault = Fault::float_divide; return true;
        case FPE_FLTOVF: *fault = Fault::float_overflow; return true;
        case FPE_FLTINV: *fault = Fault::float_invalid; return true;
        case FPE_FLTUND: *fault = Fault::float_underflow; return true;
        default: return false;  // inexact result, an unknown one, whatever else
      }
    default:
      return false;
  }
}

// The routine starts as if called from nowhere: the stack pointer 16-byte
// aligned at the top, no frame link and no return address.
void continue_in(ucontext_t& context, void (*routine)(), std::uintptr_t top) {
  mcontext_t& registers = context.uc_mcontext;
  registers.sp = top;
  registers.pc = reinterpret_cast<std::uintptr_t>(routine);
  registers.regs[29] = 0;
  registers.regs[30] = 0;
}

}  // namespace signal_context

// As continue_in leaves a routine: the stack pointer at the top, no
// frame link and no return address.
void stack_switch::enter(void (*routine)(), std::uintptr_t top) { aarch64::enter(routine, top); }

void reset_floating_point() { aarch64::reset_floating_point(); }

}  // namespace platform
