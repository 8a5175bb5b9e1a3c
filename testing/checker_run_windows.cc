// Starting a checker on Windows (run under Wine): CreateProcessA with a
// command line built here or given raw, standard output a pipe, and a time
// limit after which the checker is terminated.
#include <gtest/gtest.h>

#include "checker_run.h"

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {
namespace checker_run_windows_local {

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
  // Under load Wine now and then loses a new process in its own start-up,
  // before the process reports itself started and so before any of the
  // checker's code: CreateProcessA fails with ERROR_INTERNAL_ERROR (about
  // one suite run in thirty at -j8 on a busy machine). Only that is tried
  // again, a few times; every other failure fails the test.
  BOOL ok = FALSE;
  DWORD error = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    ok = ::CreateProcessA(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process);
    error = ok ? 0 : ::GetLastError();
    if (ok || error != ERROR_INTERNAL_ERROR) break;
    ::Sleep(50);
  }
  if (!ok) ADD_FAILURE() << "CreateProcessA " << application << ": error " << error;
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

}  // namespace checker_run_windows_local

std::string reported_path(const std::string& program) { return checker_run_windows_local::windows_path(program); }

const int kEndedByBreakpoint = static_cast<int>(EXCEPTION_BREAKPOINT);

bool can_capture_terminal() { return false; }

std::string running_image(const std::string& program) { return program; }

std::vector<std::string> start_words(const std::string& program) { return {program}; }

bool can_start_without_arguments() { return true; }

bool can_limit_stack() { return false; }

RunResult run(const std::string& program, const std::vector<std::string>& arguments,
              const RunOptions& options) {
  using namespace checker_run_windows_local;
  if (options.stack_limit != 0) {
    ADD_FAILURE() << "a stack limit is Linux's only";
    return {"", -1};
  }
  if (options.unprivileged) {
    ADD_FAILURE() << "an unprivileged run is POSIX only";
    return {"", -1};
  }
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
      // No standard handle at all, input and error included.
      ::CloseHandle(input);
      input = nullptr;
      break;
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
  if (input != nullptr) ::CloseHandle(input);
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

// Wine cannot start the Linux addr2line, so the program's own COFF symbol
// table answers instead: the routine that holds the address, and the
// source file it was compiled from, in addr2line's two lines. The flags do
// not matter here.
std::string addr2line(const std::string& program, const std::string&, const std::string& address) {
  std::ifstream file(program, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto u16 = [&](std::size_t at) -> std::uint32_t {
    return at + 2 <= image.size() ? static_cast<std::uint8_t>(image[at]) | static_cast<std::uint8_t>(image[at + 1]) << 8 : 0;
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t { return u16(at) | u16(at + 2) << 16; };
  const std::uint32_t pe = u32(0x3C);
  if (image.size() < 0x40 || image.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
    ADD_FAILURE() << program << " is no PE image";
    return "";
  }
  const std::size_t header = pe + 4;
  const std::uint32_t sections = u16(header + 2);
  const std::uint32_t symbols_at = u32(header + 8);
  const std::uint32_t symbols = u32(header + 12);
  const std::size_t optional = header + 20;
  // A 32-bit image (PE32) has a 4-byte image base after another field,
  // and its symbols have an underscore before their names.
  const bool pe32 = u16(optional) == 0x10B;
  const std::uint64_t image_base =
      pe32 ? u32(optional + 28) : u32(optional + 24) | static_cast<std::uint64_t>(u32(optional + 28)) << 32;
  const std::size_t section_table = optional + u16(header + 16);
  const std::size_t strings = symbols_at + 18 * static_cast<std::size_t>(symbols);
  const std::uint64_t wanted = std::stoull(address, nullptr, 16);

  // Outside every code section there is no routine to name.
  bool in_code = false;
  for (std::uint32_t i = 0; i < sections; ++i) {
    const std::size_t section_header = section_table + 40 * static_cast<std::size_t>(i);
    const std::uint64_t start = image_base + u32(section_header + 12);
    constexpr std::uint32_t kCode = 0x20;
    if ((u32(section_header + 36) & kCode) != 0 && wanted >= start && wanted < start + u32(section_header + 8)) {
      in_code = true;
    }
  }
  if (!in_code) return "??\n??:0\n";

  std::string best_name;
  std::string best_file;
  std::uint64_t best = 0;
  std::string current_file;
  for (std::uint32_t i = 0; i < symbols; ++i) {
    const std::size_t at = symbols_at + 18 * static_cast<std::size_t>(i);
    const int section = static_cast<std::int16_t>(u16(at + 12));
    const unsigned storage = static_cast<std::uint8_t>(image[at + 16]);
    const unsigned aux = static_cast<std::uint8_t>(image[at + 17]);
    constexpr unsigned kFile = 103, kExternal = 2, kStatic = 3;
    if (storage == kFile) {
      current_file = image.substr(at + 18, 18 * aux);
      current_file = current_file.substr(0, current_file.find('\0'));
    } else if ((storage == kExternal || storage == kStatic) && section > 0 &&
               static_cast<std::uint32_t>(section) <= sections) {
      const std::size_t section_header = section_table + 40 * static_cast<std::size_t>(section - 1);
      constexpr std::uint32_t kCode = 0x20;
      std::string name = u32(at) == 0 ? image.substr(strings + u32(at + 4), image.find('\0', strings + u32(at + 4)) - strings - u32(at + 4))
                                      : image.substr(at, 8).substr(0, image.substr(at, 8).find('\0'));
      if (pe32 && !name.empty() && name[0] == '_') name.erase(0, 1);
      const std::uint64_t value = image_base + u32(section_header + 12) + u32(at + 8);
      if ((u32(section_header + 36) & kCode) != 0 && name[0] != '.' && value <= wanted && value >= best) {
        best = value;
        best_name = name;
        best_file = current_file;
      }
    }
    i += aux;
  }
  return best_name.empty() ? "??\n??:0\n" : best_name + "\n" + best_file + ":0\n";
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
