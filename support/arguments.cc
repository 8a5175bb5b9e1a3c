#include "arguments.h"

#include "platform.h"

namespace checker {
namespace {

const char* program_path = "";
char** entries = nullptr;  // entries[1..count]
std::int32_t count = 0;

}  // namespace

void set_arguments(int argc, char** argv) {
  program_path = platform::program_path(argc > 0 ? argv[0] : "");
  entries = argv;
  count = argc > 0 ? argc - 1 : 0;
}

std::int32_t argument_count() { return count; }

const char* argument(std::int32_t i) {
  if (i == 0) return program_path;
  if (i < 0 || i > count) return "";
  return entries[i];
}

}  // namespace checker
