// groupcheck's picture for the jury (explain.h): the members, the chain of
// the proof between two members of one component, and the components
// without a member, from the tables the run left.
#include <cstdint>

#include "adapters/explain.h"
#include "groupcheck/tables.h"
#include "support/checker_steps.h"
#include "support/messages.h"

namespace judge {
namespace explain {

void fill_picture(Picture& picture, const Ending& ending) {
  const checker::GroupGuests& guests = checker::groupcheck_state.guests;
  const checker::GroupMembers& members = checker::groupcheck_state.members;
  for (std::int32_t v = 1; v <= kGuests; ++v) {
    const std::int32_t count = guests.acquaintance_count[v];
    std::int32_t self = 0;
    for (std::int32_t j = 1; j <= count && j <= kGuests; ++j) {
      const std::int32_t w = guests.acquaintances[j][v];
      // A pair (v, v) stands twice in v's list.
      if (w == v && ++self % 2 == 0) add_pair(picture, v, v);
      if (w > v) add_pair(picture, v, w);
    }
  }
  // Stored only once in range: the members read so far lead the list.
  for (std::int32_t p = 1; p <= kGuests && members[p] != 0; ++p) {
    picture.member[members[p]] = true;
    picture.drawn[members[p]] = true;
  }
  const checker::WrittenLine& last = checker_line();
  if (ending.verdict != Verdict::rejected) return;
  if (last.pieces == checker::message::kSameGroup.pieces) {
    for (const std::int32_t guest : last.values) {
      if (guest >= 1 && guest <= kGuests) picture.proof_guest[guest] = true;
    }
    const ProofPairs& chain = proof_pairs();
    for (std::int32_t i = 0; i < chain.count; ++i) {
      mark_proof_pair(picture, chain.pairs[i].a, chain.pairs[i].b, chain.pairs[i].line);
    }
  } else if (last.pieces == checker::message::kGroupSize.pieces) {
    // The components 1..C without a member.
    const std::int32_t C = last.values[1];
    bool covered[kGuests + 1] = {};
    for (std::int32_t g = 1; g <= kGuests; ++g) {
      if (picture.member[g]) covered[guests.component[g]] = true;
    }
    for (std::int32_t g = 1; g <= kGuests; ++g) {
      const std::int32_t label = guests.component[g];
      if (label != 0 && label <= C && !covered[label]) picture.memberless[g] = true;
    }
  }
}

}  // namespace explain
}  // namespace judge
