// Faults on Windows, whatever the processor: a vectored handler and the
// unhandled-exception filter, the table of the exceptions converted. The
// registers of the exception context and the call chain are the
// processor file's (exception_context.h).
#include "exception_context.h"
#include "faults.h"

#include <windows.h>

namespace platform {
namespace faults_windows_local {
namespace {

struct FaultRow {
  DWORD code;
  Fault fault;
};
constexpr FaultRow kFaults[] = {
    {EXCEPTION_SINGLE_STEP, Fault::single_step},
    {EXCEPTION_ACCESS_VIOLATION, Fault::access_violation},
    {EXCEPTION_IN_PAGE_ERROR, Fault::in_page_error},
    {EXCEPTION_ILLEGAL_INSTRUCTION, Fault::illegal_instruction},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, Fault::bounds_exceeded},
    {EXCEPTION_FLT_DENORMAL_OPERAND, Fault::float_denormal},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, Fault::float_divide},
    {EXCEPTION_FLT_INVALID_OPERATION, Fault::float_invalid},
    {EXCEPTION_FLT_OVERFLOW, Fault::float_overflow},
    {EXCEPTION_FLT_STACK_CHECK, Fault::float_stack_check},
    {EXCEPTION_FLT_UNDERFLOW, Fault::float_underflow},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, Fault::integer_divide},
    {EXCEPTION_INT_OVERFLOW, Fault::integer_overflow},
    {EXCEPTION_PRIV_INSTRUCTION, Fault::privileged_instruction},
    {EXCEPTION_STACK_OVERFLOW, Fault::stack_overflow},
};

// The SSE unit's exceptions in a 32-bit process: its faults (invalid
// operation, denormal operand, division by zero) and its traps (overflow,
// underflow, inexact result) of one instruction, each under one code. The
// flag raised whose mask is clear names the row, in the unit's order of
// priority; an inexact result alone names none.
constexpr DWORD kFloatMultipleFaults = 0xC00002B4;
constexpr DWORD kFloatMultipleTraps = 0xC00002B5;

struct SseRow {
  std::uint32_t flag;
  Fault fault;
};
constexpr SseRow kSseFlags[] = {
    {0x01, Fault::float_invalid},  {0x02, Fault::float_denormal},  {0x04, Fault::float_divide},
    {0x08, Fault::float_overflow}, {0x10, Fault::float_underflow},
};

bool name_fault(DWORD code, const CONTEXT& context, Fault* fault) {
  for (const FaultRow& row : kFaults) {
    if (row.code == code) {
      *fault = row.fault;
      return true;
    }
  }
  if (code != kFloatMultipleFaults && code != kFloatMultipleTraps) return false;
  const std::uint32_t mxcsr = exception_context::sse_status(context);
  const std::uint32_t raised = mxcsr & ~(mxcsr >> 7) & 0x3F;
  for (const SseRow& row : kSseFlags) {
    if ((raised & row.flag) != 0) {
      *fault = row.fault;
      return true;
    }
  }
  return false;
}

alignas(16) unsigned char continuation_stack[128 * 1024];
FaultSite* fault_site = nullptr;
void (*fault_continuation)() = nullptr;
bool fault_taken = false;
void* vectored_handler = nullptr;

[[noreturn]] void resume_after_fault() {
  fault_continuation();
  __builtin_unreachable();
}

// Only records the fault and points the thread at the continuation; the
// conversion runs once the platform has let the thread go on. Anything
// not in the table, and any fault after the first, is declined.
LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
  if (fault_taken) return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT& context = *exception->ContextRecord;
  Fault fault;
  if (!name_fault(exception->ExceptionRecord->ExceptionCode, context, &fault)) return EXCEPTION_CONTINUE_SEARCH;
  fault_taken = true;
  *fault_site = {fault, exception_context::interrupted_site(context)};
  exception_context::continue_in(context, resume_after_fault, exception_context::continuation_top());
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace
}  // namespace faults_windows_local

std::uintptr_t exception_context::continuation_top() {
  using faults_windows_local::continuation_stack;
  return reinterpret_cast<std::uintptr_t>(continuation_stack + sizeof continuation_stack);
}

void catch_faults(FaultSite* site, void (*continuation)()) {
  using namespace faults_windows_local;
  fault_site = site;
  fault_continuation = continuation;
  // The filter is what the unhandled faults reach; under Wine a stack
  // overflow never gets that far, and the C run-time's own frame handler
  // resumes an x87 stack fault where it struck, forever. A first handler
  // in the vectored list sees every fault before either.
  ::SetUnhandledExceptionFilter(on_exception);
  vectored_handler = ::AddVectoredExceptionHandler(1, on_exception);
}

void release_faults() {
  using namespace faults_windows_local;
  if (vectored_handler != nullptr) ::RemoveVectoredExceptionHandler(vectored_handler);
  vectored_handler = nullptr;
  ::SetUnhandledExceptionFilter(nullptr);
}

}  // namespace platform
