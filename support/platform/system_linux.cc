// What POSIX leaves to Linux: the error of a drive without its medium and
// the link to the running program's file.
#include "posix_system.h"

#include <cerrno>
#include <unistd.h>

namespace platform {
namespace posix_system {

bool is_no_medium(int os_error) { return os_error == ENOMEDIUM; }

bool read_own_path(char* buffer, std::size_t size) {
  const ssize_t length = ::readlink("/proc/self/exe", buffer, size - 1);
  if (length <= 0) return false;
  buffer[length] = '\0';
  return true;
}

}  // namespace posix_system
}  // namespace platform
