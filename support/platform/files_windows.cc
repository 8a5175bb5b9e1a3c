// Files and handles on Windows (MinGW-w64): kernel32. Nothing here
// depends on the processor.
#include "files.h"
#include "long_name_windows.h"
#include "support/run_time_codes.h"

#include <windows.h>

#include <cstring>

namespace platform {
namespace files_windows_local {
namespace {

HANDLE as_handle(Handle handle) { return reinterpret_cast<HANDLE>(handle); }
Handle from_handle(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

std::uint16_t last_error_code() { return map_os_error(static_cast<int>(::GetLastError())); }

// The ANSI calls stop at MAX_PATH; a longer name is opened through the
// wide call.
HANDLE open_long_name(DWORD share) {
  const wchar_t* name = windows::long_name();
  if (name == nullptr) {
    ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return INVALID_HANDLE_VALUE;
  }
  return ::CreateFileW(name, GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace
}  // namespace files_windows_local

std::uint16_t map_os_error(int os_error) {
  using namespace run_time_code;
  if (os_error >= kShiftedPlatformErrorsFirst && os_error <= kShiftedPlatformErrorsLast) {
    return static_cast<std::uint16_t>(os_error + kPlatformErrorShift);
  }
  if (os_error == ERROR_SHARING_VIOLATION) return kAccessDenied;
  const auto code = static_cast<std::uint16_t>(os_error);
  // 0 and 1 would pass for a verdict: a general failure instead.
  static_assert(kDeviceFailure == ERROR_GEN_FAILURE + kPlatformErrorShift, "the general failure, shifted");
  return code <= 1 ? kDeviceFailure : code;
}

// Readers share the file; a writer holding it open still refuses it
// (sharing violation).
OpenResult open_for_reading(const char* name) { return windows::open_existing(name, FILE_SHARE_READ); }

OpenResult windows::open_existing(const char* name, DWORD share) {
  using namespace files_windows_local;
  const std::size_t length = windows::convert_name(name);
  if (length == windows::kLongestName) return {kInvalidHandle, map_os_error(ERROR_FILENAME_EXCED_RANGE)};
  // No child process needs the handle.
  const HANDLE handle = length < MAX_PATH ? ::CreateFileA(windows::converted_name, GENERIC_READ, share, nullptr,
                                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                          : open_long_name(share);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return {kInvalidHandle, last_error_code()};
  return {from_handle(handle), 0};
}

ReadResult read(Handle handle, std::uint8_t* buffer, std::int32_t size) {
  DWORD count = 0;
  if (::ReadFile(files_windows_local::as_handle(handle), buffer, static_cast<DWORD>(size), &count, nullptr)) {
    return {static_cast<std::int32_t>(count), 0};
  }
  const DWORD error = ::GetLastError();
  // A pipe whose writer has closed it has ended, as a file does.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};
  return {0, map_os_error(static_cast<int>(error))};
}

bool write(Handle handle, const char* bytes, std::int32_t size) {
  if (handle == kInvalidHandle) return false;
  DWORD written = 0;
  return ::WriteFile(files_windows_local::as_handle(handle), bytes, static_cast<DWORD>(size), &written, nullptr) &&
         written == static_cast<DWORD>(size);
}

void close(Handle handle) { ::CloseHandle(files_windows_local::as_handle(handle)); }

bool is_character_device(Handle handle) {
  return handle != kInvalidHandle && ::GetFileType(files_windows_local::as_handle(handle)) == FILE_TYPE_CHAR;
}

}  // namespace platform
