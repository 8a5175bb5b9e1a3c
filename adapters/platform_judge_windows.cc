// The judge front-ends' services on Windows (MinGW-w64): kernel32.
//
// Where it differs from POSIX:
// - A judge on Windows stops a check by a console control event (Ctrl+C,
//   Ctrl+Break, the console closed, log-off, shut-down), the nearest there
//   is to the POSIX signals; each ends the check with the code. A time
//   limit enforced by TerminateProcess or a job object ends the process
//   with the code its caller chose: nothing in the process can catch it.
// - Names may use '/' or '\'; a name of MAX_PATH bytes or more is created
//   through the wide call with the \\?\ prefix, as files_windows.cc opens
//   one.
// - The judge's arguments are cut from the raw command line by the
//   platform's rules, which a judge on Windows quotes by, not by the
//   checkers' own; the files are opened sharing reading, writing and
//   deleting; names, in the ANSI code page, become UTF-8 for the texts.
#include "platform_judge.h"

#include "support/platform/long_name_windows.h"
#include "support/platform/process.h"
#include "support/platform/process.h"

#include <windows.h>

#include <cstring>

namespace platform {
namespace platform_judge_windows_local {
namespace {

char joined_path[windows::kLongestName];

std::uint32_t interrupt_code = 0;

// The judge's arguments, cut: the command line holds at most 32767
// characters, each at most two bytes in the ANSI code page, and at most
// one argument in every two of them. What lies past that is not read.
constexpr std::size_t kCommandLineBytes = 2 * 32768;
constexpr std::int32_t kMostArguments = 32768 / 2;
char argument_bytes[kCommandLineBytes + 1];
char* argument_entries[kMostArguments + 2];

// A name as UTF-8 (by way of windows::wide_name): each of its characters
// at most three bytes.
char name_utf8[3 * windows::kLongestName];

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Past the program's name, which has rules of its own: to the closing
// double quote when it opens with one, else to the first blank; a
// backslash is part of it.
const char* past_program_name(const char* line) {
  if (*line == '"') {
    ++line;
    while (*line != '\0' && *line != '"') ++line;
    return *line == '"' ? line + 1 : line;
  }
  while (*line != '\0' && !is_blank(*line)) ++line;
  return line;
}

BOOL WINAPI exit_interrupted(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // On a thread of its own: the main thread may be in a read.
      exit_process(interrupt_code);
  }
  return FALSE;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Puts "\name" after the first `used` bytes of joined_path, its slashes
// as backslashes; false when the whole path does not fit.
bool append_to_path(std::size_t used, const char* name) {
  const std::size_t name_length = std::strlen(name);
  if (used + 1 + name_length + 1 > sizeof joined_path) return false;
  joined_path[used] = '\\';
  for (std::size_t i = 0; i <= name_length; ++i) joined_path[used + 1 + i] = name[i] == '/' ? '\\' : name[i];
  return true;
}

// The converted name created through the wide call, which takes it whole.
HANDLE create_long_name() {
  const wchar_t* name = windows::long_name();
  if (name == nullptr) return INVALID_HANDLE_VALUE;
  return ::CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

}  // namespace
}  // namespace platform_judge_windows_local

JudgeArguments judge_arguments(int, char**) {
  using namespace platform_judge_windows_local;
  const char* at = past_program_name(::GetCommandLineA());
  char* out = argument_bytes;
  char* const out_end = argument_bytes + kCommandLineBytes;
  std::int32_t count = 0;
  for (;;) {
    while (is_blank(*at)) ++at;
    if (*at == '\0' || out >= out_end || count == kMostArguments) break;
    argument_entries[++count] = out;
    bool quoted = false;
    while (*at != '\0' && (quoted || !is_blank(*at)) && out < out_end) {
      if (*at == '\\') {
        std::size_t backslashes = 0;
        while (at[backslashes] == '\\') ++backslashes;
        // Before a double quote, each pair is one backslash and an odd
        // one makes the quote a character; elsewhere they are all kept.
        const bool before_quote = at[backslashes] == '"';
        std::size_t kept = before_quote ? backslashes / 2 : backslashes;
        for (; kept != 0 && out < out_end; --kept) *out++ = '\\';
        at += backslashes;
        if (before_quote && backslashes % 2 == 1 && out < out_end) {
          *out++ = '"';
          ++at;
        }
      } else if (*at == '"') {
        // Inside a quoted stretch a doubled quote is one quote, and ends
        // the stretch.
        if (quoted && at[1] == '"') {
          *out++ = '"';
          at += 2;
          quoted = false;
        } else {
          quoted = !quoted;
          ++at;
        }
      } else {
        *out++ = *at++;
      }
    }
    *out++ = '\0';
  }
  argument_entries[count + 1] = nullptr;
  return {argument_entries, count};
}

OpenResult open_shared(const char* name) {
  return windows::open_existing(name, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

std::string_view name_text(const char* name) {
  using namespace platform_judge_windows_local;
  const int wide = ::MultiByteToWideChar(CP_ACP, 0, name, -1, windows::wide_name, windows::kLongestName);
  const int bytes = wide == 0 ? 0
                              : ::WideCharToMultiByte(CP_UTF8, 0, windows::wide_name, -1, name_utf8,
                                                      sizeof name_utf8, nullptr, nullptr);
  // Without the terminating zero; a name that cannot be converted, as it is.
  return bytes > 0 ? std::string_view(name_utf8, static_cast<std::size_t>(bytes - 1)) : std::string_view(name);
}

Handle standard_error() { return standard_handles[2]; }

Handle create_file(const char* path) {
  using namespace platform_judge_windows_local;
  const std::size_t length = windows::convert_name(path);
  if (length == windows::kLongestName) return kInvalidHandle;
  // Emptied when it exists; readers may look at it while it is written;
  // no child process inherits the handle.
  const HANDLE handle = length < MAX_PATH
                            ? ::CreateFileA(windows::converted_name, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                            : create_long_name();
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return kInvalidHandle;
  return reinterpret_cast<Handle>(handle);
}

Handle create_in_directory(const char* directory, const char* name) {
  using namespace platform_judge_windows_local;
  std::size_t directory_length = std::strlen(directory);
  if (directory_length >= sizeof joined_path) return kInvalidHandle;
  std::memcpy(joined_path, directory, directory_length);
  // "feedback\" and "feedback" name one directory.
  if (directory_length != 0 && is_separator(joined_path[directory_length - 1])) --directory_length;
  if (!append_to_path(directory_length, name)) return kInvalidHandle;
  return create_file(joined_path);
}

const char* file_above_program(int levels, const char* relative) {
  using namespace platform_judge_windows_local;
  const char* program = program_path("");
  if (program == nullptr) return nullptr;
  const std::size_t length = std::strlen(program);
  if (length == 0 || length >= sizeof joined_path) return nullptr;
  std::memcpy(joined_path, program, length + 1);
  for (int i = 0; i <= levels; ++i) {
    char* cut = nullptr;
    for (char* at = joined_path; *at != '\0'; ++at) {
      if (is_separator(*at)) cut = at;
    }
    if (cut == nullptr) return nullptr;
    *cut = '\0';
  }
  if (!append_to_path(std::strlen(joined_path), relative)) return nullptr;
  const DWORD attributes = ::GetFileAttributesA(joined_path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? joined_path
                                                                                                : nullptr;
}

void exit_on_interrupts(std::uint32_t code) {
  platform_judge_windows_local::interrupt_code = code;
  // A judge that started the check in a new process group passes Ctrl+C
  // on as ignored; it is taken back, as a POSIX handler takes a signal
  // that was ignored.
  ::SetConsoleCtrlHandler(nullptr, FALSE);
  ::SetConsoleCtrlHandler(platform_judge_windows_local::exit_interrupted, TRUE);
}

}  // namespace platform
