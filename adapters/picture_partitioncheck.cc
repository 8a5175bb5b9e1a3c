// partitioncheck's picture for the jury (explain.h): each guest's group,
// the pair inside one group with its line, and for a wrong number of
// groups the stated, expected and used counts, from the tables the run
// left.
#include <cstdint>

#include "adapters/explain.h"
#include "partitioncheck/tables.h"
#include "support/checker_steps.h"
#include "support/messages.h"

namespace judge {
namespace explain {

void fill_picture(Picture& picture, const Ending& ending) {
  const checker::PartitionPairs& pairs = checker::partitioncheck_state.pairs;
  const checker::PartitionGroups& group_of = checker::partitioncheck_state.group_of;
  // Every guest of a stored pair lies in 1..100: the pairs read lead the list.
  for (std::int32_t i = 1; i <= kGuests && pairs[i].a != 0; ++i) add_pair(picture, pairs[i].a, pairs[i].b);
  picture.grouped = true;
  for (std::int32_t g = 1; g <= kGuests; ++g) picture.group[g] = group_of[g];
  const checker::WrittenLine& last = checker_line();
  if (ending.verdict != Verdict::rejected) return;
  if (last.pieces == checker::message::kSameGroup.pieces) {
    const std::int32_t a = last.values[0];
    const std::int32_t b = last.values[1];
    // The first pair of the input with these guests is the one rejected.
    for (std::int32_t i = 1; i <= kGuests && pairs[i].a != 0; ++i) {
      if (pairs[i].a != a || pairs[i].b != b) continue;
      picture.proof_guest[a] = true;
      picture.proof_guest[b] = true;
      const ProofPairs& named = proof_pairs();
      mark_proof_pair(picture, a, b, named.count != 0 ? named.pairs[0].line : 0);
      break;
    }
  } else if (last.pieces == checker::message::kGroupCount.pieces) {
    picture.stated = last.values[0];
    picture.expected = last.values[1];
    // The distinct group numbers the guests have, each counted at its
    // first guest.
    picture.used = 0;
    for (std::int32_t g = 1; g <= kGuests; ++g) {
      bool earlier = group_of[g] == 0;
      for (std::int32_t h = 1; h < g && !earlier; ++h) earlier = group_of[h] == group_of[g];
      if (!earlier) ++picture.used;
    }
  }
}

}  // namespace explain
}  // namespace judge
