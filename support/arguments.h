// The program's arguments, built once at start and never changed.
#pragma once

#include <cstdint>

#include "command_line.h"

namespace checker {

// realloc itself, the split's allocator at every start.
void* system_reallocate(void* block, std::size_t size);

// Entry 0 is the full path of the running program's file; entries 1..n
// are the arguments after the program's own name: argv as it comes, or, on
// a platform that hands over one raw command line, that line cut by
// split_command_line. A start with no arguments at all, not even the
// program's name, gives n = 0. Memory for the entries or for the path that
// cannot be had ends the run with run-time error 203. The split takes its
// memory from reallocate (a test gives one that fails).
void set_arguments(int argc, char** argv, Reallocate reallocate = system_reallocate);

// For a program that runs its checker on other arguments than its own (a
// judge front-end), after set_arguments: entries 1..count become these,
// entry 0 stays. No copy is made.
void replace_arguments(std::int32_t count, char** entries);

// n, the number of entries after entry 0.
std::int32_t argument_count();

// Entry i, whole; the empty text for any i outside 0..n.
const char* argument(std::int32_t i);

}  // namespace checker
