/* Peak resident memory of a command, in KiB: the VmHWM of its own image,
 * read as it exits (the kernel's rusage would count the launcher's image
 * from before the exec too).
 *
 *   peak COMMAND [ARGUMENT...]   (the command's output goes to /dev/null) */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    ptrace(PTRACE_TRACEME, 0, NULL, NULL);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status;
  waitpid(child, &status, 0); /* stopped at the exec */
  ptrace(PTRACE_SETOPTIONS, child, NULL, (void *)PTRACE_O_TRACEEXIT);
  ptrace(PTRACE_CONT, child, NULL, NULL);
  long peak = -1;
  while (waitpid(child, &status, 0) == child && !WIFEXITED(status) && !WIFSIGNALED(status)) {
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      char path[64], line[256];
      snprintf(path, sizeof path, "/proc/%d/status", (int)child);
      FILE *f = fopen(path, "r");
      while (f != NULL && fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, "VmHWM:", 6) == 0) sscanf(line + 6, "%ld", &peak);
      }
      if (f != NULL) fclose(f);
    }
    ptrace(PTRACE_CONT, child, NULL, NULL);
  }
  printf("%ld\n", peak);
  return peak < 0;
}
