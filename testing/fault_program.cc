// A checker that faults on request, for the fault handler's tests. Its
// argument names the fault; each is caused in a routine of its own, called
// from the main routine, and kept from being folded away.
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "support/arguments.h"
#include "support/stdout_writer.h"
#include "support/termination.h"

// The sanitizers would catch some of these faults first; these routines
// must fault the way the checkers' own code would. In the GNU spelling,
// which GCC and clang both take (clang knows no gnu::no_sanitize).
#define FAULTING __attribute__((noinline, no_sanitize("address", "undefined")))

namespace {

volatile int int_sink;
volatile double double_sink;
volatile long double long_double_sink;
volatile int no_depth = -1;

FAULTING void write_null() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

FAULTING void divide_integer_by_zero() {
  // Both operands unknown: 1 / x needs no division instruction.
  volatile int one = 1;
  volatile int zero = 0;
  int_sink = one / zero;
}

FAULTING int recurse(int depth) {
  if (depth == no_depth) return 0;  // never: only the stack ends this
  volatile int kept[4] = {depth};
  // Used after the call, so the call cannot become a loop.
  kept[1] = recurse(depth + 1);
  return kept[1];
}

FAULTING void divide_double_by_zero() {
  volatile double zero = 0;
  double_sink = 1 / zero;
}

// On the x87, whose control word must trap as well.
FAULTING void divide_long_double_by_zero() {
  volatile long double zero = 0;
  long_double_sink = 1 / zero;
}

FAULTING void overflow_double() {
  volatile double big = 1e308;
  double_sink = big * big;
}

FAULTING void invalid_double() {
  volatile double zero = 0;
  double_sink = zero / zero;
}

// Underflow and inexact results must go on without a fault.
FAULTING void underflow_double() {
  volatile double tiny = 1e-308;
  volatile double third = 1;
  double_sink = tiny * 1e-10 + third / 3;
}

// A routine of nothing but an asm statement gets no frame of its own; the
// local gives it one, as the checkers' routines have.
FAULTING void illegal_instruction() {
  volatile int framed = 0;
  asm volatile("ud2");
  int_sink = framed;
}

// The trap flag set: the instruction after popf traps.
FAULTING void single_step() {
  volatile int framed = 0;
  asm volatile("pushfq\n\torq $0x100, (%%rsp)\n\tpopfq\n\tnop" : : : "memory", "cc");
  int_sink = framed;
}

// A breakpoint is no fault of the table.
FAULTING void breakpoint() { asm volatile("int3"); }

// Nine loads onto the eight registers of the x87 stack: a stack fault,
// raised at the wait after them. The unit is reset before the report.
FAULTING void overflow_x87_stack() {
  volatile int framed = 0;
  asm volatile(
      "fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\t"
      "fwait" : : : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  int_sink = framed;
}

#if !defined(_WIN32)
// check_io entered with a count in the frame register, as code built
// without frame pointers may leave it there, and the error pending that an
// unreadable number leaves: the report's walk must take the count for no
// frame link, and the run must end with that error's code. Never returns,
// so the registers need not be given back.
FAULTING void check_io_with_a_count_in_the_frame_register() {
  checker::io_status = 106;
  asm volatile(
      "mov $8, %%rbp\n\t"
      "and $-16, %%rsp\n\t"
      "call %P0"
      : : "i"(checker::check_io) : "memory");
  __builtin_unreachable();
}
#endif
// A page of a mapped file that cannot be read in: on Linux the file is
// cut short under the mapping; Windows refuses to cut a mapped file, so
// there the exception is raised as the system raises it.
FAULTING void read_lost_page() {
#ifdef _WIN32
  ::RaiseException(EXCEPTION_IN_PAGE_ERROR, 0, 0, nullptr);
#else
  const int file = ::memfd_create("page", 0);
  if (file < 0 || ::ftruncate(file, 4096) != 0) return;
  void* mapped = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file, 0);
  if (mapped == MAP_FAILED || ::ftruncate(file, 0) != 0) return;
  int_sink = *static_cast<volatile char*>(mapped);
#endif
}

}  // namespace

void checker::checker_main() {
  const std::string_view fault = argument(1);
  if (fault == "null") write_null();
  if (fault == "integer-division") divide_integer_by_zero();
  if (fault == "recursion") int_sink = recurse(0);
  if (fault == "double-division") divide_double_by_zero();
  if (fault == "x87-division") divide_long_double_by_zero();
  if (fault == "overflow") overflow_double();
  if (fault == "invalid") invalid_double();
  if (fault == "underflow") underflow_double();
  if (fault == "illegal") illegal_instruction();
  if (fault == "single-step") single_step();
  if (fault == "breakpoint") breakpoint();
  if (fault == "x87-stack") overflow_x87_stack();
  if (fault == "in-page") read_lost_page();
  if (fault == "check-io") {
    // No fault: the usual report of an error found by check_io.
    io_status = 2;
    check_io();
  }
#if !defined(_WIN32)
  if (fault == "count-in-frame-register") check_io_with_a_count_in_the_frame_register();
#endif
  if (fault == "null-while-io-pending") {
    io_status = 101;
    write_null();
  }
  messages.write_text("no fault");
  messages.write_line();
  check_io();
}
