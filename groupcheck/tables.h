// groupcheck's tables: the run's state, which the judge front-ends' proof
// (adapters/proof_groupcheck.cc) reads once the run has ended, to explain
// a rejection to the jury, and the fuzz harness sets back between runs.
#pragma once

#include <cstdint>

#include "support/checker_steps.h"
#include "support/fixed_table.h"
#include "support/text_reader.h"

namespace checker {

// Every guest number, count and label the tables hold lies from 0 to 100,
// checked before it is stored: a byte each.
using GroupSmall = std::uint8_t;

// The counts and labels apart from the lists: the lists are written before
// they are read, and the counts and labels share a page with the reader,
// whose buffer the first read writes. No page is then mapped once for a
// read and again for the write that follows it. The lists by the entry's
// position first (acquaintances[j][g], guest g's j-th): a run whose lists
// are short writes only their first rows, a page, however the guests lie.
struct GroupGuests {
  FixedTable<GroupSmall, kTaskLimit> acquaintance_count;
  FixedTable<GroupSmall, kTaskLimit> component;  // 0 until labelled
  FixedTable<FixedTable<GroupSmall, kTaskLimit>, kTaskLimit> acquaintances;
};
using GroupMembers = FixedTable<GroupSmall, kTaskLimit>;  // in the answer's order

// Everything the run keeps beyond its counts. Static: zero at the start,
// and no frame holds a table.
struct GroupState {
  TextReader reader;
  GroupMembers members;
  GroupGuests guests;
};
extern GroupState groupcheck_state;

}  // namespace checker
