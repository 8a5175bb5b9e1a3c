// partitioncheck INPUT SAMPLE ANSWER
#pragma once

#include "support/file_layout.h"

namespace checker {

inline constexpr FileLayout kPartitioncheckLayout{"partitioncheck", 3, 1, 3, 2};

}  // namespace checker
