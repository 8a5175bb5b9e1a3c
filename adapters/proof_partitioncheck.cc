// partitioncheck's proof of a rejection, for the jury: read from the
// tables the run left, once the verdict is known, with the place in the
// answer (its line, and which entry) of each rejection that has one:
//   an acquaintance pair inside one group: the pair's line in the input,
//     the group and the two entries; a pair that names one guest twice,
//     or two guests above N, rejects every answer: the test's fault;
//   a group outside 1 to K, a group line that ends early: where;
//   a wrong number of groups: the count the answer states, the jury's
//     answer's, and the groups that hold guests.
#include <cstdint>

#include "adapters/frontend.h"
#include "partitioncheck/tables.h"
#include "support/checker_steps.h"
#include "support/messages.h"
#include "support/translations.h"

namespace judge {
namespace proof_partitioncheck_local {
namespace {

using checker::kTaskLimit;

// The input's pairs with their lines, as they are read: the checker reads
// at most 100 (more is 201 before the first).
checker::Pair pairs[kTaskLimit];
std::int32_t pairs_kept = 0;

// The rejected pair, once found, for proof_pairs().
ProofPairs rejected_pair;

// The group line: the one after the count's.
std::uint32_t group_line() { return answer_count_line() + 1; }

// Groups are from 1 up, stored once they pass: the first guest who has
// none is the one refused, or not reached.
std::int32_t first_without_group(const checker::PartitionGroups& group_of) {
  std::int32_t g = 1;
  while (g <= kTaskLimit && group_of[g] != 0) ++g;
  return g;
}

void append_test_fault_start() { append_jury("proof: the test's fault, beside the task's verdict: "); }

// The rejected pair is the first in the input's order with these guests:
// an earlier one with the same guests would have been rejected first.
void explain_pair(std::int32_t a, std::int32_t b) {
  const checker::PartitionGroups& group_of = checker::partitioncheck_state.group_of;
  for (std::int32_t i = 0; i < pairs_kept; ++i) {
    const checker::Pair& pair = pairs[i];
    if (pair.a != a || pair.b != b) continue;
    rejected_pair.pairs[rejected_pair.count++] = pair;
    if (a == b) {
      append_test_fault_start();
      append_jury("input line ");
      append_jury_number(pair.line);
      append_jury(" pairs guest ");
      append_jury_number(a);
      append_jury(" with itself, which no answer can pass\n");
    } else if (group_of[a] == 0) {
      append_test_fault_start();
      append_jury("input line ");
      append_jury_number(pair.line);
      append_jury(" pairs guests ");
      append_jury_number(a);
      append_jury(" and ");
      append_jury_number(b);
      InputStart input;
      if (read_input_start(input)) {
        append_jury(", both above N = ");
        append_jury_number(input.N);
      } else {
        append_jury(", both above N");
      }
      append_jury(", which no answer can pass\n");
    } else {
      append_jury("proof: the acquaintance pair ");
      append_jury_number(a);
      append_jury(" ");
      append_jury_number(b);
      append_jury(" on input line ");
      append_jury_number(pair.line);
      append_jury(" lies in group ");
      append_jury_number(group_of[a]);
      append_jury(": entries ");
      append_jury_number(a);
      append_jury(" and ");
      append_jury_number(b);
      append_jury(" on line ");
      append_jury_number(group_line());
      append_jury(" of the answer\n");
    }
    return;
  }
}

// The guest at the first entry without a group was refused.
void explain_bad_group(std::int32_t value) {
  append_jury("proof: entry ");
  const std::int32_t g = first_without_group(checker::partitioncheck_state.group_of);
  append_jury_number(g);
  append_jury(" on line ");
  append_jury_number(group_line());
  append_jury(" of the answer, the group of guest ");
  append_jury_number(g);
  append_jury(", is ");
  append_jury_number(value);
  append_jury(", outside 1 to K, the count on line ");
  append_jury_number(answer_count_line());
  append_jury("\n");
}

void explain_early_end() {
  const std::int32_t g = first_without_group(checker::partitioncheck_state.group_of);
  append_jury("proof: line ");
  append_jury_number(group_line());
  append_jury(" of the answer ends before entry ");
  append_jury_number(g);
  append_jury(", the group of guest ");
  append_jury_number(g);
  append_jury("\n");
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
  append_jury("proof: the count on line ");
  append_jury_number(answer_count_line());
  append_jury(" of the answer states ");
  append_jury_count(K, "group", "groups");
  append_jury(", the jury's answer ");
  append_jury_number(S);
  if (count == 0) {
    append_jury("; no guest is in a group\n");
    return;
  }
  append_jury("; the guests are in ");
  append_jury_count(count, "group:", "groups:");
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

const ProofPairs& proof_pairs() { return proof_partitioncheck_local::rejected_pair; }

const checker::english::Restatement* restated(const checker::WrittenLine& rejection) {
  const bool one_guest =
      rejection.pieces == checker::message::kSameGroup.pieces && rejection.values[0] == rejection.values[1];
  return one_guest ? &checker::english::kPairOfOneGuest : nullptr;
}

void append_proof(const checker::WrittenLine& rejection) {
  using namespace proof_partitioncheck_local;
  namespace message = checker::message;
  const std::int32_t first = rejection.values[0];
  if (rejection.pieces == message::kSameGroup.pieces) {
    explain_pair(first, rejection.values[1]);
  } else if (rejection.pieces == message::kGroupCount.pieces) {
    explain_count(first, rejection.values[1]);
  } else if (rejection.pieces == message::kBadGroup.pieces) {
    explain_bad_group(first);
  } else if (rejection.pieces == message::kEarlyLineEnd.pieces) {
    explain_early_end();
  }
}

}  // namespace judge
