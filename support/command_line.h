// Cutting one raw command line into the program's arguments, for platforms
// that hand a program its command line as a single string.
#pragma once

#include <cstddef>
#include <cstdint>

namespace checker {

// The arguments after the program's name: entries[1..count], each
// zero-terminated; entries[0] stands for the dropped name and is null.
struct CommandLine {
  char** entries;
  std::int32_t count;
  bool out_of_memory;
};

// The allocator the split takes its memory from (realloc's contract), so
// that running out of memory can be tested.
using Reallocate = void* (*)(void* block, std::size_t size);

// Bytes 1..32 separate arguments outside quotes. Double and single quotes
// group bytes and are dropped, each kind literal inside the other; a
// doubled quote is dropped without ending or starting a quoted stretch;
// an unclosed stretch runs to the end. The first token, the program's
// name as typed, is dropped; a token of quotes alone is an empty argument.
CommandLine split_command_line(const char* line, Reallocate reallocate);

}  // namespace checker
