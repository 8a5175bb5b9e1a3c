// For the POSIX platform files (files_posix.cc, process_posix.cc): the few
// things they need that POSIX leaves to each system. One implementation
// per such system (system_linux.cc).
#pragma once

#include <cstddef>

namespace platform {
namespace posix_system {

// Whether an error number says that a drive holds no medium.
bool is_no_medium(int os_error);

// The full path of the running program's file into buffer, ended by a
// NUL; false when the system cannot tell or the path does not fit.
bool read_own_path(char* buffer, std::size_t size);

}  // namespace posix_system
}  // namespace platform
