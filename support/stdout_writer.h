// Buffered writing of text lines to standard output, and the decimal text
// of a number, which the judge front-ends write too.
#pragma once

#include <cstdint>
#include <string_view>

#include "io_status.h"
#include "platform/files.h"

namespace checker {

// value in decimal, a minus sign before a negative one, written into
// digits (room for any 64-bit value), which the result lies in.
std::string_view decimal(std::int64_t value, char (&digits)[20]);

// Holds up to 256 bytes and writes them out when the buffer is full and at
// every line end, so the output is complete up to the last finished line.
// Does nothing while io_status is set; a failed or short write sets 101.
class StdoutWriter {
 public:
  void attach(platform::Handle handle) { handle_ = handle; }

  void write_text(std::string_view text);
  void write_int(std::int32_t value);
  // With a width: the least number of bytes written, blanks before the
  // text. The checkers' messages pass none (their numbers stand right after
  // the text before them): inline, so that no program that does not call
  // these carries them.
  void write_text(std::string_view text, int width) {
    for (int blanks = width - static_cast<int>(text.size()); blanks > 0 && io_status == 0; --blanks) put(" ", 1);
    write_text(text);
  }
  void write_int(std::int32_t value, int width) {
    char digits[20];
    write_text(decimal(value, digits), width);
  }
  // Eight upper-case hexadecimal digits.
  void write_hex(std::uint32_t value);
  // CR LF, then the buffer goes out.
  void write_line();

 private:
  void put(const char* bytes, std::size_t size);
  void flush();

  static constexpr int kBufferSize = 256;
  platform::Handle handle_ = platform::kInvalidHandle;
  int pending_ = 0;
  // Filled in, so that a writer is constant-initialised: no code at the
  // start writes it, and it lies among the initialised data.
  char buffer_[kBufferSize] = {};
};

// Every message the checkers write goes through this one.
extern StdoutWriter messages;

}  // namespace checker
