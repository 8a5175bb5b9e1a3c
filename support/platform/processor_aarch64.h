// What 64-bit ARM does the same whatever the system: the floating-point
// start state, and entering a routine on another stack.
#pragma once

#include <cstdint>

namespace platform::aarch64 {

// FPCR: the trap enables of invalid operation (bit 8), division by zero
// (9) and overflow (10); underflow (11), inexact (12) and denormal input
// (15) do not trap. Rounding to nearest (bits 22..23 zero), no flush to
// zero (24), no default NaN (25). A core without floating-point traps
// keeps the enables at zero: its operations go on with the IEEE results.
constexpr std::uint64_t kFloatingPointControl = 0x700;

inline void reset_floating_point() {
  // The cumulative exception flags cleared too.
  asm volatile("msr fpsr, xzr\n\tmsr fpcr, %0" : : "r"(kFloatingPointControl) : "memory");
}

// Enters routine with the stack pointer at stack_pointer, no frame link
// and no return address, as a fault's handler leaves a routine it
// continues in.
[[noreturn]] inline void enter(void (*routine)(), std::uintptr_t stack_pointer) {
  asm volatile(
      "mov sp, %0\n\t"
      "mov x29, xzr\n\t"
      "mov x30, xzr\n\t"
      "br %1"
      : : "r"(stack_pointer), "r"(routine) : "memory");
  __builtin_unreachable();
}

}  // namespace platform::aarch64
