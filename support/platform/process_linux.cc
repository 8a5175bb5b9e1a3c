// The process on Linux: the standard descriptors, /proc/self/exe and
// _exit. Nothing here depends on the processor.
#include "process.h"
#include "standard_handles.h"

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

char own_path[PATH_MAX + 1];

}  // namespace

void start() {
  // A reader that has gone away must make the write fail (101), not kill us.
  std::signal(SIGPIPE, SIG_IGN);
  for (int fd = 0; fd < 3; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) {
      standard_handles[fd] = fd;
    } else {
      // Keep the number taken so that no file we open gets it.
      ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
  }
}

// The arguments come split, in argv.
const char* raw_command_line() { return nullptr; }

const char* program_path(const char* fallback) {
  const ssize_t length = ::readlink("/proc/self/exe", own_path, sizeof own_path - 1);
  if (length <= 0) return fallback;
  own_path[length] = '\0';
  return own_path;
}

void exit_process(std::uint32_t code) { ::_exit(code > 255 ? 255 : static_cast<int>(code)); }

}  // namespace platform
