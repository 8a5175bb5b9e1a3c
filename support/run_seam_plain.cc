// The seam of the plain programs: every step goes to the platform as it is.
#include "run_seam.h"

#include "arguments.h"
#include "platform/process.h"

namespace run_seam {

void take_arguments(int argc, char** argv) { checker::set_arguments(argc, argv); }

platform::OpenResult open(const char* name, checker::FileRole) { return platform::open_for_reading(name); }

platform::ReadResult read(checker::FileRole, platform::Handle handle, std::uint8_t* buffer, std::int32_t size) {
  return platform::read(handle, buffer, size);
}

// Only a front-end needs a pair's line, or the table's entry of a line.
void pair_read(std::int32_t, std::int32_t, std::uint32_t) {}
void line_written(const checker::WrittenLine&) {}

bool write(platform::Handle handle, const char* bytes, std::int32_t size) {
  return platform::write(handle, bytes, size);
}

void end(std::uint32_t code) { platform::exit_process(code); }

}  // namespace run_seam
