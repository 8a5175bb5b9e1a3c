// What of a run a judge front-end must see: the arguments, each file as
// it is opened and each block as it is read (with the file's role), each
// acquaintance pair of the input with its line (for the jury's proof),
// each message line as the table has it, each write of the output, and
// the end of the run. The checkers' support calls these, never the
// platform directly, for exactly these steps.
//
// Each kind of program links one implementation, as it links one platform
// file: the plain programs, the input validators and the fuzz harness
// run_seam_plain.cc, which hands every call to the platform and drops what
// only a front-end needs; each judge front-end adapters/frontend.cc.
#pragma once

#include <cstdint>

#include "file_layout.h"
#include "platform/files.h"

namespace checker {
struct WrittenLine;  // checker_steps.h
}  // namespace checker

namespace run_seam {

// The start's arguments, as main has them; ends by handing the checker's
// own arguments to checker::set_arguments (a front-end: set_arguments with
// these, then replace_arguments with the checker's).
void take_arguments(int argc, char** argv);

// Opens the named file of this role (never the empty name: standard input
// needs no opening).
platform::OpenResult open(const char* name, checker::FileRole role);

// The next block of the file of this role.
platform::ReadResult read(checker::FileRole role, platform::Handle handle, std::uint8_t* buffer,
                          std::int32_t size);

// The input's next acquaintance pair, as read and before it is checked,
// with the line on which its first guest stands.
void pair_read(std::int32_t a, std::int32_t b, std::uint32_t line);

// The message line about to be written: its entry in the table and its
// numbers.
void line_written(const checker::WrittenLine& line);

// One write of the checker's output; true only when all of it was taken.
bool write(platform::Handle handle, const char* bytes, std::int32_t size);

// The run is over with this exit code; every line has gone out.
[[noreturn]] void end(std::uint32_t code);

}  // namespace run_seam
