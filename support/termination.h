// How a run ends. finish, halt, run_error and a converted fault all end in
// one exit sequence: the run-time error report when there is an error,
// then the process ends with the exit code.
#pragma once

#include <cstdint>

#include "io_status.h"
#include "platform/faults.h"

// Every call that ends a run keeps a call site of its own: merged, all the
// range checks' run_error calls of a routine would report one address, and
// so one source line, whichever check failed. GCC is told so by its flags
// (-fno-crossjumping), clang by this attribute at the routine.
#if defined(__clang__)
#define CHECKER_OWN_CALL_SITES [[clang::nomerge]]
#else
#define CHECKER_OWN_CALL_SITES
#endif

namespace checker {

// Ends the run with run-time error io_status if one is pending, clearing
// it first. The error is placed just after the call, in the routine that
// made it.
CHECKER_OWN_CALL_SITES [[gnu::noinline]] void check_io();

// Ends the run with the exit code and no report.
[[noreturn]] void halt(std::uint16_t code);

// Ends the run with a run-time error: the report, then the code as exit
// code. Placed like check_io.
CHECKER_OWN_CALL_SITES [[noreturn, gnu::noinline, gnu::cold]] void run_error(std::uint16_t code);

// The same for an error found elsewhere (a processor fault): site is the
// error's code position, in the routine running then.
[[noreturn]] void run_error_at(std::uint16_t code, const platform::CodeSite& site);

// The normal end: exit code 0, no report.
[[noreturn]] void finish();

// The start-up records its own frame here before it calls the checker's
// main routine; the report's call chain ends with the routine that returns
// into it.
void set_outermost_frame(std::uintptr_t frame);

// Each program defines its main routine; the start-up runs it.
void checker_main();

}  // namespace checker
