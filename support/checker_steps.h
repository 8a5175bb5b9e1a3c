// The steps that both checkers are made of. Each step that opens, reads,
// closes or writes tests io_status after it (check_io) itself, so that a
// checker's main routine calls steps only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "arguments.h"
#include "file_layout.h"
#include "inline.h"
#include "messages.h"
#include "run_seam.h"
#include "stdout_writer.h"
#include "termination.h"
#include "text_reader.h"

namespace checker {

// The task's bound on guests, acquaintance pairs, members and the
// acquaintances of one guest: the size of every table of the checkers.
inline constexpr std::int32_t kTaskLimit = 100;

// Message lines.

// Closes a message line: write_line, then check_io.
CHECKER_INLINE void end_line() {
  messages.write_line();
  check_io();
}

// A line as it is written: which line of the table, and its numbers, for
// a judge front-end that says it again in English and explains it
// (run_seam::line_written). Only a line's numbers are kept; the usage
// line's path is none.
struct WrittenLine {
  const MessageText* pieces;  // the table's entry; null before the first line
  std::int32_t values[2];
};

CHECKER_INLINE void keep_value(WrittenLine& written, std::size_t place, std::int32_t value) {
  written.values[place] = value;
}
CHECKER_INLINE void keep_value(WrittenLine&, std::size_t, const char*) {}

CHECKER_INLINE void write_piece(const MessageText& piece) {
  if (!piece.written.empty()) messages.write_text(piece.written);
}
CHECKER_INLINE void write_value(std::int32_t value) { messages.write_int(value); }
CHECKER_INLINE void write_value(const char* text) { messages.write_text(text); }

// One line of the table, its values in its places.
template <std::size_t Places, typename... Values>
CHECKER_INLINE void write_line_of(const MessageLine<Places>& line, Values... values) {
  static_assert(sizeof...(Values) == Places, "a value for each place of the line");
  static_assert(Places <= 2, "WrittenLine keeps two numbers");
  WrittenLine written = {line.pieces, {0, 0}};
  std::size_t place = 0;
  (keep_value(written, place++, values), ...);
  run_seam::line_written(written);
  write_piece(line.pieces[0]);
  std::size_t next = 1;
  ((write_value(values), write_piece(line.pieces[next++])), ...);
  end_line();
}

// "Syntax is: <program> <file names>" and the exit code 1.
[[noreturn]] CHECKER_INLINE void reject_usage(const MessageLine<1>& usage) {
  write_line_of(usage, argument(0));
  halt(1);
}

// A rejection that names one number, then the exit code 1.
CHECKER_INLINE void reject_if(bool rejected, const MessageLine<1>& line, std::int32_t value) {
  if (rejected) {
    write_line_of(line, value);
    halt(1);
  }
}

// "Guests a and b may not be in the same group", then the exit code 1.
[[noreturn]] CHECKER_INLINE void reject_same_group(std::int32_t a, std::int32_t b) {
  write_line_of(message::kSameGroup, a, b);
  halt(1);
}

// "<what> <stated>, should be <expected>", then the exit code 1, when the
// count that the answer states is not the one expected.
CHECKER_INLINE void reject_if_count_differs(const MessageLine<2>& line, std::int32_t stated,
                                    std::int32_t expected) {
  if (stated != expected) {
    write_line_of(line, stated, expected);
    halt(1);
  }
}

// Files. The reader is opened, read and closed for one file after another.

// The file of this role, by the argument the program's layout gives it.
CHECKER_INLINE void open_file(TextReader& reader, const FileLayout& layout, FileRole role) {
  reader.open(argument(layout.argument_of(role)), role);
  check_io();
}

CHECKER_INLINE void close_file(TextReader& reader) {
  reader.close();
  check_io();
}

// The task's input file: every line holds two numbers, and the rest of the
// line is passed over.
struct TaskSize {
  std::int32_t N;  // guests
  std::int32_t M;  // acquaintance pairs
};

// The first line.
CHECKER_INLINE TaskSize read_task_size(TextReader& reader) {
  const std::int32_t N = reader.read_int();
  const std::int32_t M = reader.read_int();
  reader.skip_line();
  check_io();
  return TaskSize{N, M};
}

// One acquaintance pair, on a line of its own; a judge front-end sees it
// with its line (run_seam.h), the checker keeps only what it checks.
CHECKER_INLINE Pair read_pair(TextReader& reader) {
  const Pair pair = reader.read_pair_line();
  check_io();
  run_seam::pair_read(pair.a, pair.b, pair.line);
  return pair;
}

// A line's first number; the rest of the line is passed over.
CHECKER_INLINE std::int32_t read_first_number(TextReader& reader) {
  const std::int32_t value = reader.read_int();
  reader.skip_line();
  check_io();
  return value;
}

// The answer: a count line, then a line of numbers, whose layout is
// checked. After each number whose line is looked at further (for a
// warning or a premature end), end_read ends the number's reading: what
// follows on the line must be looked at from right after the number.

// Anything but blanks and tabs left on the line: a warning, and the run
// goes on.
CHECKER_INLINE void warn_if_line_goes_on(TextReader& reader) {
  if (!reader.seek_eol()) write_line_of(message::kExtraSymbols);
}

// The end of one of the answer's lines: the warning above, then past the
// rest of the line and its line end.
CHECKER_INLINE void finish_answer_line(TextReader& reader) {
  warn_if_line_goes_on(reader);
  reader.skip_line();
  check_io();
}

// The answer's first number, its count, and the rest of its line.
CHECKER_INLINE std::int32_t read_count_line(TextReader& reader) {
  const std::int32_t count = reader.read_int();
  reader.end_read();
  check_io();
  finish_answer_line(reader);
  return count;
}

// The next number on the answer's second line; when the line ends before
// it, "Premature line end" and the exit code 1.
CHECKER_INLINE std::int32_t read_on_line_or_reject(TextReader& reader) {
  std::int32_t value;
  if (reader.read_short_on_line(&value)) return value;
  if (reader.seek_eol()) {
    write_line_of(message::kEarlyLineEnd);
    halt(1);
  }
  value = reader.read_int();
  reader.end_read();
  check_io();
  return value;
}

// The answer's second line: count numbers into positions 1 to count of
// list, each refused with the rejection and its value, as soon as it is
// read, unless it lies from 1 to highest. Stored only once it is known
// to lie there, so that a list of a narrower type than the number read
// (highest small enough for it) holds it whole.
template <typename List>
CHECKER_INLINE void read_number_line(TextReader& reader, std::int32_t count, List& list,
                             std::int32_t highest, const MessageLine<1>& rejection) {
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t value = read_on_line_or_reject(reader);
    auto& slot = list[i];
    reject_if(value < 1 || value > highest, rejection, value);
    slot = static_cast<std::remove_reference_t<decltype(slot)>>(value);
  }
}

// After the answer's second line: warnings for anything left on it and
// for anything after it, then the file is closed.
CHECKER_INLINE void finish_answer(TextReader& reader) {
  finish_answer_line(reader);
  const bool at_end = reader.at_eof();
  check_io();
  if (!at_end) write_line_of(message::kExtraLines);
  close_file(reader);
}

}  // namespace checker
