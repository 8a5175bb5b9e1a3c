// The thread's stack as the system has it: the call-chain walk reads a
// word only inside it, so that no register or link it is handed can make
// it fault, whatever the stack pointer says.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// [low, high), readable throughout; empty (low == high) where the system
// cannot tell, and then nothing is read.
struct StackBounds {
  std::uintptr_t low;
  std::uintptr_t high;

  // Whether [address, address + size) lies wholly inside.
  bool holds(std::uintptr_t address, std::size_t size) const {
    return address >= low && address < high && high - address >= size;
  }
};

// Linux (stack_bounds_linux.cc): the mapping of the main thread's stack,
// the one that holds inside (the start-up's frame), as /proc/self/maps
// lists it. Read when asked, into a fixed buffer: only a report asks.
StackBounds thread_stack(std::uintptr_t inside);

}  // namespace platform
