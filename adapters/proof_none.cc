// The proof of a checker that has none: the test-only faulting checker's.
#include "adapters/frontend.h"

void judge::append_proof(const checker::WrittenLine&) {}
