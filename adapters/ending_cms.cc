// Checker of a CMS task, uploaded as "checker":
//   ./checker input.txt correct_output.txt user_output.txt [batch|outputonly]
// (the fourth argument is BatchAndOutput's: which kind of submission it is,
// judged the same either way).
// Standard output's first line is the score, 1.0 or 0.0; standard error's
// first line, the only one the contestant sees, is the deciding line. A
// fault of the jury's exits 1, so that the evaluation fails instead of
// scoring.
#include "adapters/frontend.h"

#include <cstring>

#include "adapters/platform_judge.h"
#include "support/platform/files.h"
#include "support/platform/process.h"

namespace judge {
namespace ending_cms_local {
namespace {

constexpr std::uint32_t kJudgeError = 1;

void start() {}

bool fits(int count, char** argv) {
  return count == 3 ||
         (count == 4 && (std::strcmp(argv[4], "batch") == 0 || std::strcmp(argv[4], "outputonly") == 0));
}

Files files(char** argv) { return {argv[1], argv[2], argv[3]}; }

std::uint32_t end(char**, const Ending& ending) {
  const platform::Handle error = platform::standard_error();
  if (ending.verdict == Verdict::judge_error) {
    // The whole story, for the administrators; its first line decides.
    write_out(error, ending.lines);
    return kJudgeError;
  }
  write_out(error, ending.contestant);
  write_out(error, "\n");
  const bool accepted = ending.verdict == Verdict::accepted;
  if (!write_out(platform::standard_output(), accepted ? "1.0\n" : "0.0\n")) return kJudgeError;
  return 0;
}

}  // namespace
}  // namespace ending_cms_local

const Convention kConvention = {
    ending_cms_local::fits,
    "input.txt correct_output.txt user_output.txt [batch|outputonly]",
    ending_cms_local::kJudgeError,
    ending_cms_local::start,
    ending_cms_local::files,
    ending_cms_local::end};

}  // namespace judge
