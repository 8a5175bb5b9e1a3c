// Files and handles: the standard handles, opening a file by name, reads,
// writes, and the system's error numbers as run-time error codes. One
// implementation per system (files_posix.cc, files_windows.cc; the
// standard handles' table with process_posix.cc and process_windows.cc,
// which take them), and a scripted one for the unit tests (fake.cc).
#pragma once

#include <cstdint>

namespace platform {

// Wide enough for a descriptor or a pointer-sized handle.
using Handle = std::intptr_t;
inline constexpr Handle kInvalidHandle = -1;

// The handles start() took (process.h): input, output and error;
// kInvalidHandle for one that was not open. Each platform defines the
// table, beside the rest of what its start writes; the look-ups are the
// same everywhere.
extern Handle standard_handles[3];
inline Handle standard_input() { return standard_handles[0]; }
inline Handle standard_output() { return standard_handles[1]; }
inline bool is_standard_handle(Handle handle) {
  return handle != kInvalidHandle &&
         (handle == standard_handles[0] || handle == standard_handles[1] || handle == standard_handles[2]);
}

// Opens an existing file for reading. On failure the handle is
// kInvalidHandle and error holds the run-time error code (2, 3, 5, ...).
struct OpenResult {
  Handle handle;
  std::uint16_t error;
};
OpenResult open_for_reading(const char* name);

// Reads up to size bytes; 0 at the end of the data. On failure the count is
// 0 and error holds the run-time error code.
struct ReadResult {
  std::int32_t count;
  std::uint16_t error;
};
ReadResult read(Handle handle, std::uint8_t* buffer, std::int32_t size);

// One write of the bytes; true only when all of them were taken.
bool write(Handle handle, const char* bytes, std::int32_t size);

void close(Handle handle);

// A console or terminal: a reader leaves it open, and the report keeps
// short on it. For a file open_for_reading opened, the answer costs no
// further call to the system.
bool is_character_device(Handle handle);

// The run-time error code for a system error number (errno on Linux, a
// GetLastError number on Windows).
std::uint16_t map_os_error(int os_error);

}  // namespace platform
