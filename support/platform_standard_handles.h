// The standard handles as a platform's start() takes them, and the
// look-ups on them, which are the same on every platform. Included by the
// one platform file of a build, which fills the table in start().
#pragma once

#include "platform.h"

namespace platform {
namespace {

// Input, output and error; kInvalidHandle for one that is not open.
Handle standard_handles[3] = {kInvalidHandle, kInvalidHandle, kInvalidHandle};

}  // namespace

Handle standard_input() { return standard_handles[0]; }
Handle standard_output() { return standard_handles[1]; }

bool is_standard_handle(Handle handle) {
  return handle != kInvalidHandle &&
         (handle == standard_handles[0] || handle == standard_handles[1] ||
          handle == standard_handles[2]);
}

}  // namespace platform
