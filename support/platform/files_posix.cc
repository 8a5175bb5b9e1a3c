// Files and handles on a POSIX system: system calls on descriptors.
// Nothing here depends on the processor; what POSIX leaves to the system
// is posix_system.h's.
#include "files.h"
#include "posix_system.h"
#include "support/run_time_codes.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace files_posix_local {
namespace {

// A name no longer than this cannot be opened anyway (ENAMETOOLONG).
char converted_name[PATH_MAX];

// Into converted_name, with the backslashes of a name written for Windows
// as slashes. Gives false when the name does not fit, which the caller
// reports as a name that is too long.
bool convert_name(const char* name) {
  std::size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    if (i + 1 >= sizeof converted_name) return false;
    converted_name[i] = name[i] == '\\' ? '/' : name[i];
  }
  converted_name[i] = '\0';
  return true;
}

// For a file that does not exist, in converted_name: 3 when a directory on
// its path is missing as well, the way Windows tells "path not found" from
// "file not found".
std::uint16_t missing_file_code() {
  char* slash = std::strrchr(converted_name, '/');
  if (slash == nullptr || slash == converted_name) return run_time_code::kFileNotFound;
  *slash = '\0';
  struct stat parent;
  const bool parent_exists = ::stat(converted_name, &parent) == 0;
  *slash = '/';
  return parent_exists ? run_time_code::kFileNotFound : run_time_code::kPathNotFound;
}

// What the fstat of open_for_reading told of the descriptors it opened,
// so that is_character_device needs no second one: bit fd of unknown
// clear once known, of character_devices set when it is one. Higher
// descriptors are asked again. Every descriptor starts unknown, which
// keeps the record among the initialised data the start-up writes anyway
// rather than on a zero page of its own.
struct Descriptors {
  std::uint64_t unknown;
  std::uint64_t character_devices;
};
Descriptors descriptors = {~std::uint64_t{0}, 0};

void describe(int fd, bool character_device) {
  if (fd < 0 || fd >= 64) return;
  const std::uint64_t bit = std::uint64_t{1} << fd;
  descriptors.unknown &= ~bit;
  if (character_device) {
    descriptors.character_devices |= bit;
  } else {
    descriptors.character_devices &= ~bit;
  }
}

void forget(int fd) {
  if (fd < 0 || fd >= 64) return;
  descriptors.unknown |= std::uint64_t{1} << fd;
}

}  // namespace
}  // namespace files_posix_local

std::uint16_t map_os_error(int os_error) {
  using namespace run_time_code;
  switch (os_error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOMEM:
      return kNotEnoughMemory;
    case ENXIO:
    case ENODEV:
      return kDriveNotReady;
    default:  // EIO and whatever else a device may report
      return posix_system::is_no_medium(os_error) ? kDriveNotReady : kDeviceFailure;
  }
}

OpenResult open_for_reading(const char* name) {
  using namespace files_posix_local;
  // A name is copied only to turn its backslashes into slashes: the copy
  // would cost a page of its own.
  const bool converted = std::strchr(name, '\\') != nullptr;
  if (converted && !convert_name(name)) return {kInvalidHandle, map_os_error(ENAMETOOLONG)};
  const char* path = converted ? converted_name : name;
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    const int error = errno;
    if (error != ENOENT) return {kInvalidHandle, map_os_error(error)};
    // The look at the parent directory cuts the name in place.
    if (!converted && !convert_name(name)) return {kInvalidHandle, map_os_error(ENAMETOOLONG)};
    return {kInvalidHandle, missing_file_code()};
  }
  // A directory opens here but is refused where the names come from.
  struct stat info;
  const bool known = ::fstat(fd, &info) == 0;
  if (known && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return {kInvalidHandle, map_os_error(EISDIR)};
  }
  describe(fd, known && S_ISCHR(info.st_mode));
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

void close(Handle handle) {
  files_posix_local::forget(static_cast<int>(handle));
  ::close(static_cast<int>(handle));
}

bool is_character_device(Handle handle) {
  if (handle >= 0 && handle < 64 && (files_posix_local::descriptors.unknown >> handle & 1) == 0) {
    return (files_posix_local::descriptors.character_devices >> handle & 1) != 0;
  }
  struct stat info;
  return ::fstat(static_cast<int>(handle), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace platform
