// The checkers' fixed tables.
#pragma once

#include <cstdint>

#include "inline.h"
#include "termination.h"

namespace checker {

// A table indexed from 1 to Size. An index outside that range ends the run
// with run-time error 201 (subscript out of range) instead of touching
// memory past the table.
template <typename T, std::int32_t Size>
class FixedTable {
 public:
  static constexpr std::int32_t kSize = Size;

  static constexpr bool contains(std::int32_t index) { return index >= 1 && index <= Size; }

  // Inlined, so that a 201 is placed in the step that indexed.
  INLINE T& operator[](std::int32_t index) {
    if (!contains(index)) [[unlikely]]
      run_error(201);
    return items_[index - 1];
  }

 private:
  T items_[Size];
};

}  // namespace checker
