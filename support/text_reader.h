// Reading the numbers of a text file by the syntax every checker shares:
// which bytes separate numbers, what a number looks like, where a line and
// the file end.
#pragma once

#include <cstdint>

#include "file_layout.h"
#include "inline.h"
#include "io_status.h"
#include "platform/files.h"

namespace checker {

// The two numbers of a line of the task's input, and the line on which
// the first stands.
struct Pair {
  std::int32_t a;
  std::int32_t b;
  std::uint32_t line;
};

// Blank, tab, LF and CR: the bytes that separate numbers. Ctrl-Z and 0
// are none.
inline constexpr bool is_separator(std::uint8_t b) {
  constexpr std::uint64_t kSeparators = 1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\r';
  return b <= ' ' && (kSeparators >> b & 1) != 0;
}

// Reads one file at a time in blocks of 256 bytes. Nothing here fails
// loudly: a failing operation stores its code in io_status, and while that
// is set every operation is a no-op with a fixed result (read_int 0,
// seek_eol and at_eof true), so a statement stops at its first failure and
// the check_io after it reports that one.
class TextReader {
 public:
  // The file of this role; an empty name reads standard input.
  void open(const char* name, FileRole role);
  void close();

  // The next number, across blanks, tabs and line ends; 106 when the token
  // there is no number or the data has ended.
  std::int32_t read_int();
  // True when only blanks and tabs stand before the line's end (LF, CR,
  // Ctrl-Z or the end of data); consumes those blanks and tabs.
  bool seek_eol();
  // True at the end of data or at a Ctrl-Z; consumes nothing.
  bool at_eof();
  // Passes over the rest of the line and its line end (LF, CR, or CR LF).
  void skip_line();
  // A line that holds a pair: in every case what
  //   a = read_int(); line = line(); b = read_int(); skip_line();
  // gives and leaves, by a short way when the line stands whole in the
  // buffer as two short decimals.
  Pair read_pair_line();
  // What seek_eol gives and leaves, false, and then read_int: true with
  // the number when the short way takes it, false with nothing consumed
  // when seek_eol and read_int must go their own ways.
  bool read_short_on_line(std::int32_t* value);
  // The line the position stands on, from 1: one more than the line ends
  // consumed since open (CR LF is one). A number read last stands on it.
  std::uint32_t line() const { return line_ends_ + 1; }
  // Ends the reading of a number whose line is looked at further: the
  // position stays right after it. It has nothing to do: read_int never
  // reads past a token's end, so the position is there already.
  void end_read() {}

 private:
  friend struct TextReaderProbe;  // tests look at the buffer's bounds

  enum class State { closed, reading };
  static constexpr std::int32_t kBufferSize = 256;

  bool may_read_else_103();
  // True when a byte stands at the position, reading the next block if the
  // buffer is used up. A failed read ends the data for the operation in
  // hand.
  bool has_byte() { return position_ < end_ || refill_if_status_clear(); }
  // Reads the next block unless io_status is set; true when it holds a byte.
  bool refill_if_status_clear();
  void refill();
  static const std::uint8_t* short_decimal(const std::uint8_t* at, std::uint32_t* value);
  bool read_short_pair(Pair* pair);
  Pair read_pair_by_steps();
  std::int32_t read_int_across_lines();
  std::int32_t read_token(std::int32_t start);
  std::int32_t read_other_token(std::int32_t start, std::int32_t at);
  std::int32_t read_long_token(std::int32_t start);
  void skip_separators_counting_lines();
  [[gnu::noinline]] void skip_line_bytewise();

  platform::Handle handle_ = platform::kInvalidHandle;
  FileRole role_ = FileRole::input;
  State state_ = State::closed;
  std::int32_t position_ = 0;  // 0 <= position_ <= end_ <= kBufferSize
  std::int32_t end_ = 0;
  std::uint32_t line_ends_ = 0;  // wraps after 2^32, as a line number may
  // One byte more than a block: a 0 after the valid bytes stops the scans
  // at the end without a bounds test per byte (0 is neither a separator
  // nor a digit).
  std::uint8_t buffer_[kBufferSize + 1] = {};
};

CHECKER_INLINE Pair TextReader::read_pair_line() {
  Pair pair;
  if (read_short_pair(&pair)) return pair;
  return read_pair_by_steps();
}

// The decimal of at most nine digits at `at` (no limit to test), into
// *value: the place after it, or null when none stands there. Nearly every
// number has one to three digits: those need no length test.
CHECKER_INLINE const std::uint8_t* TextReader::short_decimal(const std::uint8_t* at, std::uint32_t* value) {
  std::uint32_t number = at[0] - static_cast<std::uint32_t>('0');
  if (number > 9) return nullptr;
  std::uint32_t digit = at[1] - static_cast<std::uint32_t>('0');
  if (digit > 9) {
    *value = number;
    return at + 1;
  }
  number = number * 10 + digit;
  digit = at[2] - static_cast<std::uint32_t>('0');
  if (digit > 9) {
    *value = number;
    return at + 2;
  }
  number = number * 10 + digit;
  // A tenth digit ends the scan: a long token, zero padding above all, is
  // read_token's.
  std::int32_t more = 7;  // the fourth to the ninth digit may follow
  for (at += 3; (digit = *at - static_cast<std::uint32_t>('0')) <= 9; ++at) {
    if (--more == 0) return nullptr;
    number = number * 10 + digit;
  }
  *value = number;
  return at;
}

// The short way: at the position a short decimal, blanks or tabs, another
// short decimal, then a separator, all before the buffer's end, where the
// 0 stops every scan; read_token gives each number so. A line end right
// after it is taken as skip_line takes it; any other separator is left to
// skip_line. A closed reader needs no test: its buffer is empty, and the 0
// stands at the position.
CHECKER_INLINE bool TextReader::read_short_pair(Pair* pair) {
  if (io_status != 0) return false;
  std::uint32_t a;
  const std::uint8_t* at = short_decimal(buffer_ + position_, &a);
  if (at == nullptr || (*at != ' ' && *at != '\t')) return false;
  do ++at;
  while (*at == ' ' || *at == '\t');
  std::uint32_t b;
  at = short_decimal(at, &b);
  if (at == nullptr) return false;
  *pair = Pair{static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), line_ends_ + 1};
  const std::int32_t after = static_cast<std::int32_t>(at - buffer_);
  if (*at == '\n') {
    position_ = after + 1;
    ++line_ends_;
  } else if (*at == '\r' && at[1] == '\n') {
    position_ = after + 2;
    ++line_ends_;
  } else if (is_separator(*at)) {
    position_ = after;
    skip_line();
  } else {
    return false;
  }
  return true;
}

// The short way of seek_eol then read_int: blanks or tabs, then a short
// decimal and a separator, before the buffer's end.
CHECKER_INLINE bool TextReader::read_short_on_line(std::int32_t* value) {
  if (io_status != 0) return false;
  const std::uint8_t* at = buffer_ + position_;
  // Nearly always one blank stands before the number.
  if (*at == ' ') ++at;
  while (*at == ' ' || *at == '\t') ++at;
  std::uint32_t number;
  at = short_decimal(at, &number);
  if (at == nullptr || !is_separator(*at)) return false;
  position_ = static_cast<std::int32_t>(at - buffer_);
  *value = static_cast<std::int32_t>(number);
  return true;
}

// A token of the number syntax: optional sign, optional base mark ($ for
// hexadecimal, % for binary), digits; decimal within the 32-bit signed
// range, the other bases within 32 bits. False when it is no number.
bool parse_int(const std::uint8_t* token, std::int32_t length, std::int32_t* value);

}  // namespace checker
