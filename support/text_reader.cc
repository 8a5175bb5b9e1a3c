#include "text_reader.h"

#include "termination.h"

namespace checker {
namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kBlank = 32;
constexpr std::int32_t kMaxToken = 255;

bool is_separator(std::uint8_t b) { return b == kBlank || b == kTab || b == kLf || b == kCr; }

int digit_value(std::uint8_t b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  return 99;
}

}  // namespace

bool parse_int(const std::uint8_t* token, std::int32_t length, std::int32_t* value) {
  *value = 0;
  std::int32_t i = 0;
  while (i < length && (token[i] == kBlank || token[i] == kTab)) ++i;
  bool negative = false;
  if (i < length && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
  std::uint32_t base = 10;
  if (i < length && token[i] == '$') {
    base = 16;
    ++i;
  } else if (i < length && token[i] == '%') {
    base = 2;
    ++i;
  }
  if (i == length) return false;
  const std::uint64_t limit = base != 10 ? 4294967295u : negative ? 2147483648u : 2147483647u;
  std::uint64_t magnitude = 0;
  for (; i < length; ++i) {
    const std::uint32_t digit = digit_value(token[i]);
    if (digit >= base) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return false;
  }
  const auto bits = static_cast<std::uint32_t>(magnitude);
  *value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

void TextReader::open(const char* name) {
  handle_ = platform::kInvalidHandle;
  state_ = State::closed;
  position_ = end_ = 0;
  if (io_status != 0) return;
  state_ = State::reading;
  if (name[0] == '\0') {
    handle_ = platform::standard_input();
    return;
  }
  const platform::OpenResult opened = platform::open_for_reading(name);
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
    io_status = 103;
    return;
  }
  // A character device (a terminal) stays open, as does a standard handle.
  if (!platform::is_standard_handle(handle_) && !platform::is_character_device(handle_)) {
    platform::close(handle_);
  }
  handle_ = platform::kInvalidHandle;
  state_ = State::closed;
  position_ = end_ = 0;
}

// The entry rule of every reading operation: false when it must return its
// fixed result.
bool TextReader::may_read() {
  if (io_status != 0) return false;
  if (state_ != State::reading) {
    io_status = 103;
    return false;
  }
  return true;
}

// True when a byte stands at the position, reading the next block if the
// buffer is used up. A failed read ends the data for the operation in hand.
bool TextReader::fill() {
  if (position_ < end_) return true;
  if (io_status != 0) return false;
  refill();
  return position_ < end_;
}

void TextReader::refill() {
  const platform::ReadResult got = platform::read(handle_, buffer_, kBufferSize);
  position_ = 0;
  end_ = got.count;
  if (got.error != 0) io_status = got.error;
}

std::int32_t TextReader::read_int() {
  if (!may_read()) return 0;
  bool more = fill();
  while (more && is_separator(buffer_[position_])) {
    ++position_;
    more = fill();
  }
  std::uint8_t token[kMaxToken];
  std::int32_t length = 0;
  while (more && length < kMaxToken && !is_separator(buffer_[position_])) {
    token[length++] = buffer_[position_++];
    more = length < kMaxToken && fill();
  }
  std::int32_t value;
  if (!parse_int(token, length, &value)) {
    io_status = 106;  // replaces the code of a read that failed on the way
    return 0;
  }
  return value;
}

bool TextReader::seek_eol() {
  if (!may_read()) return true;
  while (fill()) {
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
  if (!may_read()) return true;
  return !fill() || buffer_[position_] == kCtrlZ;
}

void TextReader::skip_line() {
  if (!may_read()) return;
  if (!fill()) return;
  for (;;) {
    const std::uint8_t b = buffer_[position_++];
    if (b == kLf) return;
    // The next block is read before the byte after a CR is looked at, so
    // a CR LF split across two blocks is still one line end.
    if (!fill()) return;
    if (b == kCr) {
      if (buffer_[position_] == kLf) ++position_;
      return;
    }
  }
}

}  // namespace checker
