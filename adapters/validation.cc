#include "adapters/validation.h"

#include <cstdint>
#include <string_view>

#include "adapters/frontend.h"
#include "support/checker_steps.h"
#include "support/file_layout.h"
#include "support/platform/files.h"
#include "support/run_seam.h"
#include "support/stdout_writer.h"
#include "support/termination.h"

namespace judge {
namespace validation_local {
namespace {

using checker::kTaskLimit;

// The checker's reader cuts a token after this many bytes.
constexpr std::int32_t kReaderToken = 255;
constexpr std::uint8_t kCtrlZ = 26;

// --- The file, a byte at a time, with the line and column of each --------

platform::Handle handle = platform::kInvalidHandle;
checker::FileRole role = checker::FileRole::input;
std::uint8_t block[256];
std::int32_t position = 0;
std::int32_t block_end = 0;
bool data_ended = false;
std::uint32_t line = 1;    // of the next byte
std::uint32_t column = 1;  // its byte in that line, from 1
bool after_cr = false;

void open(const char* name, checker::FileRole file_role) {
  role = file_role;
  position = block_end = 0;
  data_ended = false;
  line = column = 1;
  after_cr = false;
  if (name[0] == '\0') {
    handle = platform::standard_input();
    return;
  }
  const platform::OpenResult opened = run_seam::open(name, role);
  if (opened.error != 0) checker::run_error(opened.error);
  handle = opened.handle;
}

void close() {
  if (!platform::is_standard_handle(handle)) platform::close(handle);
  handle = platform::kInvalidHandle;
}

// The next byte, or -1 at the end of the data. A read that fails is the
// validator's run-time error: the file is not there to be judged.
int peek() {
  if (position < block_end) return block[position];
  if (data_ended) return -1;
  const platform::ReadResult got = run_seam::read(role, handle, block, sizeof block);
  if (got.error != 0) checker::run_error(got.error);
  position = 0;
  block_end = got.count;
  if (block_end == 0) {
    data_ended = true;
    return -1;
  }
  return block[0];
}

// Passes the byte peek gave. CR, LF and CR LF each end one line.
void advance() {
  const std::uint8_t b = block[position++];
  if (b == '\r' || (b == '\n' && !after_cr)) ++line;
  if (b == '\r' || b == '\n') {
    column = 1;
  } else {
    ++column;
  }
  after_cr = b == '\r';
}

bool is_separator(int b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }

// --- Tokens ---------------------------------------------------------------

// What stands at a place of the file: the bytes up to a separator, or one
// line end (CR LF whole), or nothing at the end of the data.
struct Token {
  std::uint32_t line;
  std::uint32_t column;
  std::int32_t length;  // every byte, however many
  std::uint8_t bytes[kReaderToken + 1];
};

Token token;
Token gap;  // the blanks and tabs before it

// One byte more of t; past its buffer only counted.
void keep(Token& t, int b) {
  if (t.length < static_cast<std::int32_t>(sizeof t.bytes)) t.bytes[t.length] = static_cast<std::uint8_t>(b);
  ++t.length;
}

// Reads the blanks and tabs at the position into `gap`, the token after
// them into `token`.
void next_token() {
  gap.line = line;
  gap.column = column;
  gap.length = 0;
  while (peek() == ' ' || peek() == '\t') {
    keep(gap, peek());
    advance();
  }
  token.line = line;
  token.column = column;
  token.length = 0;
  int b = peek();
  if (b == '\n' || b == '\r') {
    keep(token, b);
    advance();
    if (b == '\r' && peek() == '\n') {
      keep(token, '\n');
      advance();
    }
    return;
  }
  for (; b >= 0 && !is_separator(b); b = peek()) {
    keep(token, b);
    advance();
  }
}

bool is_line_end(const Token& t) { return t.length > 0 && (t.bytes[0] == '\n' || t.bytes[0] == '\r'); }
// A Ctrl-Z alone as the last byte: the end of the file, as the checker
// reads it.
bool is_end_mark(const Token& t) { return t.length == 1 && t.bytes[0] == kCtrlZ && peek() < 0; }
bool is_file_end(const Token& t) { return t.length == 0 || is_end_mark(t); }

// --- The one line of a refusal ----------------------------------------------

const char* label = "";  // opens every refusal: which file, or nothing
char text[512];
std::size_t text_size = 0;

void put(std::string_view piece) {
  for (const char c : piece) {
    if (text_size < sizeof text) text[text_size++] = c;
  }
}

// Each number a refusal names is a line, a column, a guest or a group:
// far inside 64 bits signed.
void put(std::uint64_t value) {
  char digits[20];
  put(checker::decimal(static_cast<std::int64_t>(value), digits));
}

// The token in double quotes, each byte that is no printable ASCII as a
// C escape; a long one cut after 32 bytes, with "..." after the quotes.
void put_quoted(const Token& t) {
  constexpr char kHex[] = "0123456789abcdef";
  constexpr std::int32_t kShown = 32;
  put("\"");
  for (std::int32_t i = 0; i < t.length && i < kShown; ++i) {
    const std::uint8_t b = t.bytes[i];
    const char c = static_cast<char>(b);
    if (b == '\n') {
      put("\\n");
    } else if (b == '\r') {
      put("\\r");
    } else if (b == '\t') {
      put("\\t");
    } else if (b == '"' || b == '\\') {
      put("\\");
      put(std::string_view(&c, 1));
    } else if (b >= 0x20 && b < 0x7f) {
      put(std::string_view(&c, 1));
    } else {
      const char escape[4] = {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
      put(std::string_view(escape, sizeof escape));
    }
  }
  put("\"");
  if (t.length > kShown) put("...");
}

// "<label>line L, column C, "<token>": ", the token left out where the
// data has ended.
void at(const Token& t) {
  put(label);
  put("line ");
  put(std::uint64_t{t.line});
  put(", column ");
  put(std::uint64_t{t.column});
  if (t.length > 0) {
    put(", ");
    put_quoted(t);
  }
  put(": ");
}

[[noreturn]] void refuse() {
  put("\n");
  platform::write(platform::standard_output(), text, static_cast<std::int32_t>(text_size));
  checker::halt(validation::kInvalid);
}

// Bytes after a Ctrl-Z: the checker stops reading there.
void refuse_after_ctrl_z(const Token& t) {
  if (t.length == 0 || t.bytes[0] != kCtrlZ || is_end_mark(t)) return;
  at(t);
  put("more after a Ctrl-Z, where the checker's reading ends");
  refuse();
}

// --- What the files hold ------------------------------------------------------

// The next number, in canonical decimal digits, named `what`; `first`,
// whether it opens its line. Its token stays in `token`; its value
// saturates past 20 digits.
std::uint64_t number(std::string_view what, bool first) {
  next_token();
  refuse_after_ctrl_z(token);
  if (is_file_end(token)) {
    at(token);
    put("the file ends where ");
    put(what);
    put(" is due");
    refuse();
  }
  if (is_line_end(token)) {
    at(token);
    put(first ? "an empty line where " : "the line ends before ");
    put(what);
    put(first ? " is due" : "");
    refuse();
  }
  // Each way the token is no canonical number: the words before and
  // after `what`.
  const std::uint8_t lead = token.bytes[0];
  bool digits = true;
  for (std::int32_t i = 0; i < token.length && i < kReaderToken; ++i) {
    digits = digits && token.bytes[i] >= '0' && token.bytes[i] <= '9';
  }
  std::string_view before;
  std::string_view after = " is due";
  if (token.length > kReaderToken) {
    before = "a token longer than the 255 bytes the checker's reader takes, where ";
  } else if (lead == '+' || lead == '-') {
    before = "a sign where ";
    after = " is due in plain decimal digits";
  } else if (lead == '$' || lead == '%') {
    before = "another base where ";
    after = " is due in plain decimal digits";
  } else if (!digits) {
    before = "no number where ";
  } else if (lead == '0' && token.length > 1) {
    before = "a leading zero where ";
  }
  if (!before.empty()) {
    at(token);
    put(before);
    put(what);
    put(after);
    refuse();
  }
  // A jury's line: its numbers one blank apart, none before the first.
  if (first ? gap.length != 0 : gap.length != 1 || gap.bytes[0] != ' ') {
    at(gap);
    put(first ? "space before " : "not the one blank due before ");
    put(what);
    put(first ? ", the first number of its line" : "");
    refuse();
  }
  std::uint64_t value = 0;
  for (std::int32_t i = 0; i < token.length; ++i) {
    const std::uint64_t digit = token.bytes[i] - static_cast<std::uint64_t>('0');
    value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
  }
  return value;
}

// value, the number of `t`, must lie from low to high: "<what> is not
// <range>", and the run-time error the checker would give for it where
// it reads it into its tables (limited) or cannot hold it.
void in_range(const Token& t, std::uint64_t value, std::uint64_t low, std::uint64_t high, std::string_view what,
              std::string_view range, bool limited) {
  if (value >= low && value <= high) return;
  at(t);
  put(what);
  put(" is not ");
  put(range);
  if (value > INT32_MAX) {
    put(" (past the checker's 32-bit numbers: run-time error 106)");
  } else if (limited && value > static_cast<std::uint64_t>(kTaskLimit)) {
    put(" (the checker's tables hold 100: run-time error 201)");
  }
  refuse();
}

// The line's numbers are all read: nothing but blanks and tabs may follow.
void end_of_line(std::string_view after) {
  next_token();
  refuse_after_ctrl_z(token);
  if (is_file_end(token) || is_line_end(token)) {
    if (gap.length == 0) return;
    at(gap);
    put("space after ");
    put(after);
    put(" at the line's end");
    refuse();
  }
  at(token);
  put("more than ");
  put(after);
  put(" on the line");
  refuse();
}

// Nothing after the last line but a Ctrl-Z; `last` names that line.
void end_of_file(std::string_view last) {
  next_token();
  refuse_after_ctrl_z(token);
  if (is_file_end(token) && gap.length == 0) return;
  at(gap.length != 0 ? gap : token);
  put("more after ");
  put(last);
  refuse();
}

// "from 1 to <name> = <value>", kept for a run's messages.
std::string_view from_one_to(char (&range)[32], std::string_view name, std::uint64_t value) {
  const std::size_t saved = text_size;
  put("from 1 to ");
  put(name);
  put(" = ");
  put(value);
  std::size_t size = 0;
  for (std::size_t i = saved; i < text_size; ++i) range[size++] = text[i];
  text_size = saved;
  return std::string_view(range, size);
}

struct Pair {
  std::int32_t a;
  std::int32_t b;
  std::uint32_t line;
};
Pair pairs[kTaskLimit];  // partitioncheck's, which its answer is checked against
std::int32_t pairs_in = 0;
std::int32_t entries[kTaskLimit + 1];  // each guest's pairs
std::int32_t group_of[kTaskLimit + 1];
Token entry_of[kTaskLimit + 1];   // each guest's group in the answer
std::int32_t members[kTaskLimit + 1];  // guests in each group

// One more pair of guest g, whose token is t: groupcheck's lists hold 100.
void list_entry(const Token& t, std::uint64_t g) {
  if (++entries[g] <= kTaskLimit) return;
  at(t);
  put("guest ");
  put(g);
  put(" is in a 101st pair, past the checker's table of 100 (run-time error 201)");
  refuse();
}

}  // namespace
}  // namespace validation_local

namespace validation {

std::int32_t input(const char* name, const char* file_label) {
  using namespace validation_local;
  const bool partition = kChecker.has_sample();
  label = file_label;
  open(name, checker::FileRole::input);
  const std::uint64_t N = number("N", true);
  in_range(token, N, 1, kTaskLimit, "N", "from 1 to 100", true);
  const std::uint64_t M = number("M", false);
  in_range(token, M, 0, partition ? kTaskLimit : INT32_MAX, "M", partition ? "from 0 to 100" : "0 or more", partition);
  end_of_line("N and M");
  char range[32];
  const std::string_view guests = from_one_to(range, "N", N);
  for (std::uint64_t i = 1; i <= M; ++i) {
    const std::uint64_t a = number("a pair's first guest", true);
    const Token first = token;
    in_range(token, a, 1, N, "the guest", guests, true);
    const std::uint64_t b = number("a pair's second guest", false);
    in_range(token, b, 1, N, "the guest", guests, true);
    if (a == b) {
      at(token);
      put("the pair names guest ");
      put(a);
      put(" twice");
      refuse();
    }
    list_entry(first, a);
    list_entry(token, b);
    if (pairs_in < kTaskLimit) {
      pairs[pairs_in++] = {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), first.line};
    }
    end_of_line("a pair");
  }
  end_of_file(M > 0 ? "the last pair's line" : "the line of N and M");
  close();
  return static_cast<std::int32_t>(N);
}

void answer(std::int32_t N) {
  using namespace validation_local;
  label = "the jury's answer, ";
  open("", checker::FileRole::sample);
  const std::uint64_t K = number("K", true);
  const Token k_token = token;
  char range[32];
  in_range(token, K, 1, static_cast<std::uint64_t>(N), "K", from_one_to(range, "N", static_cast<std::uint64_t>(N)),
           false);
  end_of_line("K");
  const std::string_view groups = from_one_to(range, "K", K);
  for (std::int32_t g = 1; g <= N; ++g) {
    const std::uint64_t group = number("a guest's group", g == 1);
    in_range(token, group, 1, K, "the group", groups, false);
    group_of[g] = static_cast<std::int32_t>(group);
    entry_of[g] = token;
    ++members[group];
  }
  end_of_line("the N groups");
  end_of_file("the groups' line");
  for (std::int32_t i = 0; i < pairs_in; ++i) {
    const Pair& pair = pairs[i];
    if (group_of[pair.a] != group_of[pair.b]) continue;
    at(entry_of[pair.a > pair.b ? pair.a : pair.b]);
    put("guests ");
    put(static_cast<std::uint64_t>(pair.a));
    put(" and ");
    put(static_cast<std::uint64_t>(pair.b));
    put(" (the input's line ");
    put(std::uint64_t{pair.line});
    put(") both in group ");
    put(static_cast<std::uint64_t>(group_of[pair.a]));
    refuse();
  }
  for (std::uint64_t group = 1; group <= K; ++group) {
    if (members[group] != 0) continue;
    at(k_token);
    put("group ");
    put(group);
    put(" holds no guest, so K is not the number of groups");
    refuse();
  }
  close();
}

}  // namespace validation
}  // namespace judge
