// Faults on Linux x86-64: the x86-64 registers and x87 state of a signal
// context, and the floating-point start state.
#include "faults.h"
#include "processor_x86_64.h"
#include "signal_faults_x86.h"
#include "stack_switch.h"
#include "unwind_tables.h"

#include <csignal>
#include <ucontext.h>

namespace platform {
namespace faults_linux_x86_64_local {
namespace {

// The kernel reports denormal operands as underflow; the status of the
// unit that faulted tells them apart.
bool is_denormal_operand(const ucontext_t& context) {
  const _libc_fpstate* fpu = context.uc_mcontext.fpregs;
  if (fpu == nullptr) return false;
  if (context.uc_mcontext.gregs[REG_TRAPNO] == x86::kSimdFloatingPoint) {
    return x86::is_denormal_of(fpu->mxcsr & ~(fpu->mxcsr >> 7) & 0x3F);
  }
  return x86::is_denormal_of(fpu->swd & ~fpu->cwd & 0x3F);
}

}  // namespace
}  // namespace faults_linux_x86_64_local

// DWARF's numbers: rsp, rbp, and the return address's column; a call
// pushes 8 bytes.
const unwind_tables::Processor unwind_tables::kProcessor{7, 6, 16, 8};

namespace signal_context {

CodeSite interrupted_site(const ucontext_t& context) {
  const greg_t* registers = context.uc_mcontext.gregs;
  return {static_cast<std::uintptr_t>(registers[REG_RIP]), static_cast<std::uintptr_t>(registers[REG_RBP]),
          static_cast<std::uintptr_t>(registers[REG_RSP]), 0, false};
}

bool name_instruction_fault(const siginfo_t& info, const ucontext_t& context, Fault* fault) {
  const greg_t* registers = context.uc_mcontext.gregs;
  if (info.si_code != SI_KERNEL || registers[REG_TRAPNO] != x86::kGeneralProtection ||
      !x86::is_privileged_instruction(reinterpret_cast<const unsigned char*>(registers[REG_RIP]))) {
    return false;
  }
  *fault = Fault::privileged_instruction;
  return true;
}

bool name_fault(int signal, const siginfo_t& info, const ucontext_t& context, Fault* fault) {
  return x86::name_signal_fault(signal, info, context, faults_linux_x86_64_local::is_denormal_operand, fault);
}

// The routine starts with its stack pointer 8 below a 16-byte boundary,
// where a call would have left its return address. A single step leaves
// the trap flag set, which would trap the routine too.
void continue_in(ucontext_t& context, void (*routine)(), std::uintptr_t top) {
  greg_t* registers = context.uc_mcontext.gregs;
  constexpr greg_t kTrapFlag = 0x100;
  registers[REG_RSP] = static_cast<greg_t>(top - 8);
  registers[REG_RIP] = reinterpret_cast<greg_t>(routine);
  registers[REG_EFL] &= ~kTrapFlag;
}

}  // namespace signal_context

// As continue_in leaves a routine: its stack pointer 8 below a 16-byte
// boundary, where a return address of 0 lies.
void stack_switch::enter(void (*routine)(), std::uintptr_t top) { x86_64::enter(routine, top); }

void reset_floating_point() { x86_64::reset_floating_point(); }

}  // namespace platform
