// Faults and the call chain on 32-bit Windows (MinGW-w64): the i386
// registers of an exception context, the call chain by frame links (ebp,
// with the return address above it), and the floating-point start state.
#include "exception_context.h"
#include "faults.h"
#include "processor_i386.h"
#include "frame_links.h"
#include "stack_bounds.h"
#include "stack_switch.h"

#include <windows.h>

#include <cstring>

namespace platform {
namespace faults_windows_i386_local {
namespace {

// The thread's stack, from its thread information block: NT_TIB's
// StackBase at fs:4 and StackLimit, the lowest committed page, at fs:8.
// Read when a report asks, so a stack that grew since is taken whole.
StackBounds thread_stack() {
  DWORD base;
  DWORD limit;
  asm("movl %%fs:4, %0\n\tmovl %%fs:8, %1" : "=r"(base), "=r"(limit));
  return {limit, base};
}

}  // namespace
}  // namespace faults_windows_i386_local

namespace exception_context {

CodeSite interrupted_site(const CONTEXT& context) { return {context.Eip, context.Ebp, context.Esp, 0, false}; }

// The extended registers are the FXSAVE area, MXCSR at byte 24.
std::uint32_t sse_status(const CONTEXT& context) {
  if ((context.ContextFlags & CONTEXT_EXTENDED_REGISTERS) != CONTEXT_EXTENDED_REGISTERS) return 0;
  std::uint32_t mxcsr;
  std::memcpy(&mxcsr, context.ExtendedRegisters + 24, sizeof mxcsr);
  return mxcsr;
}

// The routine starts with its stack pointer 4 below a 16-byte boundary,
// where a call would have left its return address.
void continue_in(CONTEXT& context, void (*routine)(), std::uintptr_t top) {
  constexpr DWORD kTrapFlag = 0x100;
  context.Esp = top - 4;
  context.Eip = reinterpret_cast<DWORD>(routine);
  context.EFlags &= ~kTrapFlag;
}

}  // namespace exception_context

// As continue_in leaves a routine: its stack pointer 4 below a 16-byte
// boundary, where a return address of 0 lies.
void stack_switch::enter(void (*routine)(), std::uintptr_t top) { ia32::enter(routine, top); }

namespace faults_windows_i386_local {
namespace {

// What continue_from_caller_site took of its own call: its frame, kept
// since it asks for it, whose link leads to the routine that called it.
struct CallerRequest {
  const void* own_frame;
  std::uintptr_t outermost;
  CodeSite* site;
  void (*continuation)();
};
CallerRequest caller_request;

[[noreturn]] void find_caller_site() {
  const CallerRequest& request = caller_request;
  *request.site = frame_links::caller_of_caller(request.own_frame, request.outermost, thread_stack());
  request.continuation();
  __builtin_unreachable();
}

}  // namespace
}  // namespace faults_windows_i386_local

void continue_from_caller_site(std::uintptr_t outermost, CodeSite* site, void (*continuation)()) {
  faults_windows_i386_local::caller_request = {__builtin_frame_address(0), outermost, site, continuation};
  stack_switch::enter(faults_windows_i386_local::find_caller_site, exception_context::continuation_top());
}

int call_chain(const CodeSite& site, std::uintptr_t outermost, std::uintptr_t* addresses, int limit) {
  return frame_links::call_chain(site, outermost, faults_windows_i386_local::thread_stack(), addresses, limit);
}

void reset_floating_point() { ia32::reset_floating_point(); }

}  // namespace platform
