// What the Windows fault handling (faults_windows.cc) asks of the
// processor: the registers of an exception context. One file per
// processor (faults_windows_x86_64.cc, faults_windows_i386.cc) answers,
// and walks the call chain its own way.
#pragma once

#include <windows.h>

#include <cstdint>

#include "faults.h"

namespace platform::exception_context {

// The faulting instruction, with the frame link and the stack pointer of
// the routine running it.
CodeSite interrupted_site(const CONTEXT& context);

// The SSE unit's control and status register (MXCSR) at the fault; 0
// where the context holds none.
std::uint32_t sse_status(const CONTEXT& context);

// Points the faulting thread at routine, which it then enters as a call
// would, with no caller to go back to, on the stack whose (16-byte
// aligned) top is top. A single step leaves the trap flag set, which
// would trap the routine too: cleared.
void continue_in(CONTEXT& context, void (*routine)(), std::uintptr_t top);

// The top of the stack that a fault's conversion runs on, and the report
// of an error the checker found (faults_windows.cc).
std::uintptr_t continuation_top();

}  // namespace platform::exception_context
