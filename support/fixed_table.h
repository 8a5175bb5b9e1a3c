// The checkers' fixed tables.
#pragma once

#include <cstdint>

#include "inline.h"
#include "run_time_codes.h"
#include "termination.h"

namespace checker {

// A table indexed from 1 to Size. An index outside that range ends the run
// with run-time error 201 (subscript out of range) instead of touching
// memory past the table.
template <typename T, std::int32_t Size>
class FixedTable {
 public:
  static constexpr bool contains(std::int32_t index) { return index >= 1 && index <= Size; }

  CHECKER_INLINE T& operator[](std::int32_t index) { return items_[slot(index)]; }
  CHECKER_INLINE const T& operator[](std::int32_t index) const { return items_[slot(index)]; }

 private:
  CHECKER_INLINE static std::int32_t slot(std::int32_t index) {
    // __builtin_expect, not [[unlikely]]: the single-file sources build as
    // C++17 too.
    if (__builtin_expect(!contains(index), 0)) run_error(run_time_code::kRangeExceeded);
    return index - 1;
  }

  T items_[Size];
};

}  // namespace checker
