// The process on Linux: the standard descriptors, /proc/self/exe and
// _exit. Nothing here depends on the processor.
#include "process.h"
#include "standard_handles.h"

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {
namespace {

char own_path[PATH_MAX + 1];
bool own_path_known = false;

}  // namespace

void start() {
  // A reader that has gone away must make the write fail (101), not kill us.
  std::signal(SIGPIPE, SIG_IGN);
  // One poll asks after all three: a descriptor that is not open comes
  // back marked invalid. Should the poll itself fail, each is asked alone.
  pollfd descriptors[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const bool polled = ::poll(descriptors, 3, 0) >= 0;
  for (int fd = 0; fd < 3; ++fd) {
    const bool is_open = polled ? (descriptors[fd].revents & POLLNVAL) == 0 : ::fcntl(fd, F_GETFD) != -1;
    if (is_open) {
      standard_handles[fd] = fd;
    } else {
      // Keep the number taken so that no file we open gets it.
      ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
  }
  standard_handles_pending = false;
}

// The arguments come split, in argv.
const char* raw_command_line() { return nullptr; }

// The path lies in a static buffer, so nothing can run short: it is read
// when first asked for, which most runs never do.
bool prepare_program_path() { return true; }

const char* program_path(const char* fallback) {
  if (!own_path_known) {
    const ssize_t length = ::readlink("/proc/self/exe", own_path, sizeof own_path - 1);
    if (length <= 0) return fallback;
    own_path[length] = '\0';
    own_path_known = true;
  }
  return own_path;
}

void exit_process(std::uint32_t code) { ::_exit(code > 255 ? 255 : static_cast<int>(code)); }

}  // namespace platform
