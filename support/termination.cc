// How a run ends: check_io, halt, run_error and the one exit sequence,
// with the run-time error report (termination.h).
#include "termination.h"

#include "fault_handler.h"
#include "fresh_state.h"
#include "platform/faults.h"
#include "platform/files.h"
#include "platform/process.h"
#include "run_seam.h"
#include "stdout_writer.h"

namespace checker {
namespace termination_local {
namespace {

// Where a run-time error was found, for its report: the code and the code
// site the call chain is walked from.
struct ErrorRecord {
  std::uint16_t code;
  platform::CodeSite site;
};

std::uintptr_t outermost_frame = 0;

// The error that check_io or run_error found, for its report, which goes
// on from the stack of the fault conversions.
std::uint16_t found_code = 0;
platform::CodeSite found_site{};

[[noreturn]] void report_found_error() { run_error_at(found_code, found_site); }

// Its own buffer, so that nothing a message left could mix into the report.
StdoutWriter report;

// "  0x<address>", one line of the call chain.
void write_chain_line(std::uint32_t address) {
  report.write_text("  0x");
  report.write_hex(address);
  report.write_line();
}

void write_call_chain(const ErrorRecord& error) {
  constexpr int kMostLines = 257;
  const int limit = platform::is_character_device(platform::standard_output()) ? 9 : kMostLines;
  std::uintptr_t chain[kMostLines];  // on the stack: a page of its own only when used
  const int lines = platform::call_chain(error.site, outermost_frame, chain, limit);
  for (int i = 0; i < lines; ++i) write_chain_line(static_cast<std::uint32_t>(chain[i]));
}

// Its writes obey io_status like every write, so a fault while an output
// error is pending writes nothing of it (check_io clears the code it
// reports first, so that its own report goes out), and a line that cannot
// be written silences the rest. The exit code stays the error's.
void write_report(const ErrorRecord& error) {
  const auto address = static_cast<std::uint32_t>(error.site.address);
  if (!platform::started()) platform::start();  // an error before the start took the handles
  report.attach(platform::standard_output());
  report.write_text("Runtime error ");
  report.write_int(error.code);
  report.write_text(" at 0x");
  report.write_hex(address);
  report.write_line();
  write_chain_line(address);
  write_call_chain(error);
  report.write_line();
}

// Every end of a run: the report when there is an error, then the exit.
// Nothing is flushed: every message line went out when it ended.
[[noreturn]] void exit_sequence(std::uint16_t exit_code, const ErrorRecord* error) {
  if (error != nullptr) write_report(*error);
  remove_fault_handler();
  run_seam::end(exit_code);
}

}  // namespace
}  // namespace termination_local

void check_io() {
  if (io_status == 0) return;
  termination_local::found_code = io_status;
  io_status = 0;
  // Called here, so that the error is placed at the call of check_io.
  platform::continue_from_caller_site(termination_local::outermost_frame, &termination_local::found_site,
                                      termination_local::report_found_error);
}

void halt(std::uint16_t code) { termination_local::exit_sequence(code, nullptr); }

void run_error(std::uint16_t code) {
  termination_local::found_code = code;
  platform::continue_from_caller_site(termination_local::outermost_frame, &termination_local::found_site,
                                      termination_local::report_found_error);
}

void run_error_at(std::uint16_t code, const platform::CodeSite& site) {
  const termination_local::ErrorRecord error{code, site};
  termination_local::exit_sequence(code, &error);
}

void finish() { termination_local::exit_sequence(0, nullptr); }

void set_outermost_frame(std::uintptr_t frame) { termination_local::outermost_frame = frame; }

void reset_support_state() {
  termination_local::outermost_frame = 0;
  termination_local::report = StdoutWriter{};
  messages = StdoutWriter{};
  messages.attach(platform::standard_output());
  io_status = 0;
}

}  // namespace checker
