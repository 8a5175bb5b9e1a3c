// The few services the judge front-ends need beyond the checkers' own:
// the standard error handle, a file created in a given directory, and an
// exit code for the signals by which a judge interrupts a check. One
// implementation per platform (platform_judge_posix.cc,
// platform_judge_windows.cc, chosen in cmake/checkers.cmake); the checkers
// themselves never use these.
#pragma once

#include <cstdint>

#include "support/platform/files.h"

namespace platform {

// kInvalidHandle when standard error is not open.
Handle standard_error();

// Creates the file of that path, or empties it when it exists, for
// writing; kInvalidHandle when that cannot be done.
Handle create_file(const char* path);

// create_file of directory/name.
Handle create_in_directory(const char* directory, const char* name);

// The path of an existing file that lies `levels` directories above the
// running program's own directory, then down `relative`; null when there
// is no such file.
const char* file_above_program(int levels, const char* relative);

// From now on, a hang-up, an interrupt, a quit, a termination or a timer
// signal ends the process with this code instead of by the signal; on
// Windows, a console control event (Ctrl+C, Ctrl+Break, close, log-off,
// shut-down).
void exit_on_interrupts(std::uint32_t code);

}  // namespace platform
