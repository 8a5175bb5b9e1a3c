// The floating-point start state on 64-bit ARM, the same whatever the
// system.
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

}  // namespace platform::aarch64
