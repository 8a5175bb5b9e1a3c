// The few operating-system services the checkers need. Everything that
// touches the operating system goes through here; each platform provides
// one implementation file (platform_linux_x86_64.cc, platform_windows.cc),
// and the unit tests link a scripted one (platform_fake.cc) in its place.
#pragma once

#include <cstdint>

namespace platform {

// Wide enough for a descriptor or a pointer-sized handle.
using Handle = std::intptr_t;
inline constexpr Handle kInvalidHandle = -1;

// Takes the standard handles, once. A standard handle that is not open is
// taken as kInvalidHandle, so that writing to it fails instead of landing in
// a file opened later under the same number.
void start();

Handle standard_input();
Handle standard_output();
bool is_standard_handle(Handle handle);

// Opens an existing file for reading. On failure the handle is
// kInvalidHandle and error holds the run-time error code (2, 3, 5, ...).
// character_device tells, as is_character_device would, what was opened.
struct OpenResult {
  Handle handle;
  std::uint16_t error;
  bool character_device;
};
OpenResult open_for_reading(const char* name);

// Reads up to size bytes; 0 at the end of the data. On failure the count is
// 0 and error holds the run-time error code.
struct ReadResult {
  std::int32_t count;
  std::uint16_t error;
};
ReadResult read(Handle handle, std::uint8_t* buffer, std::int32_t size);

// One write of the bytes; true only when all of them were taken.
bool write(Handle handle, const char* bytes, std::int32_t size);

void close(Handle handle);

// The run-time error code for a platform error number (errno on Linux, a
// GetLastError number on Windows).
std::uint16_t map_os_error(int os_error);
bool is_character_device(Handle handle);

// The command line as one raw string, the program's name as typed
// included, on a platform that hands it over that way; null where the
// arguments come already split (main's argv).
const char* raw_command_line();

// The full path of the running program's file, whole; fallback when the
// platform cannot tell; null when memory for it cannot be had.
const char* program_path(const char* fallback);

[[noreturn]] void exit_process(std::uint32_t code);

// Processor faults, as far as the platform tells them apart.
enum class Fault : std::uint8_t {
  single_step,
  access_violation,
  stack_overflow,
  in_page_error,
  illegal_instruction,
  privileged_instruction,
  bounds_exceeded,
  integer_divide,
  integer_overflow,
  float_denormal,
  float_divide,
  float_invalid,
  float_overflow,
  float_stack_check,
  float_underflow,
};

// A code position and what the call-chain walk needs to start there: the
// frame link and the stack pointer of the routine running at it.
struct CodeSite {
  std::uintptr_t address;
  std::uintptr_t frame;
  std::uintptr_t stack_pointer;
};

// The site just after the call to the routine that calls this one, in that
// routine's caller: where check_io and run_error place their error.
[[gnu::noinline]] CodeSite caller_site();

// The return addresses of the routines active at site, innermost first:
// the routine running at site first, and last the one whose caller's frame
// holds outermost (the start-up's frame address). At most limit of them;
// a damaged stack ends the walk early instead of faulting.
int call_chain(const CodeSite& site, std::uintptr_t outermost, std::uintptr_t* addresses, int limit);

// Where a fault struck: the faulting instruction, with the routine that
// was running.
struct FaultSite {
  Fault fault;
  CodeSite site;
};

// Catches processor faults process-wide. The first fault that can be named
// is recorded in *site, and once the platform's fault handling is over the
// faulting thread goes on in continuation, on a stack of its own (the
// faulting one may be used up). Nothing else is done while the fault is
// handled. A fault that cannot be named, or any fault after that first
// one, ends the process as it would have without the handler.
void catch_faults(FaultSite* site, void (*continuation)());
// The platform's default handling of faults back.
void release_faults();

// Clears pending floating-point exceptions and sets the start state:
// invalid operation, division by zero and overflow fault; denormal
// operands, underflow and inexact results do not; 64-bit significands,
// rounding to nearest.
void reset_floating_point();

}  // namespace platform
