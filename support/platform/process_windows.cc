// The process on Windows (MinGW-w64): the standard handles and their
// look-ups, the raw command line, the module's path and ExitProcess.
// Nothing here depends on the processor.
#include "files.h"
#include "process.h"

#include <windows.h>

#include <cstdlib>

namespace platform {
namespace process_windows_local {
namespace {

Handle from_handle(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

}  // namespace
}  // namespace process_windows_local

// The standard handles start() takes (files.h), pending until it has
// taken them: set at first, beside the table in the data that the start
// writes anyway, so that it costs no page of its own.
Handle standard_handles[3] = {kInvalidHandle, kInvalidHandle, kInvalidHandle};
bool standard_handles_pending = true;

void start() {
  // No dialog box may wait for a grader that is not there: not for a
  // drive without a medium, nor for a fault that is left to the system.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  const DWORD which[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int i = 0; i < 3; ++i) {
    // A handle that is not there is none: a write to it fails.
    const HANDLE handle = ::GetStdHandle(which[i]);
    standard_handles[i] = handle == nullptr || handle == INVALID_HANDLE_VALUE
                              ? kInvalidHandle
                              : process_windows_local::from_handle(handle);
  }
  standard_handles_pending = false;
}

const char* raw_command_line() { return ::GetCommandLineA(); }

namespace process_windows_local {
namespace {

// The path once prepare_program_path has found it; null when the system
// could not tell.
const char* own_path = nullptr;

}  // namespace
}  // namespace process_windows_local

// At the start, since a long path needs memory.
bool prepare_program_path() {
  // Room for 255 bytes first, which most paths fit without an allocation;
  // longer ones grow the buffer.
  static char first[256];
  char* path = first;
  DWORD size = sizeof first;
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, path, size);
    if (length == 0) break;
    if (length < size) {  // whole: a cut path fills the buffer
      process_windows_local::own_path = path;
      return true;
    }
    if (path != first) std::free(path);
    if (size >= 1u << 20) break;
    size *= 2;
    path = static_cast<char*>(std::malloc(size));
    if (path == nullptr) return false;
  }
  return true;
}

const char* program_path(const char* fallback) {
  using process_windows_local::own_path;
  return own_path != nullptr ? own_path : fallback;
}

void exit_process(std::uint32_t code) { ::ExitProcess(code > 255 ? 255 : code); }

}  // namespace platform
