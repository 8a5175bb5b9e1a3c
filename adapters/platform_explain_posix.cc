// Graphviz's dot for the explain tools on Linux and other POSIX systems:
// posix_spawnp with an argument vector, no shell between.
#include "platform_explain.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace platform_explain_posix_local {
namespace {

bool feed(int fd, std::string_view source) {
  while (!source.empty()) {
    const ssize_t written = ::write(fd, source.data(), source.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    source.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace
}  // namespace platform_explain_posix_local

LayoutOutcome render_svg(std::string_view source, const char* svg_path) {
  using namespace platform_explain_posix_local;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return LayoutOutcome::dot_failed;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  char dot[] = "dot";
  char format[] = "-Tsvg";
  char output[] = "-o";
  char* argv[] = {dot, format, output, const_cast<char*>(svg_path), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, dot, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    return spawned == ENOENT ? LayoutOutcome::no_dot : LayoutOutcome::dot_failed;
  }
  // A dot that stops reading must not end this program by the signal.
  ::signal(SIGPIPE, SIG_IGN);
  const bool fed = feed(ends[1], source);
  ::close(ends[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return LayoutOutcome::dot_failed;
  }
  // Where the exec's failure cannot reach the parent (qemu's user mode,
  // older C libraries), the child ends with 127, as a shell's does.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return LayoutOutcome::no_dot;
  const bool ok = fed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return ok ? LayoutOutcome::drawn : LayoutOutcome::dot_failed;
}

}  // namespace platform
