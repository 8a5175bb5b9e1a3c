// Faults and the call chain on 32-bit Windows (MinGW-w64): the i386
// registers of an exception context, the call chain by frame links (ebp,
// with the return address above it), and the floating-point start state.
#include "exception_context.h"
#include "faults.h"
#include "floating_point_i386.h"
#include "frame_links.h"
#include "stack_bounds.h"

#include <windows.h>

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

// The routine starts with its stack pointer 4 below a 16-byte boundary,
// where a call would have left its return address.
void continue_in(CONTEXT& context, void (*routine)(), std::uintptr_t top) {
  constexpr DWORD kTrapFlag = 0x100;
  context.Esp = top - 4;
  context.Eip = reinterpret_cast<DWORD>(routine);
  context.EFlags &= ~kTrapFlag;
}

}  // namespace exception_context

CodeSite caller_site(std::uintptr_t outermost) {
  return frame_links::caller_of_caller(__builtin_frame_address(0), outermost,
                                       faults_windows_i386_local::thread_stack());
}

int call_chain(const CodeSite& site, std::uintptr_t outermost, std::uintptr_t* addresses, int limit) {
  return frame_links::call_chain(site, outermost, faults_windows_i386_local::thread_stack(), addresses, limit);
}

void reset_floating_point() { ia32::reset_floating_point(); }

}  // namespace platform
