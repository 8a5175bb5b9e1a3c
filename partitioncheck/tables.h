// partitioncheck's tables, which the judge front-ends read once the run
// has ended, to explain a rejection to the jury.
#pragma once

#include <cstdint>

#include "support/checker_steps.h"
#include "support/fixed_table.h"

namespace checker {

using PartitionPairs = FixedTable<Pair, kTaskLimit>;  // in the input's order
// Guests N + 1 to 100 keep group 0, which the pair check compares too.
using PartitionGroups = FixedTable<std::int32_t, kTaskLimit>;

// The tables as the run left them.
const PartitionPairs& held_pairs();
const PartitionGroups& held_groups();

}  // namespace checker
