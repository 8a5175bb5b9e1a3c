// groupcheck INPUT ANSWER
#pragma once

#include "support/file_layout.h"

namespace checker {

inline constexpr FileLayout kGroupcheckLayout{"groupcheck", 2, 1, 2, 0};

}  // namespace checker
