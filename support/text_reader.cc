// The reader of the numbers of a text file and the number syntax
// (text_reader.h).
#include "text_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "run_seam.h"
#include "run_time_codes.h"
#include "termination.h"

namespace checker {
namespace text_reader_local {
namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kBlank = 32;
constexpr std::int32_t kMaxToken = 255;

static_assert(!is_separator(0), "the buffer's end mark must stop the scans");

// True when the eight bytes at p are all '0': zero padding, the one long
// token a number can be, is passed a word at a time.
bool eight_zeros(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word == 0x3030303030303030u;
}

int digit_value(std::uint8_t b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  return 99;
}

}  // namespace
}  // namespace text_reader_local

bool parse_int(const std::uint8_t* token, std::int32_t length, std::int32_t* value) {
  *value = 0;
  const std::uint8_t* at = token;
  const std::uint8_t* const end = token + length;
  bool negative = false;
  if (at < end && (*at == '-' || *at == '+')) negative = *at++ == '-';
  std::uint32_t base = 10;
  if (at < end && *at == '$') {
    base = 16;
    ++at;
  } else if (at < end && *at == '%') {
    base = 2;
    ++at;
  }
  if (at == end) return false;
  // Leading zeros change no value. Past them a number within its limit
  // has at most 10 decimal, 8 hexadecimal or 32 binary digits, so the
  // limit test below runs a few dozen times at most, however long the
  // token.
  while (end - at >= 8 && text_reader_local::eight_zeros(at)) at += 8;
  while (at < end && *at == '0') ++at;
  std::uint64_t magnitude = 0;
  if (base == 10 && end - at <= 9) {
    // Nine decimal digits cannot pass the limit: no test per digit.
    for (; at < end; ++at) {
      const std::uint32_t digit = *at - static_cast<std::uint32_t>('0');
      if (digit > 9) return false;
      magnitude = magnitude * 10 + digit;
    }
  } else {
    const std::uint64_t limit = base != 10 ? 4294967295u : negative ? 2147483648u : 2147483647u;
    for (; at < end; ++at) {
      const std::uint32_t digit = text_reader_local::digit_value(*at);
      if (digit >= base) return false;
      magnitude = magnitude * base + digit;
      if (magnitude > limit) return false;
    }
  }
  const auto bits = static_cast<std::uint32_t>(magnitude);
  *value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

namespace text_reader_local {
namespace {

// A token's value; 0 and 106 when it is no number, which replaces the code
// of a read that failed on the way.
std::int32_t convert(const std::uint8_t* token, std::int32_t length) {
  std::int32_t value;
  if (!parse_int(token, length, &value)) {
    io_status = run_time_code::kBadNumber;
    return 0;
  }
  return value;
}

}  // namespace
}  // namespace text_reader_local

void TextReader::open(const char* name, FileRole role) {
  handle_ = platform::kInvalidHandle;
  role_ = role;
  state_ = State::closed;
  position_ = end_ = 0;
  line_ends_ = 0;
  buffer_[0] = 0;
  if (io_status != 0) return;
  state_ = State::reading;
  if (name[0] == '\0') {
    handle_ = platform::standard_input();
    return;
  }
  const platform::OpenResult opened = run_seam::open(name, role);
  if (opened.error != 0) {
    io_status = opened.error;
    state_ = State::closed;
    return;
  }
  handle_ = opened.handle;
}

void TextReader::close() {
  if (io_status != 0) return;
  if (state_ != State::reading) {
    io_status = run_time_code::kFileNotOpen;
    return;
  }
  // A character device (a terminal) stays open, as does a standard handle.
  if (!platform::is_standard_handle(handle_) && !platform::is_character_device(handle_)) {
    platform::close(handle_);
  }
  handle_ = platform::kInvalidHandle;
  state_ = State::closed;
  position_ = end_ = 0;
  buffer_[0] = 0;
}

// The entry rule of every reading operation: false when it must return its
// fixed result, having set 103 if the reader is not open.
bool TextReader::may_read_else_103() {
  if (io_status != 0) return false;
  if (state_ != State::reading) {
    io_status = run_time_code::kFileNotOpen;
    return false;
  }
  return true;
}

bool TextReader::refill_if_status_clear() {
  if (io_status != 0) return false;
  refill();
  return position_ < end_;
}

void TextReader::refill() {
  const platform::ReadResult got = run_seam::read(role_, handle_, buffer_, kBufferSize);
  position_ = 0;
  end_ = got.count;
  buffer_[end_] = 0;
  if (got.error != 0) io_status = got.error;
}

std::int32_t TextReader::read_int() {
  using namespace text_reader_local;
  if (!may_read_else_103()) return 0;
  // The scans work on a local copy of the position, and stop at the 0 after
  // the valid bytes.
  // Blanks are passed here; tabs, line ends (counted) and the buffer's end
  // by read_int_across_lines, which a number on its line seldom needs.
  std::int32_t at = position_;
  while (buffer_[at] == kBlank) ++at;
  if (at == end_ || is_separator(buffer_[at])) {
    position_ = at;
    return read_int_across_lines();
  }
  return read_token(at);
}

std::int32_t TextReader::read_int_across_lines() {
  skip_separators_counting_lines();
  return read_token(position_);
}

// The token at start, which is no separator unless the data has ended.
std::int32_t TextReader::read_token(std::int32_t start) {
  using namespace text_reader_local;
  std::int32_t at = start;
  // Nearly every token is a decimal number of a few digits, perhaps padded
  // with zeros: converted as it is scanned. Leading zeros change no value.
  if (buffer_[at] == '0') {
    while (end_ - at >= 8 && eight_zeros(buffer_ + at)) at += 8;
    while (buffer_[at] == '0') ++at;
  }
  const std::int32_t digits = at;
  std::uint32_t decimal = 0;
  for (std::uint32_t digit; (digit = buffer_[at] - static_cast<std::uint32_t>('0')) <= 9; ++at) {
    decimal = decimal * 10 + digit;
  }
  // Taken as it stands when no more than nine digits follow its zeros (too
  // few to pass the limit) and a separator inside the buffer ends it. That
  // separator also bounds its length: the token is not empty (the skip
  // above stopped on a byte that is none) and holds at most 255 bytes (the
  // buffer holds 256 with the separator), so the cut cannot fall inside.
  if (at - digits <= 9 && is_separator(buffer_[at])) {
    position_ = at;
    return static_cast<std::int32_t>(decimal);
  }
  return read_other_token(start, at);
}

// Any other token, scanned from start up to at: cut after 255 bytes; one
// that ends inside the buffer is converted where it stands.
std::int32_t TextReader::read_other_token(std::int32_t start, std::int32_t at) {
  using namespace text_reader_local;
  const std::int32_t stop = end_ - start > kMaxToken ? start + kMaxToken : end_;
  if (at > stop) at = stop;
  while (at < stop && !is_separator(buffer_[at])) ++at;
  position_ = at;
  if (at == end_ && at - start < kMaxToken && at > start) return read_long_token(start);
  return convert(buffer_ + start, at - start);
}

// Passes every separator up to the next token or the end of the data,
// reading on block by block, and counts the line ends on the way: a CR, an
// LF, a CR LF (also split across two blocks) each one. A run of blanks,
// the one long run a file is likely to hold, is passed by the inner loop
// alone, on local copies of the position and the count.
void TextReader::skip_separators_counting_lines() {
  using namespace text_reader_local;
  // Whether the last byte passed in the block before was a CR; the bytes
  // before the call are not looked at: none is the CR of a CR LF whose LF
  // is still to come (skip_line takes both).
  bool after_cr = false;
  for (;;) {
    std::int32_t at = position_;
    const std::int32_t first = at;
    std::uint32_t line_ends = line_ends_;
    for (std::uint8_t b;;) {
      while (buffer_[at] == kBlank) ++at;
      if (!is_separator(b = buffer_[at])) break;
      const bool lf_of_cr_lf = b == kLf && (at == first ? after_cr : buffer_[at - 1] == kCr);
      if (!lf_of_cr_lf && b != kTab) ++line_ends;
      ++at;
    }
    position_ = at;
    line_ends_ = line_ends;
    if (at < end_) return;
    if (at != first) after_cr = buffer_[at - 1] == kCr;
    if (!refill_if_status_clear()) return;
  }
}

// A token that runs on past the buffer's end: gathered into a buffer of
// its own, block by block, up to a separator, the end of the data or the
// cut.
std::int32_t TextReader::read_long_token(std::int32_t start) {
  using namespace text_reader_local;
  std::uint8_t token[kMaxToken];
  std::int32_t length = end_ - start;
  std::memcpy(token, buffer_ + start, static_cast<std::size_t>(length));
  position_ = end_;
  while (length < kMaxToken && has_byte()) {
    const std::int32_t from = position_;
    const std::int32_t stop = std::min(end_, from + (kMaxToken - length));
    std::int32_t at = from;
    while (stop - at >= 8 && eight_zeros(buffer_ + at)) at += 8;
    while (at < stop && !is_separator(buffer_[at])) ++at;
    std::memcpy(token + length, buffer_ + from, static_cast<std::size_t>(at - from));
    length += at - from;
    position_ = at;
    if (at < end_) break;
  }
  return convert(token, length);
}

bool TextReader::seek_eol() {
  using namespace text_reader_local;
  if (!may_read_else_103()) return true;
  while (has_byte()) {
    const std::uint8_t b = buffer_[position_];
    if (b == kBlank || b == kTab) {
      ++position_;
      continue;
    }
    return b == kLf || b == kCr || b == kCtrlZ;
  }
  return true;
}

bool TextReader::at_eof() {
  if (!may_read_else_103()) return true;
  return !has_byte() || buffer_[position_] == text_reader_local::kCtrlZ;
}

void TextReader::skip_line() {
  using namespace text_reader_local;
  if (!may_read_else_103()) return;
  // Nearly always the line end stands right here, whole in the buffer: the
  // 0 after the valid bytes is neither CR nor LF, so both bytes tested are
  // valid ones.
  const std::uint8_t first = buffer_[position_];
  if (first == kLf || (first == kCr && buffer_[position_ + 1] == kLf)) {
    position_ += first == kLf ? 1 : 2;
    ++line_ends_;
    return;
  }
  skip_line_bytewise();
}

// The steps themselves, for every line the short way does not take.
Pair TextReader::read_pair_by_steps() {
  Pair pair;
  pair.a = read_int();
  pair.line = line();
  pair.b = read_int();
  skip_line();
  return pair;
}

// The rest of skip_line: byte by byte, across blocks.
void TextReader::skip_line_bytewise() {
  using namespace text_reader_local;
  if (!has_byte()) return;
  for (;;) {
    const std::uint8_t b = buffer_[position_++];
    if (b == kLf) {
      ++line_ends_;
      return;
    }
    // The next block is read before the byte after a CR is looked at, so
    // a CR LF split across two blocks is still one line end.
    const bool more = has_byte();
    if (b == kCr) {
      ++line_ends_;
      if (more && buffer_[position_] == kLf) ++position_;
      return;
    }
    if (!more) return;
  }
}

}  // namespace checker
