// Output validator of a problem package (Kattis problemtools, DOMjudge):
//   run INPUT JUDGE_ANSWER FEEDBACK_DIR [FLAGS...] < CONTESTANT_OUTPUT
// 42 accepted, 43 rejected (a malformed answer too), 1 for the jury's
// faults. The checker's lines and the proof of a rejection go to
// FEEDBACK_DIR/judgemessage.txt, the deciding line with its English to
// teammessage.txt.
#include "adapters/frontend.h"
#include "support/platform/files.h"
#include "support/platform/process.h"
#include "adapters/platform_judge.h"

namespace judge {
namespace ending_validator_local {
namespace {

constexpr std::uint32_t kAccepted = 42;
constexpr std::uint32_t kRejected = 43;
constexpr std::uint32_t kJudgeError = 1;

void start() {}

bool fits(int count, char**) { return count >= 3; }

// The contestant's output is standard input, which an empty name reads.
Files files(char** argv) { return {argv[1], argv[2], ""}; }

// Writes one feedback file; when it cannot, says so on standard error.
bool write_feedback(const char* directory, const char* name, std::string_view text,
                    std::string_view end = "") {
  const platform::Handle handle = platform::create_in_directory(directory, name);
  bool written = false;
  if (handle != platform::kInvalidHandle) {
    written = write_out(handle, text) && write_out(handle, end);
    platform::close(handle);
  }
  if (!written) {
    const platform::Handle error = platform::standard_error();
    write_out(error, "judge error: cannot write ");
    write_out(error, name);
    write_out(error, " in the feedback directory\n");
  }
  return written;
}

std::uint32_t end(char** argv, const Ending& ending) {
  const char* feedback = argv[3];
  if (!write_feedback(feedback, "judgemessage.txt", ending.jury_lines)) return kJudgeError;
  if (ending.verdict == Verdict::judge_error) {
    write_out(platform::standard_error(), ending.deciding);
    write_out(platform::standard_error(), "\n");
    return kJudgeError;
  }
  if (!write_feedback(feedback, "teammessage.txt", ending.contestant, "\n")) return kJudgeError;
  return ending.verdict == Verdict::accepted ? kAccepted : kRejected;
}

}  // namespace
}  // namespace ending_validator_local

const Convention kConvention = {
    none_removed,
    ending_validator_local::fits,
    "INPUT JUDGE_ANSWER FEEDBACK_DIR [FLAGS...] < CONTESTANT_OUTPUT",
    ending_validator_local::kJudgeError,
    ending_validator_local::start,
    ending_validator_local::files,
    ending_validator_local::end};

}  // namespace judge
