// For the platform files only: the table of standard handles that the
// system's start() fills, read by the look-ups of files.h.
#pragma once

#include "files.h"

namespace platform {

// Input, output and error; kInvalidHandle for one that is not open.
extern Handle standard_handles[3];
// Cleared once start() has taken them. Set at first, beside the table in
// the data that the start writes anyway, so that it costs no page of its own.
extern bool standard_handles_pending;

}  // namespace platform
