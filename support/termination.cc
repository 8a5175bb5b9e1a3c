#include "termination.h"

#include "fault_handler.h"
#include "platform.h"
#include "stdout_writer.h"

namespace checker {

std::uint16_t io_status = 0;

namespace {

struct ErrorRecord {
  bool set = false;
  std::uint16_t code = 0;
  platform::CodeSite site = {};
};

ErrorRecord error;
std::uint16_t exit_code = 0;
std::uintptr_t outermost_frame = 0;

// Its own buffer, so that nothing a message left could mix into the report.
StdoutWriter report;

void write_call_chain() {
  constexpr int kMostLines = 257;
  const int limit = platform::is_character_device(platform::standard_output()) ? 9 : kMostLines;
  static std::uintptr_t chain[kMostLines];
  const int lines = platform::call_chain(error.site, outermost_frame, chain, limit);
  for (int i = 0; i < lines; ++i) {
    report.write_text("  0x");
    report.write_hex(static_cast<std::uint32_t>(chain[i]));
    report.write_line();
  }
}

void write_report() {
  const auto address = static_cast<std::uint32_t>(error.site.address);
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

}  // namespace

void check_io() {
  if (io_status == 0) return;
  const std::uint16_t code = io_status;
  io_status = 0;
  run_error_at(code, platform::caller_site());
}

void halt(std::uint16_t code) {
  exit_code = code;
  exit_sequence();
}

void run_error(std::uint16_t code) { run_error_at(code, platform::caller_site()); }

void run_error_at(std::uint16_t code, const platform::CodeSite& site) {
  error = {true, code, site};
  exit_code = code;
  exit_sequence();
}

void finish() { exit_sequence(); }

void set_outermost_frame(std::uintptr_t frame) { outermost_frame = frame; }

}  // namespace checker
