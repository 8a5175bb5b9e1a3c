// groupcheck INPUT ANSWER
//
// Judges an answer that names one group of guests: no two members may be
// joined by a chain of acquaintance pairs, and the group must hold one
// guest of every such component.
#include <cstdint>

#include "groupcheck/layout.h"
#include "groupcheck/tables.h"
#include "support/arguments.h"
#include "support/checker_steps.h"
#include "support/fixed_table.h"
#include "support/inline.h"
#include "support/messages.h"
#include "support/run_time_codes.h"
#include "support/termination.h"
#include "support/text_reader.h"

namespace checker {

// The run's tables (tables.h).
GroupState groupcheck_state;

namespace groupcheck_local {
namespace {

using Small = GroupSmall;
using Guests = GroupGuests;
using Members = GroupMembers;

constexpr GroupState& state = groupcheck_state;

constexpr const FileLayout& kLayout = kGroupcheckLayout;

// guest is checked by the table (201 outside 1..100) before anything is
// stored; other, stored first, is checked the same way by the call for the
// pair's other half right after, so that no value out of range is ever
// read. The count never exceeds 100: a 101st entry ends the run with 201.
CHECKER_INLINE void add_acquaintance(Guests& guests, std::int32_t guest, std::int32_t other) {
  const std::int32_t count = guests.acquaintance_count[guest];
  guests.acquaintances[count + 1][guest] = static_cast<Small>(other);
  guests.acquaintance_count[guest] = static_cast<Small>(count + 1);
}

// The jury's file, into the guest table; gives N. A number that does not
// fit the tables ends the run with 201 as soon as it is read, before the
// answer is looked at: a broken input must not pass for a wrong answer.
CHECKER_INLINE std::int32_t read_input(TextReader& reader, Guests& guests) {
  open_file(reader, kLayout, FileRole::input);
  const TaskSize size = read_task_size(reader);
  if (size.N > kTaskLimit) run_error(run_time_code::kRangeExceeded);
  for (std::int32_t i = 1; i <= size.M; ++i) {
    const Pair pair = read_pair(reader);
    add_acquaintance(guests, pair.a, pair.b);
    add_acquaintance(guests, pair.b, pair.a);
  }
  close_file(reader);
  return size.N;
}

// K on the first line, then the K members on the second, each a guest
// from 1 to N; gives K.
CHECKER_INLINE std::int32_t read_answer(TextReader& reader, std::int32_t N, Members& members) {
  open_file(reader, kLayout, FileRole::answer);
  const std::int32_t K = read_count_line(reader);
  reject_if(K > kTaskLimit, message::kBadGroupSize, K);
  read_number_line(reader, K, members, N, message::kBadMember);
  finish_answer(reader);
  return K;
}

// Labels the components among guests 1..N, numbered in the order their
// lowest guest is met; gives C, how many there are. Each component is gone
// through from its lowest guest, every guest labelled as it is first met
// and its list gone through later. Once all of guests 1..N are labelled,
// what is left of the lists names labelled guests only, unless a guest
// above N has acquaintances: the labelling stops there.
CHECKER_INLINE std::int32_t label_components(Guests& guests, std::int32_t N) {
  bool above_n = false;
  for (std::int32_t g = N < 1 ? 1 : N + 1; g <= kTaskLimit; ++g) above_n |= guests.acquaintance_count[g] != 0;
  std::int32_t unlabelled = above_n ? -1 : N;  // never 0 when the lists must all be gone through
  std::int32_t C = 0;
  for (std::int32_t g = 1; g <= N; ++g) {
    if (guests.component[g] != 0) continue;
    ++C;
    guests.component[g] = static_cast<Small>(C);
    if (--unlabelled == 0) return C;
    Small waiting[kTaskLimit];  // labelled, their lists still to go through
    waiting[0] = static_cast<Small>(g);
    for (std::int32_t count = 1; count > 0;) {
      const std::int32_t v = waiting[--count];
      const std::int32_t n = guests.acquaintance_count[v];
      for (std::int32_t j = 1; j <= n; ++j) {
        const std::int32_t w = guests.acquaintances[j][v];
        if (guests.component[w] != 0) continue;
        guests.component[w] = static_cast<Small>(C);
        if (--unlabelled == 0) return C;
        waiting[count++] = static_cast<Small>(w);
      }
    }
  }
  return C;
}

// The first conflicting pair in the order (1, 2), (1, 3), ..., (2, 3), ...
// Each member's label is looked up once (K is at most 100 here).
CHECKER_INLINE void check_members_pairwise(const Guests& guests, const Members& members, std::int32_t K) {
  Small label[kTaskLimit];  // of member p at p - 1
  for (std::int32_t p = 1; p <= K; ++p) label[p - 1] = guests.component[members[p]];
  for (std::int32_t p = 1; p <= K; ++p) {
    for (std::int32_t q = p + 1; q <= K; ++q) {
      if (label[p - 1] == label[q - 1]) reject_same_group(members[p], members[q]);
    }
  }
}

}  // namespace
}  // namespace groupcheck_local

void checker_main() {
  using namespace groupcheck_local;
  if (argument_count() != kLayout.arguments) reject_usage(message::kGroupcheckUsage);
  const std::int32_t N = read_input(state.reader, state.guests);
  const std::int32_t K = read_answer(state.reader, N, state.members);
  const std::int32_t C = label_components(state.guests, N);
  check_members_pairwise(state.guests, state.members, K);
  write_line_of(message::kGroupConsistent);
  reject_if_count_differs(message::kGroupSize, K, C);
  write_line_of(message::kAccepted);
}

}  // namespace checker
