// Checker of a CMS task, uploaded as "checker":
//   ./checker input.txt correct_output.txt user_output.txt [batch|outputonly]
// (the fourth argument is BatchAndOutput's: which kind of submission it is,
// judged the same either way).
// Standard output's first line is the score, 1.0 or 0.0; standard error's
// first line, the only one the contestant sees, is the deciding line with
// its English, and each line after it is one of the jury's lines after "ADMIN_MESSAGE: ",
// which CMS shows the administrators (and warns of any other line), all
// joined into one line with blanks: so each line that is not empty ends
// with a full stop, and the joined text reads as sentences. A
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
constexpr std::string_view kAdministrators = "ADMIN_MESSAGE: ";

Output error_text;

void start() {}

bool fits(int count, char** argv) {
  return count == 3 ||
         (count == 4 && (std::strcmp(argv[4], "batch") == 0 || std::strcmp(argv[4], "outputonly") == 0));
}

Files files(char** argv) { return {argv[1], argv[2], argv[3]}; }

std::uint32_t end(char**, const Ending& ending) {
  error_text.start(platform::standard_error());
  // The contestant's line, one line even when a file name in it holds a
  // line end.
  for (const char byte : ending.contestant) {
    error_text.put(byte == '\n' ? std::string_view(" ") : std::string_view(&byte, 1));
  }
  error_text.put("\n");
  for (std::string_view rest = ending.jury_lines; !rest.empty();) {
    const std::size_t end_of_line = rest.find('\n');
    const std::size_t length = end_of_line == std::string_view::npos ? rest.size() : end_of_line;
    const std::string_view line = rest.substr(0, length);
    error_text.put(kAdministrators);
    error_text.put(line);
    error_text.put(line.empty() || line.back() == '.' ? "\n" : ".\n");
    rest.remove_prefix(length == rest.size() ? length : length + 1);
  }
  error_text.finish();
  if (ending.verdict == Verdict::judge_error) return kJudgeError;
  const bool accepted = ending.verdict == Verdict::accepted;
  if (!write_out(platform::standard_output(), accepted ? "1.0\n" : "0.0\n")) return kJudgeError;
  return 0;
}

}  // namespace
}  // namespace ending_cms_local

const Convention kConvention = {
    none_removed,
    ending_cms_local::fits,
    "input.txt correct_output.txt user_output.txt [batch|outputonly]",
    ending_cms_local::kJudgeError,
    ending_cms_local::start,
    ending_cms_local::files,
    ending_cms_local::end};

}  // namespace judge
