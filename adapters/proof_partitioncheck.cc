// partitioncheck's proof of a rejection, for the jury: read from the
// tables the run left, once the verdict is known.
//   an acquaintance pair inside one group: the pair's line in the input
//     and the group's number;
//   a wrong number of groups: the count the answer states, the jury's
//     answer's, and the groups that hold guests.
#include <cstdint>

#include "adapters/frontend.h"
#include "partitioncheck/tables.h"
#include "support/checker_steps.h"
#include "support/messages.h"

namespace judge {
namespace proof_partitioncheck_local {
namespace {

using checker::kTaskLimit;

// The input's pairs with their lines, as they are read: the checker reads
// at most 100 (more is 201 before the first).
checker::Pair pairs[kTaskLimit];
std::int32_t pairs_kept = 0;

// The rejected pair is the first in the input's order with these guests:
// an earlier one with the same guests would have been rejected first.
void explain_pair(std::int32_t a, std::int32_t b) {
  const checker::PartitionGroups& group_of = checker::partitioncheck_state.group_of;
  for (std::int32_t i = 0; i < pairs_kept; ++i) {
    const checker::Pair& pair = pairs[i];
    if (pair.a != a || pair.b != b) continue;
    append_jury("proof: the pair ");
    append_jury_number(a);
    append_jury(" ");
    append_jury_number(b);
    append_jury(" on line ");
    append_jury_number(pair.line);
    if (a == b) {
      append_jury(" of the input names one guest twice\n");
    } else if (group_of[a] == 0) {
      append_jury(" of the input names two guests above N, to whom the answer gives no group\n");
    } else {
      append_jury(" of the input lies in group ");
      append_jury_number(group_of[a]);
      append_jury("\n");
    }
    return;
  }
}

// Every group number the answer gives a guest, in increasing order.
void explain_count(std::int32_t K, std::int32_t S) {
  const checker::PartitionGroups& group_of = checker::partitioncheck_state.group_of;
  std::int32_t groups[kTaskLimit];
  std::int32_t count = 0;
  // From the lowest up: each round takes the least number above the last.
  for (std::int64_t last = 0;;) {
    std::int64_t least = INT64_MAX;
    for (std::int32_t g = 1; g <= kTaskLimit; ++g) {
      if (group_of[g] > last && group_of[g] < least) least = group_of[g];
    }
    if (least == INT64_MAX || count == kTaskLimit) break;
    groups[count++] = static_cast<std::int32_t>(least);
    last = least;
  }
  append_jury("proof: the answer states ");
  append_jury_number(K);
  append_jury(" groups, the jury's answer ");
  append_jury_number(S);
  if (count == 0) {
    append_jury("; no guest is in a group\n");
    return;
  }
  append_jury("; the guests are in ");
  append_jury_number(count);
  append_jury(count == 1 ? " group:" : " groups:");
  for (std::int32_t i = 0; i < count; ++i) {
    append_jury(" ");
    append_jury_number(groups[i]);
  }
  append_jury("\n");
}

}  // namespace
}  // namespace proof_partitioncheck_local

void keep_pair(std::int32_t a, std::int32_t b, std::uint32_t line) {
  using namespace proof_partitioncheck_local;
  if (pairs_kept < kTaskLimit) pairs[pairs_kept++] = {a, b, line};
}

void append_proof(const checker::WrittenLine& rejection) {
  using namespace proof_partitioncheck_local;
  if (rejection.pieces == checker::message::kSameGroup.pieces) {
    explain_pair(rejection.values[0], rejection.values[1]);
  } else if (rejection.pieces == checker::message::kGroupCount.pieces) {
    explain_count(rejection.values[0], rejection.values[1]);
  }
}

}  // namespace judge
