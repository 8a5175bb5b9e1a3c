// The call chain walked by frame links, for a platform layer whose code
// keeps them (built with frame pointers, each link pointing at the saved
// link of the caller, the return address right above it).
#pragma once

#include <cstdint>

#include "faults.h"

namespace platform::frame_links {

// A build whose code cannot keep frame links defines CHECKER_NO_FRAME_LINKS
// (the single-file sources, under clang++, whose compile line cannot be
// asked for them from the source): no link is followed then, and every
// report holds the error's site alone, with no chain.
#if defined(CHECKER_NO_FRAME_LINKS)
inline constexpr bool kKeepsLinks = false;
#else
inline constexpr bool kKeepsLinks = true;
#endif

struct Frame {
  std::uintptr_t caller_frame;
  std::uintptr_t return_address;
};

// Only links that lie inside the stack in use, each further out than the
// last, are followed, so a damaged chain ends the walk instead of faulting.
inline bool in_stack(std::uintptr_t frame, std::uintptr_t low, std::uintptr_t outermost) {
  return frame >= low && frame <= outermost && frame % alignof(Frame) == 0;
}

// The walk reads frames of routines that have ended; the address
// sanitizer must not take that for a fault.
[[gnu::no_sanitize_address]] inline int call_chain(const CodeSite& site, std::uintptr_t outermost,
                                                   std::uintptr_t* addresses, int limit) {
  if (!kKeepsLinks) return 0;
  int count = 0;
  std::uintptr_t frame = site.frame;
  std::uintptr_t low = site.stack_pointer;
  while (count < limit && in_stack(frame, low, outermost)) {
    const Frame* f = reinterpret_cast<const Frame*>(frame);
    addresses[count++] = f->return_address;
    if (f->caller_frame == outermost) break;  // that was the main routine
    low = frame + sizeof(Frame);
    frame = f->caller_frame;
  }
  return count;
}

// For caller_site: own_frame is the frame of caller_site itself, whose link
// leads to the routine that called it; that routine's link and return
// address are its caller's.
// Code built without frame pointers (a judge's own compile line of the
// single-file sources) leaves any value in the link register: a link that
// does not lead a little further out on the stack is not followed, and the
// site is then the call of caller_site itself, with no chain beyond it.
[[gnu::no_sanitize_address]] inline CodeSite caller_of_caller(const void* own_frame) {
  constexpr std::uintptr_t kReach = 64 * 1024;
  const auto* own = static_cast<const Frame*>(own_frame);
  const auto own_address = reinterpret_cast<std::uintptr_t>(own);
  if (!kKeepsLinks || !in_stack(own->caller_frame, own_address + sizeof(Frame), own_address + kReach)) {
    return {own->return_address, 0, own_address + sizeof(Frame)};
  }
  const auto* called = reinterpret_cast<const Frame*>(own->caller_frame);
  return {called->return_address, called->caller_frame, reinterpret_cast<std::uintptr_t>(called + 1)};
}

}  // namespace platform::frame_links
