// The buffered writer on standard output and the decimal formatter
// (stdout_writer.h).
#include "stdout_writer.h"

#include <cstring>

#include "io_status.h"
#include "run_seam.h"
#include "run_time_codes.h"

namespace checker {

StdoutWriter messages;

void StdoutWriter::write_text(std::string_view text) {
  if (io_status != 0) return;
  put(text.data(), text.size());
}

std::string_view decimal(std::int64_t value, char (&digits)[20]) {
  char* start = digits + sizeof digits;
  // Unsigned arithmetic: the magnitude of the least value has no signed form.
  std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--start = '-';
  return std::string_view(start, static_cast<std::size_t>(digits + sizeof digits - start));
}

void StdoutWriter::write_int(std::int32_t value) {
  char digits[20];
  write_text(decimal(value, digits));
}

void StdoutWriter::write_hex(std::uint32_t value) {
  char digits[8];
  for (int i = 7; i >= 0; --i, value >>= 4) digits[i] = "0123456789ABCDEF"[value & 15];
  write_text(std::string_view(digits, sizeof digits));
}

void StdoutWriter::write_line() {
  if (io_status != 0) return;
  put("\r\n", 2);
  // put may have flushed a full buffer and failed.
  if (io_status == 0) flush();
}

void StdoutWriter::put(const char* bytes, std::size_t size) {
  std::size_t free = kBufferSize - pending_;
  // Text that fits exactly stays pending; the next byte sends it out.
  while (size > free) {
    std::memcpy(buffer_ + pending_, bytes, free);
    pending_ = kBufferSize;
    bytes += free;
    size -= free;
    flush();
    if (io_status != 0) return;  // the rest could not go out either
    free = kBufferSize;
  }
  std::memcpy(buffer_ + pending_, bytes, size);
  pending_ += static_cast<int>(size);
}

void StdoutWriter::flush() {
  if (!run_seam::write(handle_, buffer_, pending_)) io_status = run_time_code::kWriteFailed;
  pending_ = 0;  // bytes the platform did not take are dropped
}

}  // namespace checker
