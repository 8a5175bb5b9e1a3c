// Graphviz's dot for the explain tools on Windows (kernel32): CreateProcess
// of dot.exe, found on PATH, with its arguments quoted as the C runtime
// and CommandLineToArgvW cut them, no shell between.
#include "platform_explain.h"

#include <cstddef>
#include <cstring>

#include <windows.h>

namespace platform {
namespace platform_explain_windows_local {
namespace {

// "dot -Tsvg -o " and the quoted path: each byte of the path at most twice,
// and the quotes.
char command_line[32 + 2 * MAX_PATH * 4 + 3];

// Appends the argument in double quotes: n backslashes before a quote (or
// before the closing one) become 2n, a quote \".
bool append_quoted(std::size_t& used, const char* argument) {
  const auto put = [&](char c) {
    if (used + 1 >= sizeof command_line) return false;
    command_line[used++] = c;
    return true;
  };
  if (!put('"')) return false;
  std::size_t backslashes = 0;
  for (const char* p = argument;; ++p) {
    if (*p == '\\') {
      ++backslashes;
      continue;
    }
    const bool closing = *p == '\0';
    const std::size_t times = closing || *p == '"' ? 2 * backslashes : backslashes;
    for (std::size_t i = 0; i < times; ++i) {
      if (!put('\\')) return false;
    }
    backslashes = 0;
    if (closing) break;
    if (*p == '"' && !put('\\')) return false;
    if (!put(*p)) return false;
  }
  if (!put('"')) return false;
  command_line[used] = '\0';
  return true;
}

bool feed(HANDLE pipe, std::string_view source) {
  while (!source.empty()) {
    const DWORD size = source.size() > 65536 ? 65536 : static_cast<DWORD>(source.size());
    DWORD written = 0;
    if (!WriteFile(pipe, source.data(), size, &written, nullptr) || written == 0) return false;
    source.remove_prefix(written);
  }
  return true;
}

}  // namespace
}  // namespace platform_explain_windows_local

LayoutOutcome render_svg(std::string_view source, const char* svg_path) {
  using namespace platform_explain_windows_local;
  static const char kStart[] = "dot -Tsvg -o ";
  std::size_t used = sizeof kStart - 1;
  std::memcpy(command_line, kStart, used);
  if (!append_quoted(used, svg_path)) return LayoutOutcome::dot_failed;
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return LayoutOutcome::dot_failed;
  // Only the reading end goes to dot: with the writing end it would never
  // see the end of its input.
  SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = read_end;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process;
  const BOOL started =
      CreateProcessA(nullptr, command_line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  const DWORD error = started ? 0 : GetLastError();
  CloseHandle(read_end);
  if (!started) {
    CloseHandle(write_end);
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? LayoutOutcome::no_dot
                                                                          : LayoutOutcome::dot_failed;
  }
  const bool fed = feed(write_end, source);
  CloseHandle(write_end);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return fed && code == 0 ? LayoutOutcome::drawn : LayoutOutcome::dot_failed;
}

}  // namespace platform
