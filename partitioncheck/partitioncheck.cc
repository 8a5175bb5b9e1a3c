// partitioncheck INPUT SAMPLE ANSWER
//
// Judges an answer that puts every guest into a numbered group: no
// acquaintance pair may lie inside one group, and the number of groups the
// answer announces must equal the sample answer's.
#include <cstdint>

#include "partitioncheck/layout.h"
#include "partitioncheck/tables.h"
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
PartitionState partitioncheck_state;

namespace partitioncheck_local {
namespace {

using Pairs = PartitionPairs;
using Groups = PartitionGroups;

constexpr PartitionState& state = partitioncheck_state;

constexpr const FileLayout& kLayout = kPartitioncheckLayout;

// The jury's file, into the pair list; gives N and M. Sizes or guest
// numbers that do not fit the tables end the run with 201 as soon as they
// are read, before the answer is looked at: a broken input must not pass
// for a wrong answer.
CHECKER_INLINE TaskSize read_input(TextReader& reader, Pairs& pairs) {
  open_file(reader, kLayout, FileRole::input);
  const TaskSize size = read_task_size(reader);
  if (size.N > kTaskLimit || size.M > kTaskLimit) run_error(run_time_code::kRangeExceeded);
  for (std::int32_t i = 1; i <= size.M; ++i) {
    const Pair pair = read_pair(reader);
    pairs[i] = {pair.a, pair.b};
    if (!Groups::contains(pairs[i].a) || !Groups::contains(pairs[i].b)) run_error(run_time_code::kRangeExceeded);
  }
  close_file(reader);
  return size;
}

// K on the first line, then the group of each guest 1..N on the second,
// each from 1 to K; gives K.
CHECKER_INLINE std::int32_t read_answer(TextReader& reader, std::int32_t N, Groups& group_of) {
  open_file(reader, kLayout, FileRole::answer);
  const std::int32_t K = read_count_line(reader);
  read_number_line(reader, N, group_of, K, message::kBadGroup);
  finish_answer(reader);
  return K;
}

// The first of the M pairs, in the input's order, whose guests share a
// group.
CHECKER_INLINE void check_pairs(const Pairs& pairs, std::int32_t M, const Groups& group_of) {
  for (std::int32_t i = 1; i <= M; ++i) {
    const PartitionPair pair = pairs[i];
    if (group_of[pair.a] == group_of[pair.b]) reject_same_group(pair.a, pair.b);
  }
}

// Only the sample's first number is read: S, the expected number of groups.
CHECKER_INLINE std::int32_t read_sample(TextReader& reader) {
  open_file(reader, kLayout, FileRole::sample);
  const std::int32_t S = read_first_number(reader);
  close_file(reader);
  return S;
}

}  // namespace
}  // namespace partitioncheck_local

void checker_main() {
  using namespace partitioncheck_local;
  if (argument_count() != kLayout.arguments) reject_usage(message::kPartitioncheckUsage);
  const auto [N, M] = read_input(state.reader, state.pairs);
  const std::int32_t K = read_answer(state.reader, N, state.group_of);
  check_pairs(state.pairs, M, state.group_of);
  write_line_of(message::kGroupsConsistent);
  // The sample only now: a rejected answer never opens it, and the judge
  // adapters take a run-time error after the line above for the sample's.
  const std::int32_t S = read_sample(state.reader);
  reject_if_count_differs(message::kGroupCount, K, S);
  write_line_of(message::kAccepted);
}

}  // namespace checker
