// The reading steps and message lines that both checkers share.
//
// Texts are in the DOS code page of the task: 0x81 is u-umlaut, 0x84
// a-umlaut, 0xE4 o-tilde.
#pragma once

#include <cstdint>
#include <string_view>

#include "arguments.h"
#include "inline.h"
#include "stdout_writer.h"
#include "termination.h"
#include "text_reader.h"

namespace checker {

inline constexpr std::string_view kExtraSymbols = "Liigsed s\x81mbolid rea l\xE4pus";
inline constexpr std::string_view kExtraLines = "Liigsed read faili l\xE4pus";
inline constexpr std::string_view kEarlyLineEnd = "Enneaegne rea l\xE4pp";

// Closes a message line: write_line, then check_io.
INLINE void end_line() {
  messages.write_line();
  check_io();
}

// "Syntax is: <program> <file names>" and the exit code 1.
[[noreturn]] INLINE void reject_usage(std::string_view file_names) {
  messages.write_text("S\x81ntaks on: ");
  messages.write_text(argument(0));
  messages.write_text(file_names);
  end_line();
  halt(1);
}

// A rejection that names one number, then the exit code 1.
INLINE void reject_if(bool rejected, std::string_view text,
                                             std::int32_t value) {
  if (rejected) {
    messages.write_text(text);
    messages.write_int(value);
    end_line();
    halt(1);
  }
}

// "Guests a and b may not be in the same group", then the exit code 1.
[[noreturn]] INLINE void reject_same_group(std::int32_t a, std::int32_t b) {
  messages.write_text("K\x81lalised ");
  messages.write_int(a);
  messages.write_text(" ja ");
  messages.write_int(b);
  messages.write_text(" ei v\xE4i olla samas grupis");
  end_line();
  halt(1);
}

// "<what> K, should be <expected>", then the exit code 1.
INLINE void reject_if_count_differs(std::string_view what, std::int32_t K,
                                                           std::int32_t expected) {
  if (K != expected) {
    messages.write_text(what);
    messages.write_int(K);
    messages.write_text(", peaks olema ");
    messages.write_int(expected);
    end_line();
    halt(1);
  }
}

INLINE void write_line_of(std::string_view text) {
  messages.write_text(text);
  end_line();
}

// The answer's line holds more than blanks and tabs after its numbers: a
// warning, and the run goes on.
INLINE void warn_if_line_goes_on(TextReader& reader) {
  if (!reader.seek_eol()) write_line_of(kExtraSymbols);
}

// The first line of the task's input file: N guests and M pairs; the rest
// of the line is passed over.
struct TaskSize {
  std::int32_t N;
  std::int32_t M;
};
INLINE TaskSize read_task_size(TextReader& reader, const char* name) {
  reader.open(name);
  check_io();
  TaskSize size;
  size.N = reader.read_int();
  size.M = reader.read_int();
  reader.skip_line();
  check_io();
  return size;
}

// One acquaintance pair of the task's input file, on a line of its own.
struct Pair {
  std::int32_t a;
  std::int32_t b;
};
INLINE Pair read_pair(TextReader& reader) {
  Pair pair;
  pair.a = reader.read_int();
  pair.b = reader.read_int();
  reader.skip_line();
  check_io();
  return pair;
}

INLINE void close_file(TextReader& reader) {
  reader.close();
  check_io();
}

// The answer's first number, its count, and the rest of its line.
INLINE std::int32_t read_count_line(TextReader& reader) {
  const std::int32_t count = reader.read_int();
  reader.end_read();
  check_io();
  warn_if_line_goes_on(reader);
  reader.skip_line();
  check_io();
  return count;
}

// One number of the answer's second line; "Premature line end" and the exit
// code 1 when the line ends before it.
INLINE std::int32_t read_list_item(TextReader& reader) {
  if (reader.seek_eol()) {
    write_line_of(kEarlyLineEnd);
    halt(1);
  }
  const std::int32_t value = reader.read_int();
  reader.end_read();
  check_io();
  return value;
}

// After the answer's second line: warnings for anything left on it and
// for anything after it, then the file is closed.
INLINE void finish_answer(TextReader& reader) {
  warn_if_line_goes_on(reader);
  reader.skip_line();
  check_io();
  const bool at_end = reader.at_eof();
  check_io();
  if (!at_end) write_line_of(kExtraLines);
  close_file(reader);
}

}  // namespace checker
