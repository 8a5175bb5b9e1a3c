// The judge front-ends' services on Linux and other POSIX systems.
#include "platform_judge.h"

#include "support/platform/process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace platform_judge_posix_local {
namespace {

// Shared by create_in_directory and file_above_program, whose result points into it, so the next
// call of either overwrites that path.
char joined_path[PATH_MAX];
constexpr int kInterrupts[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGXCPU, SIGUSR1, SIGUSR2};
std::uint32_t interrupt_code = 0;

// _exit may be called from a signal handler, unlike exit, and flushes no stdio buffers. The parent
// sees only the low eight bits: 259 arrives as 3.
void exit_interrupted(int) { ::_exit(static_cast<int>(interrupt_code & 255)); }

// Puts "/name" after the first `used` bytes of joined_path; false when the
// whole path does not fit.
bool append_to_path(std::size_t used, const char* name) {
  const std::size_t name_length = std::strlen(name);
  // Counts the slash and the terminating zero: 3 bytes used and a name of 5 need 10.
  if (used + 1 + name_length + 1 > sizeof joined_path) return false;
  joined_path[used] = '/';
  std::memcpy(joined_path + used + 1, name, name_length + 1);
  return true;
}

}  // namespace
}  // namespace platform_judge_posix_local

JudgeArguments judge_arguments(int argc, char** argv) {
  // An empty argv is possible; the static array outlives the call and keeps entries[1] null.
  if (argc <= 0) {
    static char* none[2] = {};
    return {none, 0};
  }
  // argv[argc] is null by the language's rules, so entries[count + 1] is too.
  return {argv, argc - 1};
}

OpenResult open_shared(const char* name) { return open_for_reading(name); }

std::string_view name_text(const char* name) { return name; }

// F_GETFD only queries the descriptor, and fails when it is closed.
Handle standard_error() { return ::fcntl(2, F_GETFD) != -1 ? 2 : kInvalidHandle; }

Handle create_file(const char* path) {
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (fd == -1 && errno == EINTR);
  return fd == -1 ? kInvalidHandle : fd;
}

Handle create_in_directory(const char* directory, const char* name) {
  using namespace platform_judge_posix_local;
  const std::size_t directory_length = std::strlen(directory);
  if (directory_length >= sizeof joined_path) return kInvalidHandle;
  std::memcpy(joined_path, directory, directory_length);
  if (!append_to_path(directory_length, name)) return kInvalidHandle;
  return create_file(joined_path);
}

const char* file_above_program(int levels, const char* relative) {
  using namespace platform_judge_posix_local;
  const char* program = program_path("");
  const std::size_t length = std::strlen(program);
  if (length == 0 || length >= sizeof joined_path) return nullptr;
  std::memcpy(joined_path, program, length + 1);
  // The first cut removes the program's own name, hence levels + 1 cuts: with levels 1,
  // /opt/j/bin/prog leaves /opt/j.
  for (int i = 0; i <= levels; ++i) {
    char* slash = std::strrchr(joined_path, '/');
    if (slash == nullptr) return nullptr;
    *slash = '\0';
  }
  if (!append_to_path(std::strlen(joined_path), relative)) return nullptr;
  struct stat info;
  return ::stat(joined_path, &info) == 0 && S_ISREG(info.st_mode) ? joined_path : nullptr;
}

void exit_on_interrupts(std::uint32_t code) {
  using namespace platform_judge_posix_local;
  // Set before the handlers are installed, or an early signal would exit with 0.
  interrupt_code = code;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = exit_interrupted;
  sigfillset(&action.sa_mask);
  for (int signal : kInterrupts) ::sigaction(signal, &action, nullptr);
}

}  // namespace platform
