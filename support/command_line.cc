// Cutting one raw command line into arguments (command_line.h).
#include "command_line.h"

namespace checker {
namespace command_line_local {
namespace {

bool is_separator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

// Scans one token from text and gives where it ends. Its bytes go to out
// when out is not null, and their number to *length, so the same scan
// measures a token and then copies it.
const char* scan_token(const char* text, char* out, std::size_t* length) {
  enum class Quotes { none, double_quotes, single_quotes };
  Quotes state = Quotes::none;
  std::size_t count = 0;
  for (;;) {
    const char c = *text;
    if (c == '\0' || (is_separator(c) && state == Quotes::none)) break;
    const bool is_double = c == '"' && state != Quotes::single_quotes;
    const bool is_single = c == '\'' && state != Quotes::double_quotes;
    if (is_double || is_single) {
      if (text[1] == c) {
        text += 2;
        continue;
      }
      const Quotes own = is_double ? Quotes::double_quotes : Quotes::single_quotes;
      state = state == own ? Quotes::none : own;
      ++text;
      continue;
    }
    if (out != nullptr) out[count] = c;
    ++count;
    ++text;
  }
  *length = count;
  return text;
}

const char* skip_separators(const char* text) {
  while (is_separator(*text)) ++text;
  return text;
}

}  // namespace
}  // namespace command_line_local

CommandLine split_command_line(const char* line, Reallocate reallocate) {
  using namespace command_line_local;
  // The table grows in steps of 8 and is cut to its size at the end; slot 0
  // is token 0, the program's name, which is not kept.
  constexpr std::size_t kStep = 8;
  char** table = nullptr;
  std::size_t capacity = 0;
  std::size_t tokens = 0;
  const char* cursor = skip_separators(line);
  while (*cursor != '\0') {
    std::size_t length;
    const char* end = scan_token(cursor, nullptr, &length);
    if (tokens == capacity) {
      capacity += kStep;
      void* grown = reallocate(table, capacity * sizeof(char*));
      if (grown == nullptr) return {nullptr, 0, true};
      table = static_cast<char**>(grown);
    }
    char* entry = nullptr;
    if (tokens > 0) {
      entry = static_cast<char*>(reallocate(nullptr, length + 1));
      if (entry == nullptr) return {nullptr, 0, true};
      scan_token(cursor, entry, &length);
      entry[length] = '\0';
    }
    table[tokens++] = entry;
    cursor = skip_separators(end);
  }
  if (tokens > 0 && tokens < capacity) {
    void* cut = reallocate(table, tokens * sizeof(char*));
    if (cut == nullptr) return {nullptr, 0, true};
    table = static_cast<char**>(cut);
  }
  // Not even a name: no arguments, as with nothing after the name; the
  // path stays entry 0 either way.
  const std::size_t count = tokens > 0 ? tokens - 1 : 0;
  return {table, static_cast<std::int32_t>(count), false};
}

}  // namespace checker
