// The main thread's stack on Linux, from the process's own list of its
// mappings. The stack's mapping grows as the stack does; below it lies
// the guard gap, which no mapping may take.
#include "stack_bounds.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace stack_bounds_linux_local {
namespace {

// Each line starts "low-high " in hexadecimal; the rest is skipped. Read
// block by block, so no line is too long for the buffer.
class MapsScanner {
 public:
  explicit MapsScanner(std::uintptr_t inside) : inside_(inside) {}

  // Takes the next byte; true once the mapping that holds inside is found.
  bool take(char byte) {
    if (byte == '\n') {
      field_ = kLow;
      low_ = high_ = 0;
      return false;
    }
    const int digit = hex_digit(byte);
    switch (field_) {
      case kLow:
        if (digit >= 0) {
          low_ = low_ << 4 | static_cast<std::uintptr_t>(digit);
        } else {
          field_ = byte == '-' ? kHigh : kRest;
        }
        return false;
      case kHigh:
        if (digit >= 0) {
          high_ = high_ << 4 | static_cast<std::uintptr_t>(digit);
          return false;
        }
        field_ = kRest;
        return byte == ' ' && low_ <= inside_ && inside_ < high_;
      case kRest:
        return false;
    }
    return false;
  }

  StackBounds found() const { return {low_, high_}; }

 private:
  static int hex_digit(char byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
  }

  enum Field { kLow, kHigh, kRest };
  std::uintptr_t inside_;
  Field field_ = kLow;
  std::uintptr_t low_ = 0;
  std::uintptr_t high_ = 0;
};

}  // namespace
}  // namespace stack_bounds_linux_local

StackBounds thread_stack(std::uintptr_t inside) {
  char maps_block[512];  // on the stack of the report's walk, which has room
  const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return {0, 0};
  stack_bounds_linux_local::MapsScanner scanner(inside);
  StackBounds bounds{0, 0};
  for (bool found = false; !found;) {
    const ssize_t length = ::read(maps, maps_block, sizeof maps_block);
    if (length <= 0) break;
    for (ssize_t i = 0; i < length && !found; ++i) found = scanner.take(maps_block[i]);
    if (found) bounds = scanner.found();
  }
  ::close(maps);
  return bounds;
}

}  // namespace platform
