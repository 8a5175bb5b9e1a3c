// Linux and other POSIX systems.
#include "platform.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

Handle standard_handles[3] = {kInvalidHandle, kInvalidHandle, kInvalidHandle};

// A name no longer than this cannot be opened anyway (ENAMETOOLONG).
char converted_name[PATH_MAX];
char own_path[PATH_MAX + 1];

// Names written for the other platform use backslashes as separators.
// Gives false when the name does not fit, which the caller reports as a
// name that is too long.
bool convert_name(const char* name) {
  std::size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    if (i + 1 >= sizeof converted_name) return false;
    converted_name[i] = name[i] == '\\' ? '/' : name[i];
  }
  converted_name[i] = '\0';
  return true;
}

// For a file that does not exist: 3 when a directory on its path is missing
// as well, the way the other platform tells "path not found" from "file not
// found".
std::uint16_t missing_file_code() {
  char* slash = std::strrchr(converted_name, '/');
  if (slash == nullptr || slash == converted_name) return 2;
  *slash = '\0';
  struct stat parent;
  const bool parent_exists = ::stat(converted_name, &parent) == 0;
  *slash = '/';
  return parent_exists ? 2 : 3;
}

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

Handle standard_input() { return standard_handles[0]; }
Handle standard_output() { return standard_handles[1]; }

bool is_standard_handle(Handle handle) {
  return handle != kInvalidHandle &&
         (handle == standard_handles[0] || handle == standard_handles[1] ||
          handle == standard_handles[2]);
}

std::uint16_t map_os_error(int os_error) {
  switch (os_error) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
      return 5;
    case EMFILE:
    case ENFILE:
      return 4;
    case ENOMEM:
      return 8;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return 152;
    default:  // EIO and whatever else a device may report
      return 162;
  }
}

OpenResult open_for_reading(const char* name) {
  if (!convert_name(name)) return {kInvalidHandle, map_os_error(ENAMETOOLONG)};
  int fd;
  do {
    fd = ::open(converted_name, O_RDONLY | O_CLOEXEC);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    const int error = errno;
    return {kInvalidHandle, error == ENOENT ? missing_file_code() : map_os_error(error)};
  }
  // A directory opens here but is refused where the names come from.
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return {kInvalidHandle, map_os_error(EISDIR)};
  }
  return {fd, 0};
}

ReadResult read(Handle handle, std::uint8_t* buffer, std::int32_t size) {
  for (;;) {
    const ssize_t count = ::read(static_cast<int>(handle), buffer, static_cast<std::size_t>(size));
    if (count >= 0) return {static_cast<std::int32_t>(count), 0};
    if (errno != EINTR) return {0, map_os_error(errno)};
  }
}

bool write(Handle handle, const char* bytes, std::int32_t size) {
  for (;;) {
    const ssize_t count = ::write(static_cast<int>(handle), bytes, static_cast<std::size_t>(size));
    if (count >= 0) return count == size;
    if (errno != EINTR) return false;
  }
}

void close(Handle handle) { ::close(static_cast<int>(handle)); }

bool is_character_device(Handle handle) {
  struct stat info;
  return ::fstat(static_cast<int>(handle), &info) == 0 && S_ISCHR(info.st_mode);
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
