// Checker of an ejudge problem (check_cmd), which ejudge calls as
//   checker INPUT OUTPUT [CORRECT] [INFO] [TGZDIR WORKDIR]
// CORRECT only with use_corr = 1, which partitioncheck needs (groupcheck
// does not read it and runs without it too); INFO with use_info = 1, the
// two folders with use_tgz = 1. Those after CORRECT are not read.
// 0 accepted, 4 presentation error (a malformed answer, or an output file
// that cannot be opened), 5 wrong answer, 6 check failed: the jury's
// faults, a wrong invocation, the checker's own failure and an
// interruption by a signal. ejudge appends standard output and standard
// error alike to the checker's log, which it may show the contestant (cut
// to about 128 bytes): so only the contestant's line goes there, on
// standard error, one line; the jury's lines, the proof and the report
// go nowhere (the jury gets them by running the checker again).
#include "adapters/frontend.h"
#include "adapters/platform_judge.h"
#include "support/platform/files.h"
#include "support/platform/process.h"

namespace judge {
namespace ending_ejudge_local {
namespace {

constexpr std::uint32_t kCheckFailed = 6;

void start() { platform::exit_on_interrupts(kCheckFailed); }

// Two to six arguments: INPUT and OUTPUT, then CORRECT, INFO, TGZDIR and
// WORKDIR as far as the problem's settings ask; partitioncheck needs
// CORRECT, so at least three.
bool fits(int count, char**) { return count <= 6 && count >= (kChecker.has_sample() ? 3 : 2); }

Files files(char** argv) { return {argv[1], argv[3] != nullptr ? argv[3] : "", argv[2]}; }

Output error_text;

std::uint32_t end(char**, const Ending& ending) {
  error_text.start(platform::standard_error());
  // One line even when a file name in it holds a line end.
  for (const char byte : ending.contestant) {
    error_text.put(byte == '\n' ? std::string_view(" ") : std::string_view(&byte, 1));
  }
  error_text.put("\n");
  error_text.finish();
  switch (ending.verdict) {
    case Verdict::accepted: return 0;
    case Verdict::rejected: return 5;
    case Verdict::malformed: return 4;
    case Verdict::judge_error: break;
  }
  return kCheckFailed;
}

}  // namespace
}  // namespace ending_ejudge_local

const Convention kConvention = {
    none_removed,
    ending_ejudge_local::fits,
    "INPUT OUTPUT CORRECT [INFO] [TGZDIR WORKDIR]",
    ending_ejudge_local::kCheckFailed,
    ending_ejudge_local::start,
    ending_ejudge_local::files,
    ending_ejudge_local::end};

}  // namespace judge
