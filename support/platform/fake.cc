// The scripted platform of the unit tests and the fuzzers (fake.h).
#include "fake.h"

#include "frame_links.h"
#include "support/run_time_codes.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace platform {
namespace fake_local {

// One scripted file with its reading state: position is the next byte to deliver, block the number
// of limited reads since it was opened.
struct FakeFile {
  std::string content;
  // The most bytes each successive read may give; the last entry repeats, and an empty list sets
  // no limit.
  std::vector<std::int32_t> blocks;
  std::uint16_t read_error = 0;
  std::size_t position = 0;
  std::size_t block = 0;
};

constexpr Handle kStdin = 0;
constexpr Handle kStdout = 1;

std::map<std::string, FakeFile> files;
// Points into files or at standard_input_file. Map nodes stay in place, so adding a file leaves
// open handles valid.
std::map<Handle, FakeFile*> open_files;
FakeFile standard_input_file;
// Kept across reset(), so a handle from an earlier test does not come to name a new file.
Handle next_handle = 10;
int reads = 0;
std::vector<std::string> written;
int writes_left = -1;  // writes that may still succeed; -1: all
int write_count = 0;
void (*exit_hook)(std::uint32_t) = nullptr;
const char* raw_line = nullptr;
bool no_program_path = false;

}  // namespace fake_local

namespace fake {

// Call before each script, since all this state outlives a test. Both maps are emptied together,
// as open_files points into files; standard input is then open again, with no content.
void reset() {
  using namespace fake_local;
  files.clear();
  open_files.clear();
  standard_input_file = FakeFile{};
  open_files[kStdin] = &standard_input_file;
  reads = 0;
  written.clear();
  writes_left = -1;
  write_count = 0;
  exit_hook = nullptr;
  raw_line = nullptr;
  no_program_path = false;
}

void add_file(const std::string& name, const std::string& content, std::vector<std::int32_t> blocks,
              std::uint16_t read_error) {
  fake_local::files[name] = fake_local::FakeFile{content, std::move(blocks), read_error, 0, 0};
}

void set_standard_input(const std::string& content) {
  using namespace fake_local;
  standard_input_file = FakeFile{content, {}, 0};
  open_files[kStdin] = &standard_input_file;
}

int read_calls() { return fake_local::reads; }
const std::vector<std::string>& writes() { return fake_local::written; }
// With 2, two writes succeed and each later one fails; a negative count lets all succeed.
void fail_writes_after(int count) { fake_local::writes_left = count; }
int write_calls() { return fake_local::write_count; }

// Bytes read since the file was last opened; 0 for an unknown name.
std::size_t delivered(const std::string& name) {
  const auto found = fake_local::files.find(name);
  return found == fake_local::files.end() ? 0 : found->second.position;
}

void set_exit_hook(void (*hook)(std::uint32_t code)) { fake_local::exit_hook = hook; }
void set_raw_command_line(const char* line) { fake_local::raw_line = line; }
void fail_program_path() { fake_local::no_program_path = true; }

}  // namespace fake

// The standard handles are there from the first.
Handle standard_handles[3] = {fake_local::kStdin, fake_local::kStdout, 2};
bool standard_handles_pending = false;

void start() {}

OpenResult open_for_reading(const char* name) {
  using namespace fake_local;
  const auto found = files.find(name);
  // The third member is left out and so false, in agreement with is_character_device below.
  if (found == files.end()) return {kInvalidHandle, run_time_code::kFileNotFound};
  // Opening rewinds the file itself, so two handles on one name share a single position.
  found->second.position = 0;
  found->second.block = 0;
  open_files[next_handle] = &found->second;
  return {next_handle++, 0};
}

ReadResult read(Handle handle, std::uint8_t* buffer, std::int32_t size) {
  using namespace fake_local;
  ++reads;
  const auto found = open_files.find(handle);
  if (found == open_files.end()) return {0, 6};
  FakeFile& file = *found->second;
  std::size_t count = file.content.size() - file.position;
  // The scripted error strikes only once the content is used up: "abc" is delivered first, and the
  // read after it fails.
  if (count == 0 && file.read_error != 0) return {0, file.read_error};
  if (count > static_cast<std::size_t>(size)) count = size;
  if (!file.blocks.empty()) {
    // With blocks {4, 1}, ten bytes and a buffer of 8, the reads give 4 and then 1 six times.
    const std::size_t limit = file.blocks[file.block < file.blocks.size() ? file.block : file.blocks.size() - 1];
    if (count > limit) count = limit;
    ++file.block;
  }
  std::memcpy(buffer, file.content.data() + file.position, count);
  file.position += count;
  return {static_cast<std::int32_t>(count), 0};
}

bool write(Handle, const char* bytes, std::int32_t size) {
  using namespace fake_local;
  // Counted before the failure check, so write_calls() includes failed writes while writes() holds
  // only those that succeeded.
  ++write_count;
  if (writes_left == 0) return false;
  if (writes_left > 0) --writes_left;
  // One entry per call, whatever the handle, so tests can see how output was divided into writes.
  written.emplace_back(bytes, size);
  return true;
}

// Only the handle goes; the file keeps its position, so delivered() still answers after closing.
void close(Handle handle) { fake_local::open_files.erase(handle); }
bool is_character_device(Handle) { return false; }
const char* raw_command_line() { return fake_local::raw_line; }
bool prepare_program_path() { return !fake_local::no_program_path; }
const char* program_path(const char* fallback) { return fallback; }
[[noreturn]] void exit_process(std::uint32_t code) {
  if (fake_local::exit_hook != nullptr) fake_local::exit_hook(code);
  // Reached without a hook or when the hook returns; the function is declared never to return.
  std::abort();
}
// The host's own frame links, so that a report from a harness has its
// call chain. The stack in use from here up to the harness's frame at
// outermost holds every frame of the chain.
namespace fake_local {
StackBounds stack_in_use(std::uintptr_t outermost) {
  // The upper bound lies one frame record past outermost, so that the record there can still be
  // read.
  return {reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)), outermost + sizeof(frame_links::Frame)};
}
}  // namespace fake_local
using fake_local::stack_in_use;
// On the same stack: the harness's runs have room.
void continue_from_caller_site(std::uintptr_t outermost, CodeSite* site, void (*continuation)()) {
  *site = frame_links::caller_of_caller(__builtin_frame_address(0), outermost, stack_in_use(outermost));
  // The site is filled in before this call. The continuation must not return, as the line after it
  // is declared unreachable.
  continuation();
  __builtin_unreachable();
}
int call_chain(const CodeSite& site, std::uintptr_t outermost, std::uintptr_t* addresses, int limit) {
  return frame_links::call_chain(site, outermost, stack_in_use(outermost), addresses, limit);
}
// Does nothing, so a fault in a test or harness keeps the process's own handling.
void catch_faults(FaultSite*, void (*)()) {}
void release_faults() {}
void reset_floating_point() {}

}  // namespace platform
