// The argument list, built once at the start (arguments.h).
#include "arguments.h"

#include <cstdlib>

#include "command_line.h"
#include "platform/process.h"
#include "run_time_codes.h"
#include "termination.h"

namespace checker {
namespace arguments_local {
namespace {

const char* typed_name = "";  // argv[0], for a system that cannot tell the path
// Slot 0 is never read through argument(): a split leaves null there, or no table at all for a
// blank line.
char** entries = nullptr;  // entries[1..count]
std::int32_t count = 0;

}  // namespace
}  // namespace arguments_local

void* system_reallocate(void* block, std::size_t size) { return std::realloc(block, size); }

void set_arguments(int argc, char** argv, Reallocate reallocate) {
  using namespace arguments_local;
  typed_name = argc > 0 ? argv[0] : "";
  if (!platform::prepare_program_path()) run_error(run_time_code::kNoMemoryForArguments);
  // When there is a raw line, argv gives only typed_name, and the entries come from the split.
  if (const char* line = platform::raw_command_line()) {
    const CommandLine split = split_command_line(line, reallocate);
    if (split.out_of_memory) run_error(run_time_code::kNoMemoryForArguments);
    entries = split.entries;
    count = split.count;
    return;
  }
  entries = argv;
  // argc counts the program's name: 3 gives entries 1 and 2, and 0 must not become -1.
  count = argc > 0 ? argc - 1 : 0;
}

// The array must outlive later argument() calls, with its first argument at new_entries[1].
void replace_arguments(std::int32_t new_count, char** new_entries) {
  arguments_local::entries = new_entries;
  arguments_local::count = new_count;
}

std::int32_t argument_count() { return arguments_local::count; }

const char* argument(std::int32_t i) {
  using namespace arguments_local;
  if (i == 0) return platform::program_path(typed_name);
  // While count is 0 every other i stops here, so a null entries is never indexed.
  if (i < 0 || i > count) return "";
  return entries[i];
}

}  // namespace checker
