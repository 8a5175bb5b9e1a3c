// The look-ups on the standard handles, the same on every system.
#include "standard_handles.h"

namespace platform {

Handle standard_handles[3] = {kInvalidHandle, kInvalidHandle, kInvalidHandle};
bool standard_handles_pending = true;

bool started() { return !standard_handles_pending; }

Handle standard_input() { return standard_handles[0]; }
Handle standard_output() { return standard_handles[1]; }

bool is_standard_handle(Handle handle) {
  return handle != kInvalidHandle &&
         (handle == standard_handles[0] || handle == standard_handles[1] ||
          handle == standard_handles[2]);
}

}  // namespace platform
