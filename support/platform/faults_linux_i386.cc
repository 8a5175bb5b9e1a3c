// Faults on Linux on 32-bit x86: the registers and x87 state of an i386
// signal context, and the floating-point start state. The frame link
// ebp and the return address above it are what frame_links.h walks.
#include "faults.h"
#include "processor_i386.h"
#include "signal_faults_x86.h"
#include "stack_switch.h"
#include "unwind_tables.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <ucontext.h>

namespace platform {
namespace faults_linux_i386_local {
namespace {

// The kernel reports denormal operands as underflow; the status of the
// unit that faulted tells them apart. The kernel's frame holds MXCSR after
// the x87 state when its format word (at byte 110) is 0, the FXSR format;
// an SSE fault, even in a build for the x87, comes from a processor that
// has it.
bool is_denormal_operand(const ucontext_t& context) {
  const _libc_fpstate* fpu = context.uc_mcontext.fpregs;
  if (fpu == nullptr) return false;
  if (context.uc_mcontext.gregs[REG_TRAPNO] == x86::kSimdFloatingPoint) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(fpu);
    std::uint16_t format;
    std::uint32_t mxcsr;
    std::memcpy(&format, bytes + 110, sizeof format);
    std::memcpy(&mxcsr, bytes + 136, sizeof mxcsr);
    return format == 0 && x86::is_denormal_of(mxcsr & ~(mxcsr >> 7) & 0x3F);
  }
  return x86::is_denormal_of(static_cast<unsigned>(fpu->sw & ~fpu->cw & 0x3F));
}

}  // namespace
}  // namespace faults_linux_i386_local

// DWARF's numbers: esp, ebp, and the return address's column; a call
// pushes 4 bytes.
const unwind_tables::Processor unwind_tables::kProcessor{4, 5, 8, 4};

namespace signal_context {

CodeSite interrupted_site(const ucontext_t& context) {
  const greg_t* registers = context.uc_mcontext.gregs;
  return {static_cast<std::uintptr_t>(registers[REG_EIP]), static_cast<std::uintptr_t>(registers[REG_EBP]),
          static_cast<std::uintptr_t>(registers[REG_ESP]), 0, false};
}

// Besides a privileged instruction, the two traps that only 32-bit code
// can raise, into (overflow, trap 4) and bound (trap 5), which Linux
// delivers as SIGSEGV too.
bool name_instruction_fault(const siginfo_t& info, const ucontext_t& context, Fault* fault) {
  constexpr greg_t kOverflow = 4;
  constexpr greg_t kBoundRange = 5;
  const greg_t* registers = context.uc_mcontext.gregs;
  if (info.si_code != SI_KERNEL) return false;
  switch (registers[REG_TRAPNO]) {
    case kOverflow: *fault = Fault::integer_overflow; return true;
    case kBoundRange: *fault = Fault::bounds_exceeded; return true;
    case x86::kGeneralProtection:
      if (!x86::is_privileged_instruction(reinterpret_cast<const unsigned char*>(registers[REG_EIP]))) return false;
      *fault = Fault::privileged_instruction;
      return true;
    default: return false;
  }
}

bool name_fault(int signal, const siginfo_t& info, const ucontext_t& context, Fault* fault) {
  return x86::name_signal_fault(signal, info, context, faults_linux_i386_local::is_denormal_operand, fault);
}

// The routine starts with its stack pointer 4 below a 16-byte boundary,
// where a call would have left its return address. A single step leaves
// the trap flag set, which would trap the routine too.
void continue_in(ucontext_t& context, void (*routine)(), std::uintptr_t top) {
  greg_t* registers = context.uc_mcontext.gregs;
  constexpr greg_t kTrapFlag = 0x100;
  registers[REG_ESP] = static_cast<greg_t>(top - 4);
  registers[REG_EIP] = reinterpret_cast<greg_t>(routine);
  registers[REG_EFL] &= ~kTrapFlag;
}

}  // namespace signal_context

// As continue_in leaves a routine: its stack pointer 4 below a 16-byte
// boundary, where a return address of 0 lies.
void stack_switch::enter(void (*routine)(), std::uintptr_t top) { ia32::enter(routine, top); }

void reset_floating_point() { ia32::reset_floating_point(); }

}  // namespace platform
