// The input validator of a problem package, from the checker's own reader
// and limits: a test input it passes is one the checker reads without a
// run-time error (no 106, no 201) and as the task means it.
//   validate [FLAGS...] < INPUT              an input file
//   validate INPUT [FLAGS...] < ANSWER       partitioncheck: the jury's
//                                            answer (.ans) to that input
// 42 valid; 43 invalid, with one line on standard output that says what
// is wrong and where. The checker is told by its layout unit
// (checker_*.cc): partitioncheck's has a sample.
//
// The input: N and M on the first line, N from 1 to 100, M from 0 (to 100
// for partitioncheck); then M lines of two guests from 1 to N, two
// different ones; each line holding its numbers and nothing else but
// blanks and tabs; nothing after the M-th pair's line but a Ctrl-Z. Lines
// end as the checker's lines do (LF, CR LF or CR; the last one may have
// none), and the numbers are the checker's (a sign, $ and % bases, leading
// zeros). groupcheck: no guest in more than 100 pairs, its lists' size.
// The jury's answer: K from 1 to N alone on its line, the N guests' groups
// from 1 to K on the next, nothing after; no pair inside one group, and
// every group holding a guest, since K is the count the checker expects.
#include <cstdint>
#include <string_view>

#include "adapters/frontend.h"
#include "support/arguments.h"
#include "support/checker_steps.h"
#include "support/io_status.h"
#include "support/platform/files.h"
#include "support/termination.h"
#include "support/text_reader.h"

namespace judge {
namespace input_validator_local {
namespace {

using checker::kTaskLimit;

constexpr std::uint16_t kValid = 42;
constexpr std::uint16_t kInvalid = 43;

checker::TextReader reader;
const char* file_name = "";  // in the message: empty for the input alone
checker::Pair pairs[kTaskLimit];
std::int32_t pairs_in = 0;
std::int32_t entries[kTaskLimit + 1];                  // each guest's pairs
std::int32_t group_of[kTaskLimit + 1];
std::int32_t members[kTaskLimit + 1];                  // guests in each group

// The one line of a rejection, built piece by piece.
char line[512];
std::size_t line_size = 0;

void put(std::string_view piece) {
  for (const char c : piece) {
    if (line_size < sizeof line) line[line_size++] = c;
  }
}

void put(std::int64_t value) {
  char digits[20];
  put(checker::decimal(value, digits));
}

// "<file>, line L: " before the rest of a rejection.
void where(std::uint32_t at_line) {
  if (file_name[0] != '\0') {
    put(file_name);
    put(", ");
  }
  put("line ");
  put(static_cast<std::int64_t>(at_line));
  put(": ");
}

[[noreturn]] void reject() {
  put("\n");
  platform::write(platform::standard_output(), line, static_cast<std::int32_t>(line_size));
  checker::halt(kInvalid);
}

// A read that failed: no number (106) is the file's fault; anything else
// (the file cannot be read) is a run-time error of the validator.
void check_read(std::string_view what) {
  const std::uint16_t code = checker::io_status;
  if (code == 0) return;
  checker::io_status = 0;
  if (code != 106) checker::run_error(code);
  where(reader.line());
  put("no number where ");
  put(what);
  put(" is due");
  reject();
}

// The next number of the line, named `what` in a rejection; first, whether
// it is the line's first number.
std::int32_t number(std::string_view what, bool first) {
  if (reader.seek_eol()) {
    check_read(what);
    where(reader.line());
    if (reader.at_eof()) {
      put("the file ends where ");
      put(what);
      put(" is due");
    } else {
      put(first ? "an empty line where " : "the line ends before ");
      put(what);
      put(first ? " is due" : "");
    }
    reject();
  }
  const std::int32_t value = reader.read_int();
  check_read(what);
  return value;
}

// The line's numbers are all read: nothing but blanks and tabs may follow.
void end_of_line(std::string_view after) {
  if (!reader.seek_eol()) {
    check_read("the line's end");
    where(reader.line());
    put("more than ");
    put(after);
    put(" on the line");
    reject();
  }
  reader.skip_line();
  check_read("the line's end");
}

// Nothing after the last line but a Ctrl-Z; `last` names that line.
void end_of_file(std::string_view last) {
  if (!reader.at_eof()) {
    check_read("the file's end");
    where(reader.line());
    put("more after ");
    put(last);
    reject();
  }
}

// value must lie from low to high: "<what> <value>, not <range>", and
// when it passes the checker's tables (limited), the run-time error it
// would give there.
void in_range(std::int32_t value, std::int32_t low, std::int32_t high, std::string_view what,
              std::string_view range, std::uint32_t at_line, bool limited) {
  if (value >= low && value <= high) return;
  where(at_line);
  put(what);
  put(" ");
  put(value);
  put(" is not ");
  put(range);
  if (limited && value > kTaskLimit) put(" (the checker's tables hold 100: run-time error 201)");
  reject();
}

// "from 1 to <name> = <value>", kept for a run's messages.
std::string_view from_one_to(char (&text)[32], std::string_view name, std::int32_t value) {
  std::size_t size = 0;
  char digits[20];
  for (const std::string_view piece :
       {std::string_view("from 1 to "), name, std::string_view(" = "), checker::decimal(value, digits)}) {
    for (const char c : piece) text[size++] = c;
  }
  return std::string_view(text, size);
}

void open(const char* name) {
  reader.open(name, checker::FileRole::input);
  const std::uint16_t code = checker::io_status;
  if (code != 0) {
    checker::io_status = 0;
    checker::run_error(code);
  }
}

// The input file; gives N.
std::int32_t validate_input() {
  const bool partition = kChecker.has_sample();
  const std::int32_t N = number("N", true);
  const std::uint32_t first_line = reader.line();
  const std::int32_t M = number("M", false);
  in_range(N, 1, kTaskLimit, "N", "from 1 to 100", first_line, true);
  if (partition) {
    in_range(M, 0, kTaskLimit, "M", "from 0 to 100", first_line, true);
  } else {
    in_range(M, 0, INT32_MAX, "M", "0 or more", first_line, false);
  }
  end_of_line("N and M");
  char range[32];
  const std::string_view guests = from_one_to(range, "N", N);
  for (std::int32_t i = 1; i <= M; ++i) {
    const std::int32_t a = number("a pair's first guest", true);
    const std::uint32_t at = reader.line();
    const std::int32_t b = number("a pair's second guest", false);
    in_range(a, 1, N, "guest", guests, at, true);
    in_range(b, 1, N, "guest", guests, at, true);
    end_of_line("a pair");
    if (a == b) {
      where(at);
      put("the pair names guest ");
      put(a);
      put(" twice");
      reject();
    }
    for (const std::int32_t guest : {a, b}) {
      if (++entries[guest] > kTaskLimit) {
        where(at);
        put("guest ");
        put(guest);
        put(" is in a 101st pair, past the checker's table of 100 (run-time error 201)");
        reject();
      }
    }
    // Only partitioncheck's answer is checked against the pairs: 100 at most.
    if (pairs_in < kTaskLimit) pairs[pairs_in++] = {a, b, at};
  }
  end_of_file(M > 0 ? "the last pair's line" : "the line of N and M");
  return N;
}

// The jury's answer to the input: a division the checker accepts, whose K
// is the count it then expects.
void validate_answer(std::int32_t N) {
  const std::int32_t K = number("K", true);
  char range[32];
  in_range(K, 1, N, "K", from_one_to(range, "N", N), reader.line(), false);
  end_of_line("K");
  const std::string_view groups = from_one_to(range, "K", K);
  for (std::int32_t g = 1; g <= N; ++g) {
    const std::int32_t group = number("a guest's group", g == 1);
    in_range(group, 1, K, "group", groups, reader.line(), false);
    group_of[g] = group;
    ++members[group];
  }
  end_of_line("the N groups");
  end_of_file("the groups' line");
  for (std::int32_t i = 0; i < pairs_in; ++i) {
    const checker::Pair& pair = pairs[i];
    if (group_of[pair.a] != group_of[pair.b]) continue;
    put(file_name);
    put(": guests ");
    put(pair.a);
    put(" and ");
    put(pair.b);
    put(" (the input's line ");
    put(static_cast<std::int64_t>(pair.line));
    put(") both in group ");
    put(group_of[pair.a]);
    reject();
  }
  for (std::int32_t group = 1; group <= K; ++group) {
    if (members[group] != 0) continue;
    put(file_name);
    put(": group ");
    put(group);
    put(" holds no guest, so K is not the number of groups");
    reject();
  }
}

}  // namespace
}  // namespace input_validator_local
}  // namespace judge

namespace checker {

void reset_program_state() {}

void checker_main() {
  using namespace judge::input_validator_local;
  // partitioncheck's jury's answer when the first argument is a file.
  const bool answer = judge::kChecker.has_sample() && argument_count() >= 1 && argument(1)[0] != '-';
  if (answer) {
    file_name = "the input";
    open(argument(1));
    const std::int32_t N = validate_input();
    reader.close();
    file_name = "the jury's answer";
    open("");
    validate_answer(N);
  } else {
    open("");
    validate_input();
  }
  halt(kValid);
}

}  // namespace checker
