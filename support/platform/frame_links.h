// The call chain walked by frame links: each link points at the saved link
// of the caller, the return address right above it. Code built without
// frame pointers keeps no such chain, so no link is read before it is
// known to lie in the thread's stack: a walk that meets anything else
// ends early instead of faulting.
#pragma once

#include <cstdint>

#include "faults.h"
#include "stack_bounds.h"

namespace platform::frame_links {

// A build whose code keeps no frame links defines CHECKER_NO_FRAME_LINKS
// (-DCHECKER_FRAME_POINTERS=OFF, and the single-file sources under clang++,
// whose compile line cannot be asked for them from the source): no link is
// followed then, and the chain comes from the unwind tables
// (unwind_tables.h) where the system has them.
#if defined(CHECKER_NO_FRAME_LINKS)
inline constexpr bool kKeepsLinks = false;
#else
inline constexpr bool kKeepsLinks = true;
#endif

struct Frame {
  std::uintptr_t caller_frame;
  std::uintptr_t return_address;
};

// A frame the walk may read: wholly in the thread's stack, at or above
// low (the end of the last frame read, or the stack pointer), below the
// start-up's frame at outermost, whose own return leads out of the
// program, and aligned. Whatever register or word the walk takes for a
// link, a frame it reads lies in the stack, and each lies further out
// than the last, so the walk ends.
inline bool may_read(std::uintptr_t frame, std::uintptr_t low, std::uintptr_t outermost, const StackBounds& stack) {
  return frame >= low && frame < outermost && frame % alignof(Frame) == 0 && stack.holds(frame, sizeof(Frame));
}

// The walk reads frames of routines that have ended; the address
// sanitizer must not take that for a fault.
[[gnu::no_sanitize_address]] inline int call_chain(const CodeSite& site, std::uintptr_t outermost,
                                                   const StackBounds& stack, std::uintptr_t* addresses,
                                                   int limit) {
  if (!kKeepsLinks) return 0;
  int count = 0;
  std::uintptr_t frame = site.frame;
  std::uintptr_t low = site.stack_pointer;
  while (count < limit && may_read(frame, low, outermost, stack)) {
    const Frame* f = reinterpret_cast<const Frame*>(frame);
    addresses[count++] = f->return_address;
    if (f->caller_frame == outermost) break;  // that was the main routine
    low = frame + sizeof(Frame);
    frame = f->caller_frame;
  }
  return count;
}

// For continue_from_caller_site: own_frame is its own frame, which the
// compiler keeps whatever the build's flags since it asks for it. Its link
// leads to the frame of the routine that called it, whose link and return
// address are that routine's caller's. When that link cannot be followed,
// the site is the one position known, the return into the routine that
// called it, with no chain above it.
[[gnu::no_sanitize_address]] inline CodeSite caller_of_caller(const void* own_frame, std::uintptr_t outermost,
                                                              const StackBounds& stack) {
  const auto* own = static_cast<const Frame*>(own_frame);
  const std::uintptr_t above_own = reinterpret_cast<std::uintptr_t>(own + 1);
  if (!kKeepsLinks || !may_read(own->caller_frame, above_own, outermost, stack)) {
    return {own->return_address, 0, above_own, 0, true};
  }
  const auto* called = reinterpret_cast<const Frame*>(own->caller_frame);
  return {called->return_address, called->caller_frame, reinterpret_cast<std::uintptr_t>(called + 1), 0, true};
}

}  // namespace platform::frame_links
