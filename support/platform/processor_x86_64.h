// What x86-64 does the same whatever the system: the floating-point start
// state, and entering a routine on another stack.
#pragma once

#include <cstdint>

namespace platform::x86_64 {

inline void reset_floating_point() {
  // x87 control word: exception masks in bits 0..5 (invalid, denormal,
  // zero divide, overflow, underflow, inexact), bit 6 reserved as 1,
  // precision 11 (64-bit significand) in bits 8..9, rounding 00 (nearest)
  // in bits 10..11.
  static const std::uint16_t x87_control = 0x0372;
  // MXCSR: flags in bits 0..5 cleared, the same masks in bits 7..12,
  // rounding to nearest, no flush to zero.
  static const std::uint32_t sse_control = 0x1900;
  asm volatile("fninit\n\tfldcw %0" : : "m"(x87_control));
  asm volatile("ldmxcsr %0" : : "m"(sse_control));
}

// Enters routine with the stack pointer at stack_pointer - 8, where a
// return address of 0 lies, and no frame link, as a fault's handler
// leaves a routine it continues in.
[[noreturn]] inline void enter(void (*routine)(), std::uintptr_t stack_pointer) {
  asm volatile(
      "mov %0, %%rsp\n\t"
      "xor %%ebp, %%ebp\n\t"
      "pushq $0\n\t"
      "jmp *%1"
      : : "r"(stack_pointer), "r"(routine) : "memory");
  __builtin_unreachable();
}

}  // namespace platform::x86_64
