// partitioncheck INPUT SAMPLE ANSWER
//
// Judges an answer that puts every guest into a numbered group: no
// acquaintance pair may lie inside one group, and the number of groups the
// answer announces must equal the sample answer's.
#include <cstdint>

#include "support/arguments.h"
#include "support/checker_steps.h"
#include "support/fixed_table.h"
#include "support/inline.h"
#include "support/termination.h"
#include "support/text_reader.h"

namespace checker {
namespace {

std::int32_t N;  // guests
std::int32_t M;  // acquaintance pairs
std::int32_t K;  // groups the answer announces
std::int32_t S;  // groups the sample answer has
FixedTable<Pair, 100> pairs;
// Guests N + 1 to 100 keep group 0, which the pair check compares too.
FixedTable<std::int32_t, 100> group_of;
TextReader reader;

// The jury's file. Sizes or guest numbers that do not fit the tables end
// the run with 201 as soon as they are read, before the answer is looked
// at: a broken input must not pass for a wrong answer.
INLINE void read_input(const char* name) {
  const TaskSize size = read_task_size(reader, name);
  N = size.N;
  M = size.M;
  if (N > group_of.kSize || M > pairs.kSize) run_error(201);
  for (std::int32_t i = 1; i <= M; ++i) {
    pairs[i] = read_pair(reader);
    if (!group_of.contains(pairs[i].a) || !group_of.contains(pairs[i].b)) run_error(201);
  }
  close_file(reader);
}

// K on the first line, then the group of each guest 1..N on the second;
// each is checked as soon as it is read.
INLINE void read_answer(const char* name) {
  reader.open(name);
  check_io();
  K = read_count_line(reader);
  for (std::int32_t g = 1; g <= N; ++g) {
    group_of[g] = read_list_item(reader);
    reject_if(group_of[g] < 1 || group_of[g] > K, "Lubamatu grupp ", group_of[g]);
  }
  finish_answer(reader);
}

// The first pair, in the input's order, whose guests share a group.
INLINE void check_pairs() {
  for (std::int32_t i = 1; i <= M; ++i) {
    const Pair pair = pairs[i];
    if (group_of[pair.a] == group_of[pair.b]) reject_same_group(pair.a, pair.b);
  }
}

// Only the sample's first number is read: the expected number of groups.
INLINE void read_sample(const char* name) {
  reader.open(name);
  check_io();
  S = reader.read_int();
  reader.skip_line();
  check_io();
  close_file(reader);
}

}  // namespace

void checker_main() {
  if (argument_count() != 3) reject_usage(" sisendfail n\x84idisfail v\x84ljundfail");
  read_input(argument(1));
  read_answer(argument(3));
  check_pairs();
  write_line_of("Grupid koosk\xE4lalised");
  read_sample(argument(2));
  reject_if_count_differs("Gruppide arv ", K, S);
  write_line_of("Korras");
}

}  // namespace checker
