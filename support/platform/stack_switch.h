// Entering a routine on another stack by a jump, as the return from a
// fault's handler does through the context it changed: for a run that ends
// from where it is, on a stack with room. Each processor's faults file
// defines it.
#pragma once

#include <cstdint>

namespace platform::stack_switch {

// Enters routine as a call would, with no caller to go back to (no return
// address, no frame link), on the stack whose 16-byte aligned top is top.
[[noreturn]] void enter(void (*routine)(), std::uintptr_t top);

}  // namespace platform::stack_switch
