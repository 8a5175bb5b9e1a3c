// For the platform files only: the system's error numbers as run-time
// error codes.
#pragma once

#include <cstdint>

namespace platform {

// The run-time error code for a system error number (errno on Linux, a
// GetLastError number on Windows).
std::uint16_t map_os_error(int os_error);

}  // namespace platform
