// Faults and the call chain on Windows x86-64 (MinGW-w64): the x86-64
// registers of an exception context, the system's unwinder, and the
// floating-point start state.
#include "exception_context.h"
#include "faults.h"
#include "processor_x86_64.h"
#include "stack_bounds.h"
#include "stack_switch.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace faults_windows_x86_64_local {
namespace {

// The thread's stack, from its thread information block: NT_TIB's
// StackBase at gs:8 and StackLimit, the lowest committed page, at gs:16.
// Read when a report asks, so a stack that grew since is taken whole.
StackBounds thread_stack() {
  DWORD64 base;
  DWORD64 limit;
  asm("movq %%gs:8, %0\n\tmovq %%gs:16, %1" : "=r"(base), "=r"(limit));
  return {limit, base};
}

// How far above its base the unwinder reads a frame that its unwind
// codes describe: the pushes and the allocation, then the return address,
// or further where a register is saved into the caller's space. Chained
// entries add theirs. 0 for codes not known here.
DWORD64 frame_reach(DWORD64 image, const RUNTIME_FUNCTION* entry) {
  DWORD64 size = 0;
  DWORD64 saved = 0;
  for (int chained = 0; chained < 8; ++chained) {
    const auto* info = reinterpret_cast<const std::uint8_t*>(image + entry->UnwindData);
    const int count = info[2];
    const auto* codes = reinterpret_cast<const std::uint16_t*>(info + 4);
    for (int i = 0; i < count; ++i) {
      const int operation = (codes[i] >> 8) & 0x0F;
      const int operation_info = codes[i] >> 12;
      switch (operation) {
        case 0: size += 8; break;  // push of a register
        case 1:  // a large allocation, in 8-byte units or in bytes
          if (operation_info == 0) {
            size += DWORD64{codes[i + 1]} * 8;
            i += 1;
          } else {
            size += codes[i + 1] | DWORD64{codes[i + 2]} << 16;
            i += 2;
          }
          break;
        case 2: size += DWORD64(operation_info) * 8 + 8; break;  // a small allocation
        case 3: break;  // the frame register set
        case 4: case 8:  // a register saved at a scaled offset
          saved = std::max(saved, DWORD64{codes[i + 1]} * (operation == 4 ? 8 : 16) + 16);
          i += 1;
          break;
        case 5: case 9:  // ... at an offset in bytes
          saved = std::max(saved, (codes[i + 1] | DWORD64{codes[i + 2]} << 16) + 16);
          i += 2;
          break;
        case 10: size += operation_info != 0 ? 48 : 40; break;  // a frame the processor pushed
        default: return 0;
      }
    }
    constexpr std::uint8_t kChained = UNW_FLAG_CHAININFO << 3;
    if ((info[0] & kChained) == 0) return std::max(size + 8, saved);
    entry = reinterpret_cast<const RUNTIME_FUNCTION*>(codes + ((count + 1) & ~1));
  }
  return 0;
}

// The platform's unwinder, one frame at a time: context becomes the
// caller's, its Rip the return address. caller_frame tells that Rip is a
// return address, which may lie just past its routine's last instruction.
// Nothing is unwound that would read outside the thread's stack: false
// then, and when the stack leads nowhere sensible.
bool unwind(CONTEXT* context, bool caller_frame, const StackBounds& stack) {
  const DWORD64 old_rsp = context->Rsp;
  if (old_rsp % 8 != 0 || !stack.holds(old_rsp, 8)) return false;
  DWORD64 image = 0;
  RUNTIME_FUNCTION* entry = ::RtlLookupFunctionEntry(context->Rip - (caller_frame ? 1 : 0), &image, nullptr);
  if (entry == nullptr) {
    // A routine without unwind data uses no stack: the return address is
    // on top.
    context->Rip = *reinterpret_cast<const DWORD64*>(old_rsp);
    context->Rsp = old_rsp + 8;
  } else {
    // The frame is read from the stack pointer, or from the frame register
    // when the routine keeps one: what is read must lie in the stack.
    const auto* info = reinterpret_cast<const std::uint8_t*>(image + entry->UnwindData);
    const bool frame_register = (info[3] & 0x0F) != 0;
    const DWORD64 reach = frame_reach(image, entry);
    if (reach == 0 || !stack.holds(old_rsp, reach)) return false;
    if (frame_register) {
      const DWORD64 frame_base = context->Rbp - DWORD64{info[3]} / 16 * 16;
      if (context->Rbp < old_rsp || frame_base < old_rsp || !stack.holds(frame_base, reach)) return false;
    }
    void* handler_data = nullptr;
    DWORD64 establisher = 0;
    ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, image, context->Rip, entry, context, &handler_data,
                       &establisher, nullptr);
  }
  return context->Rip != 0 && context->Rsp > old_rsp && context->Rsp <= stack.high;
}

CONTEXT context_at(const CodeSite& site) {
  CONTEXT context;
  std::memset(&context, 0, sizeof context);
  context.Rip = site.address;
  context.Rbp = site.frame;
  context.Rsp = site.stack_pointer;
  return context;
}

}  // namespace
}  // namespace faults_windows_x86_64_local

namespace exception_context {

CodeSite interrupted_site(const CONTEXT& context) { return {context.Rip, context.Rbp, context.Rsp, 0, false}; }

std::uint32_t sse_status(const CONTEXT& context) { return context.MxCsr; }

// The routine starts as if called: the stack pointer 8 below a 16-byte
// boundary, with the caller's 32 bytes of home space above the return
// address.
void continue_in(CONTEXT& context, void (*routine)(), std::uintptr_t top) {
  constexpr DWORD kTrapFlag = 0x100;
  context.Rsp = top - 56;
  context.Rip = reinterpret_cast<DWORD64>(routine);
  context.EFlags &= ~kTrapFlag;
}

}  // namespace exception_context

// As continue_in leaves a routine: its stack pointer 8 below a 16-byte
// boundary, where a return address of 0 lies, with the caller's 32 bytes
// of home space above it.
void stack_switch::enter(void (*routine)(), std::uintptr_t top) { x86_64::enter(routine, top - 48); }

namespace faults_windows_x86_64_local {
namespace {

// What continue_from_caller_site took of its own call: its registers, and
// where the site goes.
CONTEXT caller_context;
CodeSite* caller_site = nullptr;
void (*caller_continuation)() = nullptr;

// From continue_from_caller_site to the routine that called it, then to
// its caller.
[[noreturn]] void find_caller_site() {
  CONTEXT context = caller_context;
  const StackBounds stack = thread_stack();
  *caller_site = unwind(&context, true, stack) && unwind(&context, true, stack)
                     ? CodeSite{context.Rip, context.Rbp, context.Rsp, 0, true}
                     : CodeSite{0, 0, 0, 0, true};
  caller_continuation();
  __builtin_unreachable();
}

}  // namespace
}  // namespace faults_windows_x86_64_local

void continue_from_caller_site(std::uintptr_t, CodeSite* site, void (*continuation)()) {
  using namespace faults_windows_x86_64_local;
  // Into a static: a context takes more than a kilobyte.
  ::RtlCaptureContext(&caller_context);
  caller_site = site;
  caller_continuation = continuation;
  stack_switch::enter(find_caller_site, exception_context::continuation_top());
}

int call_chain(const CodeSite& site, std::uintptr_t outermost, std::uintptr_t* addresses, int limit) {
  using namespace faults_windows_x86_64_local;
  const StackBounds stack = thread_stack();
  CONTEXT context = context_at(site);
  bool caller_frame = site.after_call;  // a fault's site is no return address
  int count = 0;
  while (count < limit && unwind(&context, caller_frame, stack)) {
    caller_frame = true;
    addresses[count++] = context.Rip;
    // The routine just left was the main routine when its caller's frame
    // holds the start-up's frame address.
    CONTEXT outer = context;
    if (!unwind(&outer, true, stack)) break;
    if (context.Rsp <= outermost && outermost < outer.Rsp) break;
  }
  return count;
}

void reset_floating_point() { x86_64::reset_floating_point(); }

}  // namespace platform
