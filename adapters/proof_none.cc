// The proof of a checker that has none: the test-only faulting checker's.
#include "adapters/frontend.h"

void judge::keep_pair(std::int32_t, std::int32_t, std::uint32_t) {}

const checker::english::Restatement* judge::restated(const checker::WrittenLine&) { return nullptr; }

void judge::append_proof(const checker::WrittenLine&) {}
