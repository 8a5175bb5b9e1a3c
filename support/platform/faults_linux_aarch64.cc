// Faults and the call chain on Linux on 64-bit ARM: signals, and the
// registers of an aarch64 signal context. The frame record {x29, x30} is
// the frame link and return address that frame_links.h walks.
//
// Fewer faults exist here than on x86-64: integer division never traps
// (x/0 is 0, INT_MIN/-1 is INT_MIN), floating-point traps only on the cores
// that implement them, no instruction is privileged in a way of its own,
// and a program cannot single-step itself.
#include "faults.h"
#include "floating_point_aarch64.h"
#include "frame_links.h"

#include <csignal>
#include <cstring>
#include <ucontext.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {
namespace {

// Fault handling. The handler runs on a stack of its own so that a stack
// overflow can still be handled, and the conversion that follows it gets
// another one, since the faulting stack may be used up.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
alignas(16) unsigned char signal_stack[64 * 1024];
alignas(16) unsigned char continuation_stack[128 * 1024];
FaultSite* fault_site = nullptr;
void (*fault_continuation)() = nullptr;
bool fault_taken = false;

// The main stack grows on demand, so a stack access faults only when the
// stack can grow no further: when it reaches its guard gap below. Such a
// fault lies close to the stack pointer, while no other fault does (the
// stack is far from anything else), so a fault within the largest frame
// a checker makes on either side of the stack pointer is an overflow.
bool is_stack_overflow(std::uintptr_t address, std::uintptr_t stack_pointer) {
  constexpr std::uintptr_t kReach = 64 * 1024;
  return address + kReach >= stack_pointer && address < stack_pointer + kReach;
}

// Names a processor fault; false for anything else, such as a signal sent
// by a process (si_code 0 or below).
bool name_fault(int signal, const siginfo_t& info, const ucontext_t& context, Fault* fault) {
  if (info.si_code <= 0) return false;
  switch (signal) {
    case SIGSEGV:
      *fault = is_stack_overflow(reinterpret_cast<std::uintptr_t>(info.si_addr),
                                 static_cast<std::uintptr_t>(context.uc_mcontext.sp))
                   ? Fault::stack_overflow
                   : Fault::access_violation;
      return true;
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

void set_disposition(int signal, void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  if (handler == nullptr) {
    action.sa_handler = SIG_DFL;
  } else {
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
  }
  ::sigaction(signal, &action, nullptr);
}

// Where the faulting thread goes on, on the continuation stack. The
// address sanitizer, when it watches, is told of the change of stacks, or
// it takes the new one for a damaged one.
[[noreturn]] void resume_after_fault() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_start_switch_fiber(nullptr, continuation_stack, sizeof continuation_stack);
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
  fault_continuation();
  __builtin_unreachable();
}

// Only records the fault and points the interrupted context at the
// continuation; the conversion itself runs after the return, outside the
// signal's delivery.
void on_fault(int signal, siginfo_t* info, void* raw_context) {
  auto& context = *static_cast<ucontext_t*>(raw_context);
  mcontext_t& registers = context.uc_mcontext;
  Fault fault;
  if (fault_taken || !name_fault(signal, *info, context, &fault)) {
    // Not converted: with the default back, the signal raised again here
    // is delivered once this returns and ends the process as it would
    // have ended without the handler.
    set_disposition(signal, nullptr);
    ::raise(signal);
    return;
  }
  fault_taken = true;
  *fault_site = {fault,
                 {static_cast<std::uintptr_t>(registers.pc), static_cast<std::uintptr_t>(registers.regs[29]),
                  static_cast<std::uintptr_t>(registers.sp)}};
  // The continuation starts as if called from nowhere: the stack pointer
  // 16-byte aligned at the top, no frame link and no return address.
  const auto top = reinterpret_cast<std::uintptr_t>(continuation_stack + sizeof continuation_stack);
  registers.sp = top;
  registers.pc = reinterpret_cast<std::uintptr_t>(resume_after_fault);
  registers.regs[29] = 0;
  registers.regs[30] = 0;
}

}  // namespace

void catch_faults(FaultSite* site, void (*continuation)()) {
  fault_site = site;
  fault_continuation = continuation;
  stack_t stack;
  stack.ss_sp = signal_stack;
  stack.ss_size = sizeof signal_stack;
  stack.ss_flags = 0;
  ::sigaltstack(&stack, nullptr);
  for (int signal : kFaultSignals) set_disposition(signal, on_fault);
}

CodeSite caller_site(std::uintptr_t outermost) {
  return frame_links::caller_of_caller(__builtin_frame_address(0), outermost);
}

int call_chain(const CodeSite& site, std::uintptr_t outermost, std::uintptr_t* addresses, int limit) {
  return frame_links::call_chain(site, outermost, addresses, limit);
}

void release_faults() {
  for (int signal : kFaultSignals) set_disposition(signal, nullptr);
}

void reset_floating_point() { aarch64::reset_floating_point(); }

}  // namespace platform
