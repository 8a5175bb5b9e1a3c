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

// Blank, tab, LF and CR, as one test.
constexpr std::uint64_t kSeparators = 1ull << kBlank | 1ull << kTab | 1ull << kLf | 1ull << kCr;
constexpr bool is_separator(std::uint8_t b) { return b <= kBlank && (kSeparators >> b & 1) != 0; }
static_assert(!is_separator(0), "the buffer's end mark must stop the scans");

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
  std::uint64_t magnitude = 0;
  if (base == 10 && length - i <= 9) {
    // Nine decimal digits cannot pass the limit: the common case, without
    // a test per digit.
    for (; i < length; ++i) {
      const std::uint32_t digit = token[i] - static_cast<std::uint32_t>('0');
      if (digit > 9) return false;
      magnitude = magnitude * 10 + digit;
    }
  } else {
    const std::uint64_t limit = base != 10 ? 4294967295u : negative ? 2147483648u : 2147483647u;
    for (; i < length; ++i) {
      const std::uint32_t digit = digit_value(token[i]);
      if (digit >= base) return false;
      magnitude = magnitude * base + digit;
      if (magnitude > limit) return false;
    }
  }
  const auto bits = static_cast<std::uint32_t>(magnitude);
  *value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

// A token's value; 0 and 106 when it is no number, which replaces the code
// of a read that failed on the way.
static std::int32_t convert(const std::uint8_t* token, std::int32_t length) {
  std::int32_t value;
  if (!parse_int(token, length, &value)) {
    io_status = 106;
    return 0;
  }
  return value;
}

void TextReader::open(const char* name) {
  handle_ = platform::kInvalidHandle;
  character_device_ = false;
  state_ = State::closed;
  position_ = end_ = 0;
  buffer_[0] = 0;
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
  character_device_ = opened.character_device;
}

void TextReader::close() {
  if (io_status != 0) return;
  if (state_ != State::reading) {
    io_status = 103;
    return;
  }
  // A character device (a terminal) stays open, as does a standard handle.
  if (!platform::is_standard_handle(handle_) && !character_device_) {
    platform::close(handle_);
  }
  handle_ = platform::kInvalidHandle;
  state_ = State::closed;
  position_ = end_ = 0;
  buffer_[0] = 0;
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

bool TextReader::refill_if_clear() {
  if (io_status != 0) return false;
  refill();
  return position_ < end_;
}

void TextReader::refill() {
  const platform::ReadResult got = platform::read(handle_, buffer_, kBufferSize);
  position_ = 0;
  end_ = got.count;
  buffer_[end_] = 0;
  if (got.error != 0) io_status = got.error;
}

std::int32_t TextReader::read_int() {
  if (!may_read()) return 0;
  // The scans work on a local copy of the position, and stop at the 0 after
  // the valid bytes.
  std::int32_t at = position_;
  for (;;) {
    while (is_separator(buffer_[at])) ++at;
    if (at < end_) break;
    position_ = at;
    const bool more = refill_if_clear();
    at = position_;
    if (!more) break;
  }
  const std::int32_t start = at;
  // Nearly every token is a short decimal number: converted as it is
  // scanned, when a separator inside the buffer ends it.
  std::uint32_t decimal = 0;
  for (std::uint32_t digit; (digit = buffer_[at] - static_cast<std::uint32_t>('0')) <= 9; ++at) {
    decimal = decimal * 10 + digit;
  }
  if (at - start - 1u < 9u && is_separator(buffer_[at])) {
    position_ = at;
    return static_cast<std::int32_t>(decimal);
  }
  // Anything else is cut after 255 bytes; one that ends inside the buffer
  // is converted where it stands.
  const std::int32_t stop = end_ - start > kMaxToken ? start + kMaxToken : end_;
  if (at > stop) at = stop;
  while (at < stop && !is_separator(buffer_[at])) ++at;
  position_ = at;
  if (at == end_ && at - start < kMaxToken && at > start) return read_long_token(start);
  return convert(buffer_ + start, at - start);
}

// A token that runs on past the buffer's end: gathered into a buffer of
// its own across blocks.
std::int32_t TextReader::read_long_token(std::int32_t start) {
  std::uint8_t token[kMaxToken];
  std::int32_t length = 0;
  while (start < end_) token[length++] = buffer_[start++];
  while (length < kMaxToken && fill() && !is_separator(buffer_[position_])) {
    token[length++] = buffer_[position_++];
  }
  return convert(token, length);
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
