// The input validator of a problem package, from the checker's own limits:
// a test input it passes is one the checker reads without a run-time error
// (no 106, no 201) and as the task means it (validation.h says what that
// is).
//   validate [ARGUMENTS...] < INPUT
// Every argument is ignored: problemtools passes a test group's
// input_validator_flags, which this task's inputs need none of.
// 42 valid; 43 invalid, with one line on standard output that says what is
// wrong and where. The checker is told by its layout unit (checker_*.cc).
#include "adapters/validation.h"
#include "support/termination.h"

namespace checker {

void checker_main() {
  judge::validation::input("", "");
  halt(judge::validation::kValid);
}

}  // namespace checker
