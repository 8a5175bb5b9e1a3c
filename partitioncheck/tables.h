// partitioncheck's tables: the run's state, which the judge front-ends'
// proof (adapters/proof_partitioncheck.cc) reads once the run has ended,
// to explain a rejection to the jury, and the fuzz harness sets back
// between runs.
#pragma once

#include <cstdint>

#include "support/checker_steps.h"
#include "support/fixed_table.h"
#include "support/text_reader.h"

namespace checker {

// The two guests of an input pair: its line is a proof's alone.
struct PartitionPair {
  std::int32_t a;
  std::int32_t b;
};
using PartitionPairs = FixedTable<PartitionPair, kTaskLimit>;  // in the input's order
// Guests N + 1 to 100 keep group 0, which the pair check compares too.
using PartitionGroups = FixedTable<std::int32_t, kTaskLimit>;

// Everything the run keeps beyond its counts. Static: zero at the start,
// and no frame holds a table.
struct PartitionState {
  PartitionPairs pairs;
  PartitionGroups group_of;
  TextReader reader;
};
extern PartitionState partitioncheck_state;

}  // namespace checker
