// Faults and the call chain on Linux, whatever the processor: signals on
// stacks of their own. The registers of the signal context are the
// processor file's (signal_context.h).
#include "faults.h"
#include "frame_links.h"
#include "signal_context.h"
#include "stack_bounds.h"
#include "stack_switch.h"
#include "unwind_tables.h"

#include <csignal>
#include <cstring>
#include <ucontext.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {
namespace faults_linux_local {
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

// The stack the walk may read. For an error the checker found, the
// thread's stack in use when it was found: from the frame of
// continue_from_caller_site up to the start-up's frame, recorded then.
// After a fault the thread's stack is looked up, once, by the report's
// walk.
StackBounds found_error_stack{0, 0};

StackBounds stack_holding(std::uintptr_t outermost) {
  return fault_taken ? thread_stack(outermost) : found_error_stack;
}

// What continue_from_caller_site took of its own call, for the site that
// is found from it on the continuation stack.
struct CallerRequest {
  const frame_links::Frame* own_frame;
  std::uintptr_t return_address;
  std::uintptr_t frame_address;
  std::uintptr_t outermost;
  CodeSite* site;
  void (*continuation)();
};
CallerRequest caller_request;

// The stack a run takes below the start's frame at most, within the
// task's limits: the deepest is groupcheck's labelling of 100 guests in
// one chain, 100 frames of 48 bytes on x86-64. It is touched
// before any fault is caught, so that a stack limit too small for the run
// ends it there, by SIGSEGV, before its first statement and without a
// word, as a program ends that has no room to start, and never later by a
// stack overflow that would take the place of its own end (a run-time
// error's code, its report, its verdict).
constexpr std::size_t kRunStack = 8 * 1024;

[[gnu::noinline]] void touch_run_stack() {
  volatile unsigned char run_stack[kRunStack];
  // Its address taken out of the compiler's sight, or the bytes touched
  // could be laid out side by side instead of across the array.
  asm volatile("" : : "r"(run_stack) : "memory");
  // Downwards, a few words at a time: the stack grows page by page.
  for (std::size_t i = kRunStack; i > 0; i -= 256) run_stack[i - 1] = 0;
  run_stack[0] = 0;
}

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
  if (signal != SIGSEGV) return signal_context::name_fault(signal, info, context, fault);
  if (signal_context::name_instruction_fault(info, context, fault)) return true;
  *fault = is_stack_overflow(reinterpret_cast<std::uintptr_t>(info.si_addr),
                             signal_context::interrupted_site(context).stack_pointer)
               ? Fault::stack_overflow
               : Fault::access_violation;
  return true;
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

// Where the thread goes on, on the continuation stack. The address
// sanitizer, when it watches, is told of the change of stacks, or it takes
// the new one for a damaged one.
void enter_continuation_stack() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_start_switch_fiber(nullptr, continuation_stack, sizeof continuation_stack);
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
}

std::uintptr_t continuation_top() {
  return reinterpret_cast<std::uintptr_t>(continuation_stack + sizeof continuation_stack);
}

[[noreturn]] void resume_after_fault() {
  enter_continuation_stack();
  fault_continuation();
  __builtin_unreachable();
}

// By frame links where the build keeps them, else by the unwind tables.
// Either way the request's frame is continue_from_caller_site's own, kept
// since it asks for it: its link is the frame register of the routine
// that called it.
[[noreturn]] void find_caller_site() {
  enter_continuation_stack();
  const CallerRequest& request = caller_request;
  const auto own = reinterpret_cast<std::uintptr_t>(request.own_frame);
  found_error_stack = {own, request.outermost + sizeof(frame_links::Frame)};
  if constexpr (frame_links::kKeepsLinks) {
    *request.site = frame_links::caller_of_caller(request.own_frame, request.outermost, found_error_stack);
  } else {
    *request.site = unwind_tables::caller_of(request.return_address, request.frame_address,
                                             request.own_frame->caller_frame, found_error_stack);
  }
  request.continuation();
  __builtin_unreachable();
}

// Only records the fault and points the interrupted context at the
// continuation; the conversion itself runs after the return, outside the
// signal's delivery.
void on_fault(int signal, siginfo_t* info, void* raw_context) {
  auto& context = *static_cast<ucontext_t*>(raw_context);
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
  *fault_site = {fault, signal_context::interrupted_site(context)};
  signal_context::continue_in(context, resume_after_fault, continuation_top());
}

}  // namespace
}  // namespace faults_linux_local

void catch_faults(FaultSite* site, void (*continuation)()) {
  using namespace faults_linux_local;
  fault_site = site;
  fault_continuation = continuation;
  touch_run_stack();
  stack_t stack;
  stack.ss_sp = signal_stack;
  stack.ss_size = sizeof signal_stack;
  stack.ss_flags = 0;
  ::sigaltstack(&stack, nullptr);
  for (int signal : kFaultSignals) set_disposition(signal, on_fault);
}

// Nothing but what the site is found from is taken here, on the thread's
// stack, which may have no room for more.
void continue_from_caller_site(std::uintptr_t outermost, CodeSite* site, void (*continuation)()) {
  using namespace faults_linux_local;
  caller_request = {static_cast<const frame_links::Frame*>(__builtin_frame_address(0)),
                    reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)),
                    reinterpret_cast<std::uintptr_t>(__builtin_dwarf_cfa()),
                    outermost,
                    site,
                    continuation};
  stack_switch::enter(find_caller_site, continuation_top());
}

int call_chain(const CodeSite& site, std::uintptr_t outermost, std::uintptr_t* addresses, int limit) {
  const StackBounds stack = faults_linux_local::stack_holding(outermost);
  if constexpr (frame_links::kKeepsLinks) {
    return frame_links::call_chain(site, outermost, stack, addresses, limit);
  } else {
    return unwind_tables::call_chain(site, outermost, stack, addresses, limit);
  }
}

void release_faults() {
  for (int signal : faults_linux_local::kFaultSignals) faults_linux_local::set_disposition(signal, nullptr);
}

}  // namespace platform
