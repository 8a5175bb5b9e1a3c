// For a harness that runs a checker's main routine many times in one
// process (the fuzz targets): every static of a run back to what a fresh
// process has. A process runs once, so nothing else calls these.
#pragma once

namespace checker {

// The support's: the message and report writers, the pending status, the
// outermost frame.
void reset_support_state();

// The program's own tables; the harness defines it, as it knows which
// program it runs (groupcheck/tables.h, partitioncheck/tables.h).
void reset_program_state();

}  // namespace checker
