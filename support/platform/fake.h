// A scripted platform for unit tests: files are byte strings handed out in
// blocks of chosen sizes, and every write is recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "faults.h"
#include "files.h"
#include "process.h"

namespace platform::fake {

// Forgets every file, write and setting.
void reset();

// A file that open_for_reading finds under this name. Reads deliver at most
// the next size of blocks in turn (the last one repeats), never more than
// asked; a read_error ends the data with that error code instead of 0.
void add_file(const std::string& name, const std::string& content,
              std::vector<std::int32_t> blocks = {}, std::uint16_t read_error = 0);
// What standard input holds.
void set_standard_input(const std::string& content);

// How many reads were made, and the writes as they were made.
int read_calls();
const std::vector<std::string>& writes();
// What raw_command_line gives; null (the start) for argv as it comes.
void set_raw_command_line(const char* line);
// prepare_program_path finds no memory for the path.
void fail_program_path();
// The next count writes succeed, every later one fails.
void fail_writes_after(int count);
// Writes asked for, failed ones included.
int write_calls();

// How many bytes of the named file reads have handed out so far.
std::size_t delivered(const std::string& name);

// exit_process calls the hook, which must not return (a harness jumps back
// into itself); without one it aborts.
void set_exit_hook(void (*hook)(std::uint32_t code));

}  // namespace platform::fake
