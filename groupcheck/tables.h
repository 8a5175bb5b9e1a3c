// groupcheck's tables, which the judge front-ends read once the run has
// ended, to explain a rejection to the jury.
#pragma once

#include <cstdint>

#include "support/checker_steps.h"
#include "support/fixed_table.h"

namespace checker {

// Every guest number, count and label the tables hold lies from 0 to 100,
// checked before it is stored: a byte each.
using GroupSmall = std::uint8_t;

// The counts and labels apart from the lists: the lists are written before
// they are read, and the counts and labels share a page with the reader,
// whose buffer the first read writes. No page is then mapped once for a
// read and again for the write that follows it.
struct GroupGuests {
  FixedTable<GroupSmall, kTaskLimit> acquaintance_count;
  FixedTable<GroupSmall, kTaskLimit> component;  // 0 until labelled
  FixedTable<FixedTable<GroupSmall, kTaskLimit>, kTaskLimit> acquaintances;
  // The input line of the pair behind each list entry, by the entry's
  // position first: a run whose lists are short writes only the first few
  // rows, a page or two, however the guests lie.
  FixedTable<FixedTable<std::uint32_t, kTaskLimit>, kTaskLimit> pair_line;
};
using GroupMembers = FixedTable<GroupSmall, kTaskLimit>;  // in the answer's order

// The tables as the run left them.
const GroupGuests& held_guests();
const GroupMembers& held_members();

}  // namespace checker
