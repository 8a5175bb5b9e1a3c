// partitioncheck's answer validator: the jury's answer (.ans) to a test's
// input, which the checker takes as the sample it compares with.
//   validate [FLAGS...] INPUT [ARGUMENTS...] < ANSWER
// INPUT is the first argument that does not begin with '-'; every other
// argument is ignored (a feedback folder, flags). 42 valid; 43 when the
// input or the answer is invalid, with one line on standard output that
// names the file, the line, the column and the token (validation.h says
// what each must hold); 1 when no input is named.
#include "adapters/validation.h"
#include "support/arguments.h"
#include "support/platform/files.h"
#include "support/termination.h"

namespace checker {

void checker_main() {
  const char* input = nullptr;
  for (std::int32_t i = 1; i <= argument_count() && input == nullptr; ++i) {
    if (argument(i)[0] != '-' && argument(i)[0] != '\0') input = argument(i);
  }
  if (input == nullptr) {
    constexpr char kUsage[] = "usage: validate [FLAGS...] INPUT [ARGUMENTS...] < ANSWER\n";
    platform::write(platform::standard_output(), kUsage, sizeof kUsage - 1);
    halt(1);
  }
  judge::validation::answer(judge::validation::input(input, "the input, "));
  halt(judge::validation::kValid);
}

}  // namespace checker
