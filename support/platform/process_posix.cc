// The process on a POSIX system: the standard descriptors and their
// look-ups, the program's path as the system tells it (posix_system.h) and
// _exit. Nothing here depends on the processor.
#include "files.h"
#include "posix_system.h"
#include "process.h"

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {
namespace process_posix_local {
namespace {

char own_path[PATH_MAX + 1];
bool own_path_known = false;

}  // namespace
}  // namespace process_posix_local

// The standard handles start() takes (files.h), pending until it has
// taken them: set at first, beside the table in the data that the start
// writes anyway, so that it costs no page of its own.
Handle standard_handles[3] = {kInvalidHandle, kInvalidHandle, kInvalidHandle};
bool standard_handles_pending = true;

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
  using namespace process_posix_local;
  if (!own_path_known) {
    if (!posix_system::read_own_path(own_path, sizeof own_path)) return fallback;
    own_path_known = true;
  }
  return own_path;
}

void exit_process(std::uint32_t code) { ::_exit(code > 255 ? 255 : static_cast<int>(code)); }

}  // namespace platform
