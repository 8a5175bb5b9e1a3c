// The few services the judge front-ends need beyond the checkers' own:
// the judge's arguments as the platform cuts them, files opened while
// the judge holds them, names as UTF-8 text, the standard error handle, a
// file created in a given directory, and an exit code for the signals by
// which a judge interrupts a check. One
// implementation per platform (platform_judge_posix.cc,
// platform_judge_windows.cc, chosen in cmake/checkers.cmake); the checkers
// themselves never use these.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/platform/files.h"

namespace platform {

// The judge's arguments after the program's name: entries[1..count],
// entries[count + 1] null.
struct JudgeArguments {
  char** entries;
  std::int32_t count;
};

// main's arguments, cut by the platform's own rules, the ones the judge
// quoted them by: main's argv where the system hands them over cut; on
// Windows the raw command line cut as the C runtime's argv and
// CommandLineToArgvW cut it (only double quotes group; backslashes escape
// a double quote), not by the checkers' own rules.
JudgeArguments judge_arguments(int argc, char** argv);

// Opens an existing file for reading as open_for_reading does, except
// that on Windows others may hold it open meanwhile, for reading, writing
// or deleting: a judge may still hold the contestant's output.
OpenResult open_shared(const char* name);

// A file's name, as the arguments give it, as UTF-8 text: on Windows
// converted from the ANSI code page; elsewhere its bytes as they are.
// Valid until the next call.
std::string_view name_text(const char* name);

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
