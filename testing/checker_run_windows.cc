// Starting a checker on Windows (run under Wine): CreateProcessA with a
// command line built here or given raw, standard output a pipe, and a time
// limit after which the checker is terminated.
#include <gtest/gtest.h>

#include "checker_run.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace testing_support {
namespace {

constexpr DWORD kTimeoutMs = 20000;

std::string windows_path(const std::string& path) {
  std::string out = path;
  // Wine shows the Linux root as drive Z:.
  if (!out.empty() && out[0] == '/') out = "Z:" + out;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

// A handle the checker inherits.
SECURITY_ATTRIBUTES inheritable() {
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof attributes;
  attributes.bInheritHandle = TRUE;
  return attributes;
}

// One argument, quoted so that the checker's splitting gives it back: in
// double quotes, or in single quotes when it holds a double quote.
std::string quoted(const std::string& argument) {
  const char quote = argument.find('"') == std::string::npos ? '"' : '\'';
  if (argument.find(quote) != std::string::npos) ADD_FAILURE() << "cannot quote " << argument;
  return quote + argument + quote;
}

struct Started {
  PROCESS_INFORMATION process;
  bool ok;
};

Started start(const std::string& program, std::string command_line, HANDLE input, HANDLE output) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  const std::string application = windows_path(program);
  const BOOL ok = ::CreateProcessA(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                   nullptr, nullptr, &startup, &process);
  if (!ok) ADD_FAILURE() << "CreateProcessA " << application << ": error " << ::GetLastError();
  return {process, ok != FALSE};
}

// Everything that arrives on the pipe until the process has ended; a
// process past the limit is terminated. The end of the process, not of
// the pipe, ends the reading: Wine's helper processes may hold the pipe.
std::string read_until_ended(HANDLE pipe, HANDLE process, DWORD limit_ms, bool* killed) {
  std::string out;
  char buffer[4096];
  const ULONGLONG deadline = ::GetTickCount64() + limit_ms;
  for (;;) {
    DWORD available = 0;
    if (pipe != nullptr && ::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      DWORD got = 0;
      if (::ReadFile(pipe, buffer, sizeof buffer < available ? sizeof buffer : available, &got, nullptr)) {
        out.append(buffer, got);
      }
      continue;
    }
    if (::WaitForSingleObject(process, 2) == WAIT_OBJECT_0) {
      // Whatever it wrote just before it ended.
      while (pipe != nullptr && ::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        DWORD got = 0;
        if (!::ReadFile(pipe, buffer, sizeof buffer < available ? sizeof buffer : available, &got, nullptr)) break;
        out.append(buffer, got);
      }
      return out;
    }
    if (::GetTickCount64() > deadline && !*killed) {
      ::TerminateProcess(process, 0xDEAD);
      *killed = true;
    }
  }
}

}  // namespace

std::string reported_path(const std::string& program) { return windows_path(program); }

const int kEndedByBreakpoint = static_cast<int>(EXCEPTION_BREAKPOINT);

bool can_deny_reading() { return false; }

RunResult run(const std::string& program, const std::vector<std::string>& arguments,
              const RunOptions& options) {
  TempDir scratch;
  const std::string input_name = scratch.file("stdin", options.standard_input);
  SECURITY_ATTRIBUTES inherit = inheritable();
  HANDLE input = ::CreateFileA(input_name.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);

  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  HANDLE output = nullptr;
  switch (options.standard_output) {
    case Stdout::closed:
      break;  // no handle at all
    case Stdout::full_device:
      // No device that is always full: a handle that refuses every write.
      output = ::CreateFileA(input_name.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      break;
    case Stdout::terminal:
      ADD_FAILURE() << "no console to capture here: the Windows console tests stand apart";
      return {"", -1};
    case Stdout::pipe:
    case Stdout::reader_gone:
      if (!::CreatePipe(&read_end, &write_end, &inherit, 1 << 16)) {
        ADD_FAILURE() << "CreatePipe: error " << ::GetLastError();
        return {"", -1};
      }
      ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
      output = write_end;
      if (options.standard_output == Stdout::reader_gone) {
        ::CloseHandle(read_end);
        read_end = nullptr;
      }
      break;
  }

  std::string command_line;
  if (options.raw_command_line) {
    command_line = *options.raw_command_line;
  } else if (!options.no_arguments_at_all) {
    command_line = quoted(options.program_name.empty() ? windows_path(program) : options.program_name);
    for (const std::string& a : arguments) command_line += " " + quoted(a);
  }
  const Started started = start(program, command_line, input, output);
  ::CloseHandle(input);
  if (output != nullptr) ::CloseHandle(output);
  if (!started.ok) {
    if (read_end != nullptr) ::CloseHandle(read_end);
    return {"", -1};
  }
  if (options.while_running) options.while_running(static_cast<int>(started.process.dwProcessId));
  const DWORD limit_ms = options.kill_after_ms > 0 ? static_cast<DWORD>(options.kill_after_ms) : kTimeoutMs;
  bool killed = false;
  std::string text = read_until_ended(read_end, started.process.hProcess, limit_ms, &killed);
  if (read_end != nullptr) ::CloseHandle(read_end);
  ::WaitForSingleObject(started.process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(started.process.hProcess, &code);
  ::CloseHandle(started.process.hProcess);
  ::CloseHandle(started.process.hThread);
  if (killed && options.kill_after_ms == 0) ADD_FAILURE() << "the checker did not end in time";
  return {text, static_cast<int>(code), killed};
}

std::string addr2line(const std::string& program, const std::string& flags, const std::string& address) {
  // The cross binutils, a Linux program that Wine starts like any other.
  TempDir scratch;
  const std::string out_name = scratch.file("addr2line", "");
  SECURITY_ATTRIBUTES inherit = inheritable();
  HANDLE out = ::CreateFileA(out_name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const std::string tool = "/usr/bin/x86_64-w64-mingw32-addr2line";
  std::string command_line = tool + " " + flags + " -e " + program + " 0x" + address;
  const Started started = start(tool, command_line, nullptr, out);
  ::CloseHandle(out);
  if (!started.ok) return "";
  ::WaitForSingleObject(started.process.hProcess, kTimeoutMs);
  ::CloseHandle(started.process.hProcess);
  ::CloseHandle(started.process.hThread);
  std::string lines;
  HANDLE in = ::CreateFileA(out_name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) lines.append(buffer, got);
  ::CloseHandle(in);
  return lines;
}

TempDir::TempDir() {
  static unsigned counter = 0;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    const std::string name = "checker-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetTickCount64()) + "-" + std::to_string(counter++);
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) {
      path_ = (base / name).string();
      return;
    }
    if (error) {
      ADD_FAILURE() << "cannot make a directory in " << base.string() << ": " << error.message();
      return;
    }
  }
}

}  // namespace testing_support
