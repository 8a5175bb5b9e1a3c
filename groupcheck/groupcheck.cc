// groupcheck INPUT ANSWER
//
// Judges an answer that names one group of guests: no two members may be
// joined by a chain of acquaintance pairs, and the group must hold one
// guest of every such component.
#include <cstdint>

#include "support/arguments.h"
#include "support/checker_steps.h"
#include "support/fixed_table.h"
#include "support/inline.h"
#include "support/termination.h"
#include "support/text_reader.h"

namespace checker {
namespace {

struct GuestEntry {
  std::int32_t acquaintance_count;
  FixedTable<std::int32_t, 100> acquaintances;
  std::int32_t component;  // 0 until labelled
};

std::int32_t N;  // guests
std::int32_t M;  // acquaintance pairs
std::int32_t K;  // members the answer states
std::int32_t C;  // components among guests 1..N
FixedTable<GuestEntry, 100> guests;
FixedTable<std::int32_t, 100> members;
TextReader reader;

INLINE void add_acquaintance(std::int32_t guest, std::int32_t other) {
  GuestEntry& entry = guests[guest];
  entry.acquaintances[entry.acquaintance_count + 1] = other;
  ++entry.acquaintance_count;
}

// The jury's file. A number that does not fit the tables ends the run with
// 201 as soon as it is read, before the answer is looked at: a broken input
// must not pass for a wrong answer.
INLINE void read_input(const char* name) {
  const TaskSize size = read_task_size(reader, name);
  N = size.N;
  M = size.M;
  if (N > guests.kSize) run_error(201);
  for (std::int32_t i = 1; i <= M; ++i) {
    const Pair pair = read_pair(reader);
    add_acquaintance(pair.a, pair.b);
    add_acquaintance(pair.b, pair.a);
  }
  close_file(reader);
}

// K on the first line, the members on the second; each member is checked
// as soon as it is read.
INLINE void read_answer(const char* name) {
  reader.open(name);
  check_io();
  K = read_count_line(reader);
  reject_if(K > members.kSize, "Lubamatu grupi suurus ", K);
  for (std::int32_t i = 1; i <= K; ++i) {
    members[i] = read_list_item(reader);
    reject_if(members[i] < 1 || members[i] > N, "Lubamatu grupiliige ", members[i]);
  }
  finish_answer(reader);
}

// Gives every unlabelled guest reachable from v the label C, depth first
// through each list in its order.
void label_component(std::int32_t v) {
  GuestEntry& entry = guests[v];
  entry.component = C;
  const std::int32_t n = entry.acquaintance_count;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t w = entry.acquaintances[j];
    if (guests[w].component == 0) label_component(w);
  }
}

// Components are numbered in the order their lowest guest is met.
INLINE void label_components() {
  C = 0;
  for (std::int32_t g = 1; g <= N; ++g) {
    if (guests[g].component == 0) {
      ++C;
      label_component(g);
    }
  }
}

// The first conflicting pair in the order (1, 2), (1, 3), ..., (2, 3), ...
INLINE void check_members_pairwise() {
  for (std::int32_t p = 1; p <= K; ++p) {
    for (std::int32_t q = p + 1; q <= K; ++q) {
      if (guests[members[p]].component == guests[members[q]].component) {
        reject_same_group(members[p], members[q]);
      }
    }
  }
}

}  // namespace

void checker_main() {
  if (argument_count() != 2) reject_usage(" sisendfail v\x84ljundfail");
  read_input(argument(1));
  read_answer(argument(2));
  label_components();
  check_members_pairwise();
  write_line_of("Grupp koosk\xE4laline");
  reject_if_count_differs("Grupi suurus ", K, C);
  write_line_of("Korras");
}

}  // namespace checker
