// The proof of a checker that has none: the test-only faulting checker's.
#include "adapters/frontend.h"

void judge::keep_pair(std::int32_t, std::int32_t, std::uint32_t) {}

namespace judge {
namespace proof_none_local {
namespace {
const ProofPairs none = {};
}  // namespace
}  // namespace proof_none_local
}  // namespace judge

const judge::ProofPairs& judge::proof_pairs() { return proof_none_local::none; }

const checker::english::Restatement* judge::restated(const checker::WrittenLine&) { return nullptr; }

void judge::append_proof(const checker::WrittenLine&) {}
