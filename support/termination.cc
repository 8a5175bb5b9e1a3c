#include "termination.h"

#include "fault_handler.h"
#include "platform.h"
#include "stdout_writer.h"

namespace checker {
namespace {

// Where a run-time error was found, for its report: the code, the code
// position, the frame link of the routine it was found in, and the lowest
// address of the stack in use then.
struct ErrorRecord {
  std::uint16_t code;
  std::uintptr_t address;
  std::uintptr_t frame;
  std::uintptr_t stack_low;
};

std::uintptr_t outermost_frame = 0;

// Its own buffer, so that nothing a message left could mix into the report.
StdoutWriter report;

// A frame as the frame-pointer convention lays it out: the caller's frame
// link, then the return address into the caller.
struct Frame {
  std::uintptr_t caller_frame;
  std::uintptr_t return_address;
};

// Only links that lie inside the stack in use, each further out than the
// last, are followed, so a damaged chain ends the walk instead of faulting.
bool frame_in_stack(std::uintptr_t frame, std::uintptr_t low) {
  return frame >= low && frame <= outermost_frame && frame % alignof(Frame) == 0;
}

[[gnu::no_sanitize_address]] void write_call_chain(const ErrorRecord& error) {
  const int limit = platform::is_character_device(platform::standard_output()) ? 9 : 257;
  std::uintptr_t frame = error.frame;
  std::uintptr_t low = error.stack_low;
  for (int lines = 0; lines < limit && frame_in_stack(frame, low); ++lines) {
    const Frame* f = reinterpret_cast<const Frame*>(frame);
    report.write_text("  0x");
    report.write_hex(static_cast<std::uint32_t>(f->return_address));
    report.write_line();
    if (f->caller_frame == outermost_frame) break;  // that was the main routine
    low = frame + sizeof(Frame);
    frame = f->caller_frame;
  }
}

// Its writes obey io_status like every write, so a fault while an output
// error is pending writes nothing of it (check_io clears the code it
// reports first, so that its own report goes out), and a line that cannot
// be written silences the rest. The exit code stays the error's.
void write_report(const ErrorRecord& error) {
  const auto address = static_cast<std::uint32_t>(error.address);
  report.attach(platform::standard_output());
  report.write_text("Runtime error ");
  report.write_int(error.code);
  report.write_text(" at 0x");
  report.write_hex(address);
  report.write_line();
  report.write_text("  0x");
  report.write_hex(address);
  report.write_line();
  write_call_chain(error);
  report.write_line();
}

// Every end of a run: the report when there is an error, then the exit.
// Nothing is flushed: every message line went out when it ended.
[[noreturn]] void exit_sequence(std::uint16_t exit_code, const ErrorRecord* error) {
  if (error != nullptr) write_report(*error);
  remove_fault_handler();
  platform::exit_process(exit_code);
}

// Where check_io and run_error place their error: the return address into
// the routine that called them, that routine's frame, and their own frame,
// below which no frame of the chain can lie.
#define CALLER_FRAME() (*static_cast<std::uintptr_t*>(__builtin_frame_address(0)))
#define CALLER_ADDRESS() reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))
#define OWN_FRAME() reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))

}  // namespace

void check_io() {
  if (io_status == 0) return;
  const std::uint16_t code = io_status;
  io_status = 0;
  run_error_at(code, CALLER_ADDRESS(), CALLER_FRAME(), OWN_FRAME());
}

void halt(std::uint16_t code) { exit_sequence(code, nullptr); }

void run_error(std::uint16_t code) { run_error_at(code, CALLER_ADDRESS(), CALLER_FRAME(), OWN_FRAME()); }

void run_error_at(std::uint16_t code, std::uintptr_t address, std::uintptr_t frame,
                  std::uintptr_t stack_low) {
  const ErrorRecord error{code, address, frame, stack_low};
  exit_sequence(code, &error);
}

void finish() { exit_sequence(0, nullptr); }

void set_outermost_frame(std::uintptr_t frame) { outermost_frame = frame; }

}  // namespace checker
