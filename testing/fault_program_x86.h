// The fault programs that x86-64 and i386 share on Linux: the SSE unit's
// exceptions, raised by the same instructions on both processors.
#pragma once

#include <cstdint>

#include "fault_program.h"

namespace fault_program {
namespace fault_program_x86 {

inline volatile int sse_sink;

// SSE denormal operands, that exception unmasked in MXCSR: alone; after a
// masked x87 underflow whose flag the x87 control word then unmasks (with
// the denormal one); and behind an x87 division by zero. The x87 flag,
// unmasked, waits for the next x87 instruction, which never comes: the
// fault is the SSE unit's, 216. No SSE register is named clobbered, as
// for divide_by_zero_on_sse: the operand faults before any value changes.
const std::uint32_t kSseDenormalUnmasked = 0x1800;
const double kDenormal = 4.9406564584124654e-324;

inline FAULTING void sse_denormal_operand() {
  volatile int framed = 0;
  asm volatile(
      "ldmxcsr %0\n\t"
      "movsd %1, %%xmm0\n\t"
      "addsd %1, %%xmm0"
      : : "m"(kSseDenormalUnmasked), "m"(kDenormal));
  sse_sink = framed;
}

inline FAULTING void sse_denormal_operand_after_unmasking_an_x87_flag() {
  static const std::uint16_t x87_unmasked = 0x0360;
  static const double tiny = 1e-300;
  volatile double product = 0;
  asm volatile(
      "fldl %1\n\t"
      "fmull %1\n\t"
      "fstpl %0\n\t"
      "fldcw %2\n\t"
      "ldmxcsr %3\n\t"
      "movsd %4, %%xmm0\n\t"
      "addsd %4, %%xmm0"
      : "=m"(product) : "m"(tiny), "m"(x87_unmasked), "m"(kSseDenormalUnmasked), "m"(kDenormal) : "memory", "st");
  sse_sink = product == 0;
}

// The SSE unit's own underflow, masked as at the start, leaves its flag
// (and the inexact one) set; the denormal exception is then unmasked,
// every flag kept: the fault is the denormal operand's.
inline FAULTING void sse_denormal_operand_after_a_masked_sse_underflow() {
  static const std::uint32_t start = 0x1900;
  static const double tiny = 1e-300;
  std::uint32_t control = 0;
  asm volatile(
      "ldmxcsr %1\n\t"
      "movsd %2, %%xmm0\n\t"
      "mulsd %2, %%xmm0\n\t"
      "stmxcsr %0\n\t"
      "andl $0xFFFFFEFF, %0\n\t"
      "ldmxcsr %0\n\t"
      "movsd %3, %%xmm0\n\t"
      "addsd %3, %%xmm0"
      : "+m"(control) : "m"(start), "m"(tiny), "m"(kDenormal) : "memory");
  sse_sink = static_cast<int>(control);
}

// An inexact SSE result (1 / 3) with that exception unmasked: the kernel
// reports it, and the checkers convert no inexact result.
inline FAULTING void sse_inexact_result() {
  static const std::uint32_t inexact_unmasked = 0x0900;
  static const double one = 1;
  static const double three = 3;
  volatile int framed = 0;
  asm volatile(
      "ldmxcsr %0\n\t"
      "movsd %1, %%xmm0\n\t"
      "divsd %2, %%xmm0"
      : : "m"(inexact_unmasked), "m"(one), "m"(three));
  sse_sink = framed;
}

inline FAULTING void sse_denormal_operand_behind_an_x87_division() {
  volatile int framed = 0;
  asm volatile(
      "fld1\n\t"
      "fldz\n\t"
      "fdivrp\n\t"
      "ldmxcsr %0\n\t"
      "movsd %1, %%xmm0\n\t"
      "addsd %1, %%xmm0"
      : : "m"(kSseDenormalUnmasked), "m"(kDenormal) : "st");
  sse_sink = framed;
}

}  // namespace fault_program_x86
}  // namespace fault_program
