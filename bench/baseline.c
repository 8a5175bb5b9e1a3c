/* The floor a checker run can approach: read the same files with read()
 * in 256-byte blocks, parse every number in them, write the same lines
 * with one write() each. No libc start-up work beyond the static minimum.
 *
 *   baseline LINES FILE...   LINES: which lines to write, by name */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

static long total; /* the numbers, so that parsing is not optimised away */

static void read_numbers(const char *name) {
  unsigned char buffer[256];
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) _exit(2);
  long value = 0;
  int in_number = 0;
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      unsigned char b = buffer[i];
      if (b >= '0' && b <= '9') {
        value = value * 10 + (b - '0');
        in_number = 1;
      } else if (in_number) {
        total += value;
        value = 0;
        in_number = 0;
      }
    }
  }
  total += value;
  close(fd);
}

static const char *const kLines[][2] = {
    {"group-accepted", "Grupp koosk\xE4laline\r\nKorras\r\n"},
    {"partition-accepted", "Grupid koosk\xE4lalised\r\nKorras\r\n"},
    {"group-rejected", "Lubamatu grupiliige 0\r\n"},
    {"partition-rejected", "Lubamatu grupp 0\r\n"},
};

int main(int argc, char **argv) {
  if (argc < 2) return 1;
  const char *line = NULL;
  for (size_t i = 0; i < sizeof kLines / sizeof kLines[0]; ++i) {
    if (strcmp(argv[1], kLines[i][0]) == 0) line = kLines[i][1];
  }
  if (line == NULL) return 1;
  for (int i = 2; i < argc; ++i) read_numbers(argv[i]);
  while (*line != '\0') {
    const char *end = strstr(line, "\r\n");
    size_t size = end != NULL ? (size_t)(end - line) + 2 : strlen(line);
    if (write(1, line, size) != (ssize_t)size) _exit(101);
    line += size;
  }
  return total == -1; /* never: keeps total alive */
}
