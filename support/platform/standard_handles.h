// For the platform files only: the table of standard handles that the
// system's start() fills, read by the look-ups of files.h.
#pragma once

#include "files.h"

namespace platform {

// Input, output and error; kInvalidHandle for one that is not open.
extern Handle standard_handles[3];
// Set once start() has taken them.
extern bool standard_handles_taken;

}  // namespace platform
