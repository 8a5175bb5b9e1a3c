// The jury's picture of a check (groupcheck-explain, partitioncheck-explain):
// what the checker's tables and the proof of its verdict say, guest by guest
// and pair by pair, for ending_explain.cc to draw. One unit per checker
// (picture_*.cc) fills it from that checker's tables once the run has ended.
#pragma once

#include <cstdint>

#include "adapters/frontend.h"
#include "support/checker_steps.h"

namespace judge {
namespace explain {

constexpr std::int32_t kGuests = checker::kTaskLimit;

struct Picture {
  // The input's N, or -1 when it could not be read again (standard input).
  std::int32_t N;
  // By guest number 1..100 (0 unused).
  bool drawn[kGuests + 1];     // guests 1..N and every guest a pair names
  bool member[kGuests + 1];    // groupcheck: named by the answer
  bool proof_guest[kGuests + 1];
  // groupcheck: in a component that no member lies in.
  bool memberless[kGuests + 1];
  // partitioncheck: the guest's group, 0 for none.
  std::int32_t group[kGuests + 1];
  // Each distinct pair by its lower guest first: how often the input gives
  // it, and for a pair of the proof its line in the input (else 0).
  std::uint16_t pair_count[kGuests + 1][kGuests + 1];
  std::uint32_t proof_line[kGuests + 1][kGuests + 1];
  // partitioncheck: groups are drawn, with a legend.
  bool grouped;
  // partitioncheck's wrong count: stated, expected and used; used -1 for
  // none (a stated count may be any number).
  std::int32_t stated;
  std::int32_t expected;
  std::int32_t used;
};

// Filled by the checker's unit: everything but N, which is given. The
// rejection is the checker's last line; the proof's pairs, proof_pairs().
void fill_picture(Picture& picture, const Ending& ending);

// For the units: a pair of the input, counted once more.
void add_pair(Picture& picture, std::int32_t a, std::int32_t b);
// A pair of the proof, with its line.
void mark_proof_pair(Picture& picture, std::int32_t a, std::int32_t b, std::uint32_t line);

}  // namespace explain
}  // namespace judge
