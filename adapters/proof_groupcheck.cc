// groupcheck's proof of a rejection, for the jury: read from the tables
// the run left, once the verdict is known, with the place in the answer
// (its line, and which member) of each rejection that has one:
//   two members in one component: their places, and a shortest chain of
//     acquaintance pairs from the one to the other, each pair with its
//     line in the input (a guest above N on it is the test's fault);
//   a member named twice: both places;
//   a member outside 1 to N, a count above the task's bound, a members'
//     line that ends early: where;
//   a count other than the number of components: the components without
//     a member, each by its lowest guest.
// A negative N is the test's fault, said beside the verdict.
#include <cstdint>

#include "adapters/frontend.h"
#include "groupcheck/tables.h"
#include "support/checker_steps.h"
#include "support/messages.h"
#include "support/translations.h"

namespace judge {
namespace proof_groupcheck_local {
namespace {

using checker::GroupGuests;
using checker::GroupMembers;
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

// The chain as written, for proof_pairs().
ProofPairs chain_pairs;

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

// The members' line: the one after the count's.
std::uint32_t members_line() { return answer_count_line() + 1; }

// Members are guests from 1 up, stored once they pass: the first position
// that holds none is the member refused, or not reached; all before it
// were read.
std::int32_t first_unstored(const GroupMembers& members) {
  std::int32_t p = 1;
  while (p <= kTaskLimit && members[p] != 0) ++p;
  return p;
}

void append_test_fault_start() { append_jury("proof: the test's fault, beside the task's verdict: "); }

// A negative N is no task's: the test's fault.
void explain_negative_n(const InputStart& input) {
  if (input.N >= 0) return;
  append_test_fault_start();
  append_jury("input line ");
  append_jury_number(input.line_of_N);
  append_jury(" gives N = ");
  append_jury_number(input.N);
  append_jury("\n");
}

// a and b are the members the checker compared first, in its order.
void explain_same_component(std::int32_t a, std::int32_t b) {
  const GroupGuests& guests = checker::groupcheck_state.guests;
  const GroupMembers& members = checker::groupcheck_state.members;
  const std::int32_t K = first_unstored(members) - 1;
  std::int32_t first = 0;
  std::int32_t second = 0;
  for (std::int32_t p = 1; p <= K && first == 0; ++p) {
    for (std::int32_t q = p + 1; q <= K; ++q) {
      if (guests.component[members[p]] == guests.component[members[q]]) {
        first = p;
        second = q;
        break;
      }
    }
  }
  if (first == 0 || members[first] != a || members[second] != b) return;
  append_jury("proof: members ");
  append_jury_number(first);
  append_jury(" and ");
  append_jury_number(second);
  append_jury(" on line ");
  append_jury_number(members_line());
  if (a == b) {
    append_jury(" of the answer both name guest ");
    append_jury_number(a);
    append_jury("\n");
    return;
  }
  if (!reach(guests, a, b)) return;
  // The chain from b back to a, then written from a.
  std::int32_t length = 0;
  for (std::int32_t v = b; v != a; v = walk.came_from[v]) walk.chain[length++] = static_cast<GroupSmall>(v);
  append_jury(" of the answer, guests ");
  append_jury_number(a);
  append_jury(" and ");
  append_jury_number(b);
  append_jury(length == 1 ? ", are joined by the acquaintance pair " : ", are joined by the acquaintance pairs ");
  for (std::int32_t i = length - 1; i >= 0; --i) {
    const std::int32_t v = walk.chain[i];
    chain_pairs.pairs[chain_pairs.count++] = {walk.came_from[v], v, walk.by_line[v]};
    append_jury_number(walk.came_from[v]);
    append_jury(" ");
    append_jury_number(v);
    append_jury(" (input line ");
    append_jury_number(walk.by_line[v]);
    append_jury(i != 0 ? "), " : ")\n");
  }
  // The members are from 1 to N: a guest above N joins them only through
  // a pair the task has no room for.
  InputStart input;
  if (!read_input_start(input)) return;
  for (std::int32_t i = length - 1; i >= 1; --i) {
    const std::int32_t v = walk.chain[i];
    if (v <= input.N) continue;
    append_test_fault_start();
    append_jury("input line ");
    append_jury_number(walk.by_line[v]);
    append_jury(" names guest ");
    append_jury_number(v);
    append_jury(", above N = ");
    append_jury_number(input.N);
    append_jury("\n");
    return;
  }
}

// The member at the first position without one was refused.
void explain_bad_member(std::int32_t value) {
  append_jury("proof: member ");
  append_jury_number(first_unstored(checker::groupcheck_state.members));
  append_jury(" on line ");
  append_jury_number(members_line());
  append_jury(" of the answer is ");
  append_jury_number(value);
  InputStart input;
  if (!read_input_start(input)) {
    append_jury(", outside 1 to N\n");
    return;
  }
  if (input.N < 1) {
    append_jury(", but N = ");
    append_jury_number(input.N);
    append_jury(" leaves no guest to name\n");
  } else {
    append_jury(", outside 1 to N = ");
    append_jury_number(input.N);
    append_jury("\n");
  }
  explain_negative_n(input);
}

void explain_early_end() {
  append_jury("proof: line ");
  append_jury_number(members_line());
  append_jury(" of the answer ends before member ");
  append_jury_number(first_unstored(checker::groupcheck_state.members));
  append_jury("\n");
}

void explain_bad_size(std::int32_t K) {
  append_jury("proof: the count on line ");
  append_jury_number(answer_count_line());
  append_jury(" of the answer is ");
  append_jury_number(K);
  append_jury(", above ");
  append_jury_number(kTaskLimit);
  append_jury(", the most guests a test has\n");
}

// K members, C components: the components no member lies in, each by its
// lowest guest, in the order of those guests.
void explain_missing_components(std::int32_t K, std::int32_t C) {
  const GroupGuests& guests = checker::groupcheck_state.guests;
  const GroupMembers& members = checker::groupcheck_state.members;
  bool covered[kTaskLimit + 1] = {};  // by component label
  for (std::int32_t p = 1; p <= K && p <= kTaskLimit; ++p) covered[guests.component[members[p]]] = true;
  GroupSmall lowest[kTaskLimit];
  std::int32_t missing = 0;
  for (std::int32_t g = 1; g <= kTaskLimit && missing < kTaskLimit; ++g) {
    const std::int32_t label = guests.component[g];
    if (label == 0 || label > C || covered[label]) continue;
    covered[label] = true;
    lowest[missing++] = static_cast<GroupSmall>(g);
  }
  append_jury("proof: the count on line ");
  append_jury_number(answer_count_line());
  append_jury(" of the answer is ");
  append_jury_number(K);
  append_jury(K < 0 ? ", below 0, and " : ", and ");
  InputStart input;
  const bool known = read_input_start(input);
  if (C == 0 && known) {
    append_jury("N = ");
    append_jury_number(input.N);
    append_jury(" gives no guest and no component\n");
    explain_negative_n(input);
    return;
  }
  append_jury("the guests fall into ");
  append_jury_count(C, "component", "components");
  if (missing != 0) {
    append_jury(K < 0 ? ", each shown by its lowest guest:" : "; ");
    if (K >= 0) {
      append_jury_number(missing);
      append_jury(missing == 1 ? " has no member, shown by its lowest guest:" :
                                 " have no member, each shown by its lowest guest:");
    }
    for (std::int32_t i = 0; i < missing; ++i) {
      append_jury(" ");
      append_jury_number(lowest[i]);
    }
  }
  append_jury("\n");
  if (known) explain_negative_n(input);
}

}  // namespace
}  // namespace proof_groupcheck_local

void keep_pair(std::int32_t a, std::int32_t b, std::uint32_t line) {
  using namespace proof_groupcheck_local;
  if (a < 1 || a > kTaskLimit || b < 1 || b > kTaskLimit) return;
  keep_entry(a, line);
  keep_entry(b, line);
}

const ProofPairs& proof_pairs() { return proof_groupcheck_local::chain_pairs; }

const checker::english::Restatement* restated(const checker::WrittenLine& rejection) {
  const bool twice =
      rejection.pieces == checker::message::kSameGroup.pieces && rejection.values[0] == rejection.values[1];
  return twice ? &checker::english::kMemberTwice : nullptr;
}

void append_proof(const checker::WrittenLine& rejection) {
  using namespace proof_groupcheck_local;
  namespace message = checker::message;
  const std::int32_t first = rejection.values[0];
  if (rejection.pieces == message::kSameGroup.pieces) {
    explain_same_component(first, rejection.values[1]);
  } else if (rejection.pieces == message::kGroupSize.pieces) {
    explain_missing_components(first, rejection.values[1]);
  } else if (rejection.pieces == message::kBadMember.pieces) {
    explain_bad_member(first);
  } else if (rejection.pieces == message::kEarlyLineEnd.pieces) {
    explain_early_end();
  } else if (rejection.pieces == message::kBadGroupSize.pieces) {
    explain_bad_size(first);
  }
}

}  // namespace judge
