// groupcheck's proof of a rejection, for the jury: read from the tables
// the run left, once the verdict is known.
//   two members in one component: a shortest chain of acquaintance pairs
//     from the one to the other, each pair with its line in the input;
//   a group smaller than the number of components: the lowest guest of
//     each component without a member.
#include <cstdint>

#include "adapters/frontend.h"
#include "groupcheck/tables.h"
#include "support/checker_steps.h"
#include "support/messages.h"

namespace judge {
namespace proof_groupcheck_local {
namespace {

using checker::GroupGuests;
using checker::GroupSmall;
using checker::kTaskLimit;

// The input line of the pair behind each entry of the checker's lists, by
// the entry's position first (a run whose lists are short writes only the
// first few rows, a page or two, however the guests lie), and how many
// entries each guest's list holds so far. Kept as the pairs are read, in
// the checker's order; a pair the checker refuses (201) ends the run.
struct PairLines {
  GroupSmall entries[kTaskLimit + 1];
  std::uint32_t line[kTaskLimit + 1][kTaskLimit + 1];
};
PairLines pair_lines;

void keep_entry(std::int32_t guest, std::uint32_t line) {
  if (pair_lines.entries[guest] == kTaskLimit) return;
  const std::int32_t entry = ++pair_lines.entries[guest];
  pair_lines.line[entry][guest] = line;
}

// The walk's state, by guest number 1..100 (0 unused).
struct Walk {
  GroupSmall queue[kTaskLimit];
  GroupSmall came_from[kTaskLimit + 1];  // 0: not reached
  std::uint32_t by_line[kTaskLimit + 1];  // the pair that reached it
  GroupSmall chain[kTaskLimit + 1];
};
Walk walk;

// Breadth first from `from`, through each list in its order, until `to`
// is reached: the chain so found is a shortest one.
bool reach(const GroupGuests& guests, std::int32_t from, std::int32_t to) {
  std::int32_t head = 0;
  std::int32_t tail = 0;
  walk.queue[tail++] = static_cast<GroupSmall>(from);
  walk.came_from[from] = static_cast<GroupSmall>(from);
  while (head < tail) {
    const std::int32_t v = walk.queue[head++];
    if (v == to) return true;
    const std::int32_t n = guests.acquaintance_count[v];
    for (std::int32_t j = 1; j <= n; ++j) {
      const std::int32_t w = guests.acquaintances[j][v];
      if (walk.came_from[w] != 0) continue;
      walk.came_from[w] = static_cast<GroupSmall>(v);
      walk.by_line[w] = pair_lines.line[j][v];
      walk.queue[tail++] = static_cast<GroupSmall>(w);
    }
  }
  return false;
}

void explain_same_component(std::int32_t a, std::int32_t b) {
  if (a == b) {
    append_jury("proof: the group names guest ");
    append_jury_number(a);
    append_jury(" twice\n");
    return;
  }
  const GroupGuests& guests = checker::groupcheck_state.guests;
  if (!reach(guests, a, b)) return;
  // The chain from b back to a, then written from a.
  std::int32_t length = 0;
  for (std::int32_t v = b; v != a; v = walk.came_from[v]) walk.chain[length++] = static_cast<GroupSmall>(v);
  append_jury("proof: guests ");
  append_jury_number(a);
  append_jury(" and ");
  append_jury_number(b);
  append_jury(" are joined by the acquaintance pairs ");
  for (std::int32_t i = length - 1; i >= 0; --i) {
    const std::int32_t v = walk.chain[i];
    append_jury_number(walk.came_from[v]);
    append_jury(" ");
    append_jury_number(v);
    append_jury(" (line ");
    append_jury_number(walk.by_line[v]);
    append_jury(i != 0 ? "), " : ")\n");
  }
}

// K members, C components: the components no member lies in, each by its
// lowest guest, in the order of those guests.
void explain_missing_components(std::int32_t K, std::int32_t C) {
  const GroupGuests& guests = checker::groupcheck_state.guests;
  const checker::GroupMembers& members = checker::groupcheck_state.members;
  bool covered[kTaskLimit + 1] = {};  // by component label
  for (std::int32_t p = 1; p <= K && p <= kTaskLimit; ++p) covered[guests.component[members[p]]] = true;
  std::int32_t shown = 0;
  for (std::int32_t g = 1; g <= kTaskLimit && shown < kTaskLimit; ++g) {
    const std::int32_t label = guests.component[g];
    if (label == 0 || label > C || covered[label]) continue;
    covered[label] = true;
    append_jury(shown == 0 ? "proof: the components without a member, each by its lowest guest:" : "");
    append_jury(" ");
    append_jury_number(g);
    ++shown;
  }
  if (shown != 0) append_jury("\n");
}

}  // namespace
}  // namespace proof_groupcheck_local

void keep_pair(std::int32_t a, std::int32_t b, std::uint32_t line) {
  using namespace proof_groupcheck_local;
  if (a < 1 || a > kTaskLimit || b < 1 || b > kTaskLimit) return;
  keep_entry(a, line);
  keep_entry(b, line);
}

void append_proof(const checker::WrittenLine& rejection) {
  using namespace proof_groupcheck_local;
  if (rejection.pieces == checker::message::kSameGroup.pieces) {
    explain_same_component(rejection.values[0], rejection.values[1]);
  } else if (rejection.pieces == checker::message::kGroupSize.pieces) {
    explain_missing_components(rejection.values[0], rejection.values[1]);
  }
}

}  // namespace judge
