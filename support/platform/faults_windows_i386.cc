// Faults and the call chain on 32-bit Windows (MinGW-w64): the i386
// registers of an exception context, the call chain by frame links (ebp,
// with the return address above it), and the floating-point start state.
#include "exception_context.h"
#include "faults.h"
#include "floating_point_i386.h"
#include "frame_links.h"

#include <windows.h>

namespace platform {
namespace exception_context {

CodeSite interrupted_site(const CONTEXT& context) { return {context.Eip, context.Ebp, context.Esp}; }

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
  return frame_links::caller_of_caller(__builtin_frame_address(0), outermost);
}

int call_chain(const CodeSite& site, std::uintptr_t outermost, std::uintptr_t* addresses, int limit) {
  return frame_links::call_chain(site, outermost, addresses, limit);
}

void reset_floating_point() { ia32::reset_floating_point(); }

}  // namespace platform
