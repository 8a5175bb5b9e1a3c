// The process: its start, its arguments and its exit. One implementation
// per system (process_posix.cc, process_windows.cc), and a scripted one
// for the unit tests (fake.cc).
#pragma once

#include <cstdint>

#include "files.h"

namespace platform {

// Takes the standard handles. A standard handle that is not open is
// taken as kInvalidHandle, so that writing to it fails instead of landing
// in a file opened later under the same number.
void start();
// Whether start() has run: a report due before it (a fault in the start's
// first instructions) takes the handles itself. Set by each platform's
// start, beside the handles' table.
extern bool standard_handles_pending;
inline bool started() { return !standard_handles_pending; }

// The command line as one raw string, the program's name as typed
// included, on a system that hands it over that way; null where the
// arguments come already split (main's argv).
const char* raw_command_line();

// Gets the full path of the running program's file ready for
// program_path; false when memory for it cannot be had. A system that
// keeps the path at no cost looks it up only when program_path asks.
bool prepare_program_path();

// That path, whole; fallback when the system cannot tell.
const char* program_path(const char* fallback);

[[noreturn]] void exit_process(std::uint32_t code);

}  // namespace platform
