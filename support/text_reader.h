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
  CHECKER_INLINE Pair read_pair_line() {
    // The short way: at the position a decimal of at most nine digits (no
    // limit to test), blanks or tabs, another such decimal, then a
    // separator, all before the buffer's end, where the 0 stops every
    // scan; read_token gives each number so. A line end right after it is
    // taken as skip_line takes it, a CR that is the buffer's last byte
    // excepted (its LF may be in the next block).
    if (io_status == 0 && state_ == State::reading) {
      const std::uint8_t* const a_start = buffer_ + position_;
      const std::uint8_t* at = a_start;
      std::uint32_t a = *at - static_cast<std::uint32_t>('0');
      if (a <= 9) {
        for (std::uint32_t digit; (digit = *++at - static_cast<std::uint32_t>('0')) <= 9;) a = a * 10 + digit;
        if (at - a_start <= 9 && (*at == ' ' || *at == '\t')) {
          do ++at;
          while (*at == ' ' || *at == '\t');
          const std::uint8_t* const b_start = at;
          std::uint32_t b = *at - static_cast<std::uint32_t>('0');
          if (b <= 9) {
            for (std::uint32_t digit; (digit = *++at - static_cast<std::uint32_t>('0')) <= 9;) b = b * 10 + digit;
            if (at - b_start <= 9 && is_separator(*at)) {
              const Pair pair{static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), line_ends_ + 1};
              const std::int32_t after = static_cast<std::int32_t>(at - buffer_);
              if (*at == '\n' || (*at == '\r' && at[1] == '\n')) {
                position_ = after + (*at == '\n' ? 1 : 2);
                ++line_ends_;
              } else {
                position_ = after;
                skip_line();
              }
              return pair;
            }
          }
        }
      }
    }
    return read_pair_by_steps();
  }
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

// A token of the number syntax: optional sign, optional base mark ($ for
// hexadecimal, % for binary), digits; decimal within the 32-bit signed
// range, the other bases within 32 bits. False when it is no number.
bool parse_int(const std::uint8_t* token, std::int32_t length, std::int32_t* value);

}  // namespace checker
