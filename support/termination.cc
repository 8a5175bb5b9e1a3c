#include "termination.h"

#include "fault_handler.h"
#include "platform.h"
#include "stdout_writer.h"

namespace checker {
namespace {

struct ErrorRecord {
  bool set = false;
  std::uint16_t code = 0;
  std::uintptr_t address = 0;
  std::uintptr_t frame = 0;
  std::uintptr_t stack_low = 0;
};

ErrorRecord error;
std::uint16_t exit_code = 0;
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

[[gnu::no_sanitize_address]] void write_call_chain() {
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

void write_report() {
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
  write_call_chain();
  report.write_line();
}

[[noreturn]] void exit_sequence() {
  if (error.set) write_report();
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

void halt(std::uint16_t code) {
  exit_code = code;
  exit_sequence();
}

void run_error(std::uint16_t code) { run_error_at(code, CALLER_ADDRESS(), CALLER_FRAME(), OWN_FRAME()); }

void run_error_at(std::uint16_t code, std::uintptr_t address, std::uintptr_t frame,
                  std::uintptr_t stack_low) {
  error = {true, code, address, frame, stack_low};
  exit_code = code;
  exit_sequence();
}

void finish() { exit_sequence(); }

void set_outermost_frame(std::uintptr_t frame) { outermost_frame = frame; }

}  // namespace checker
