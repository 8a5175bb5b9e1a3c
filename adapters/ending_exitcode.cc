// Checker with the exit-code verdicts (testlib's order):
//   checker INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [ARGUMENTS...]
// 0 accepted, 1 wrong answer, 2 presentation error (a malformed answer),
// 3 judge failure: the jury's faults, a wrong invocation, and an
// interruption by a signal. The checker's lines go to standard error.
#include "adapters/frontend.h"
#include "support/platform/files.h"
#include "support/platform/process.h"
#include "adapters/platform_judge.h"

namespace judge {
namespace {

constexpr std::uint32_t kJudgeFailure = 3;

void start() { platform::exit_on_interrupts(kJudgeFailure); }

Files files(char** argv) { return {argv[1], argv[3], argv[2]}; }

std::uint32_t end(char**, const Ending& ending) {
  write_out(platform::standard_error(), ending.lines);
  switch (ending.verdict) {
    case Verdict::accepted: return 0;
    case Verdict::rejected: return 1;
    case Verdict::malformed: return 2;
    case Verdict::judge_error: break;
  }
  return kJudgeFailure;
}

}  // namespace

const Convention kConvention = {3, -1, "INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [ARGUMENTS...]",
                                kJudgeFailure, start, files, end};

}  // namespace judge
