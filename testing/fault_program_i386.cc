// The faults of the fault program that 32-bit x86 has of its own: the x87
// unit (where the compiler does its floating point as well), the trap
// flag, ud2, int3, a privileged instruction, the largest quotient, and
// into and bound, which only 32-bit code has.
#include <climits>
#include <cstdint>

#include "fault_program.h"
#include "fault_program_x86.h"

#include "support/io_status.h"
#include "support/termination.h"

namespace fault_program {
namespace fault_program_i386_local {

volatile int int_sink;
volatile long double long_double_sink;

FAULTING void divide_long_double_by_zero() {
  volatile long double zero = 0;
  long_double_sink = 1 / zero;
}

// A routine of nothing but an asm statement gets no frame of its own; the
// local gives it one, as the checkers' routines have.
FAULTING void illegal_instruction() {
  volatile int framed = 0;
  asm volatile("ud2");
  int_sink = framed;
}

// A division by zero on the SSE unit, as code compiled for SSE floating
// point makes it, with the unit's division trap enabled as such a build's
// start enables it (a build for the x87 leaves the SSE unit as the system
// starts it, every exception masked). 32-bit Windows reports it as a
// multiple trap, whose MXCSR tells the division. No register is named
// clobbered: a build for the x87 knows no SSE registers, and the division
// faults before any value could be missed.
FAULTING void divide_by_zero_on_sse() {
  volatile int framed = 0;
  static const std::uint32_t control = 0x1900;
  static const double one = 1;
  asm volatile(
      "ldmxcsr %0\n\t"
      "movsd %1, %%xmm0\n\t"
      "xorpd %%xmm1, %%xmm1\n\t"
      "divsd %%xmm1, %%xmm0"
      : : "m"(control), "m"(one));
  int_sink = framed;
}

#if defined(_WIN32)
// One operation on the SSE unit, first OPERATION second, with its control
// and status register set to control before it: inlined, so that the
// fault strikes in the routine that names the case.
#define SSE_OPERATION(OPERATION, control, first, second)                 \
  asm volatile("ldmxcsr %0\n\t"                                          \
               "movsd %1, %%xmm0\n\t"                                    \
               "movsd %2, %%xmm1\n\t" OPERATION " %%xmm1, %%xmm0"        \
               : : "m"(control), "m"(first), "m"(second))

// Each of the unit's other exceptions alone, only its own mask clear
// besides those of invalid operation, division by zero and overflow (as
// divide_by_zero_on_sse starts); then a division by zero with the flag of
// an invalid operation already raised but masked, which names no row.
// 32-bit Windows reports each as a multiple trap or fault, its MXCSR
// telling which.
FAULTING void invalid_operation_on_sse() {
  volatile int framed = 0;
  static const std::uint32_t control = 0x1900;
  static const double zero = 0;
  SSE_OPERATION("divsd", control, zero, zero);
  int_sink = framed;
}

FAULTING void overflow_on_sse() {
  volatile int framed = 0;
  static const std::uint32_t control = 0x1900;
  static const double largest = 0x1.fffffffffffffp1023;
  SSE_OPERATION("mulsd", control, largest, largest);
  int_sink = framed;
}

FAULTING void underflow_on_sse() {
  volatile int framed = 0;
  static const std::uint32_t control = 0x1100;
  static const double smallest_normal = 0x1p-1022;
  SSE_OPERATION("mulsd", control, smallest_normal, smallest_normal);
  int_sink = framed;
}

FAULTING void denormal_operand_on_sse() {
  volatile int framed = 0;
  static const std::uint32_t control = 0x1800;
  static const double one = 1;
  static const double denormal = 0x1p-1070;
  SSE_OPERATION("addsd", control, one, denormal);
  int_sink = framed;
}

FAULTING void divide_by_zero_on_sse_after_a_masked_invalid_operation() {
  volatile int framed = 0;
  static const std::uint32_t control = 0x1981;
  static const double one = 1;
  static const double zero = 0;
  SSE_OPERATION("divsd", control, one, zero);
  int_sink = framed;
}
#undef SSE_OPERATION
#endif

// hlt, which only the kernel may run.
FAULTING void privileged_instruction() {
  volatile int framed = 0;
  asm volatile("hlt");
  int_sink = framed;
}

// The trap flag set: the instruction after popf traps.
FAULTING void single_step() {
  volatile int framed = 0;
  asm volatile("pushfl\n\torl $0x100, (%%esp)\n\tpopfl\n\tnop" : : : "memory", "cc");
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

// into with the overflow flag set, after the largest integer plus one.
FAULTING void overflow_into() {
  volatile int framed = 0;
  asm volatile("movl $0x7FFFFFFF, %%eax\n\taddl $1, %%eax\n\tinto" : : : "eax", "cc");
  int_sink = framed;
}

// bound with an index above the bounds' pair {0, 1}.
FAULTING void exceed_bounds() {
  static const int bounds[2] = {0, 1};
  volatile int framed = 0;
  asm volatile("movl $2, %%eax\n\tboundl %%eax, %0" : : "m"(bounds) : "eax");
  int_sink = framed;
}

// A denormal operand on the x87 with that exception unmasked, after a
// masked underflow has left its flag (and the inexact one) pending: the
// fault is the denormal operand's alone.
FAULTING void denormal_operand_after_a_masked_underflow() {
  static const std::uint16_t denormal_unmasked = 0x0370;
  static const double tiny = 1e-300;
  static const double denormal = 4.9406564584124654e-324;
  volatile double product = 0;
  asm volatile(
      "fldl %1\n\t"
      "fmull %1\n\t"
      "fstpl %0\n\t"
      "fldcw %2\n\t"
      "fldl %3\n\t"
      "fwait"
      : "=m"(product) : "m"(tiny), "m"(denormal_unmasked), "m"(denormal) : "memory", "st");
  int_sink = product == 0;
}

// INT_MIN / -1, whose quotient does not fit: the processor raises the
// division fault for it as for a zero divisor.
FAULTING void divide_largest_quotient() {
  volatile int smallest = INT_MIN;
  volatile int minus_one = -1;
  int_sink = smallest / minus_one;
}

#if !defined(_WIN32)
// A segment register loaded with a selector that no table holds: a
// general-protection fault like a privileged instruction's, by an
// instruction that any program may run, so an access violation.
FAULTING void load_a_bad_segment_selector() {
  volatile int framed = 0;
  asm volatile("movw %w0, %%fs" : : "r"(0xFFFF) : "memory");
  int_sink = framed;
}

// check_io entered with a count in the frame register, as code built
// without frame pointers may leave it there, and the error pending that an
// unreadable number leaves: the report's walk must take the count for no
// frame link, and the run must end with that error's code. Never returns,
// so the registers need not be given back.
FAULTING void check_io_with_a_count_in_the_frame_register() {
  checker::io_status = 106;
  asm volatile(
      "mov $8, %%ebp\n\t"
      "and $-16, %%esp\n\t"
      "call %P0"
      : : "i"(checker::check_io) : "memory");
  __builtin_unreachable();
}

// The stack pointer moved far below the stack, with the frame register at
// frame, and a push there: a stack overflow whose walk must read nothing
// through either.
[[noreturn]] FAULTING void overflow_below_the_stack(std::uintptr_t frame) {
  asm volatile(
      "mov %0, %%ebp\n\t"
      "mov %1, %%esp\n\t"
      "push %%eax"
      : : "r"(frame), "i"(kBelowTheStack) : "memory");
  __builtin_unreachable();
}

FAULTING void frame_at_unmapped_memory() { overflow_below_the_stack(kUnmapped); }
FAULTING void frame_at_separator_mask() { overflow_below_the_stack(kSeparatorMask); }
FAULTING void frame_at_guard_page() { overflow_below_the_stack(stack_guard_page()); }
// Routines of the unwind tables' corners, written out so that their rules
// are known to the instruction: one that faults at its first instruction;
// one that faults at the instruction where its rules change, right after
// its push; and one whose last instruction is a call, so that the return
// address lies just past its end, at the first byte of the next routine.
asm(R"(
    .text
    .globl fault_program_fault_at_entry
    .type fault_program_fault_at_entry, @function
fault_program_fault_at_entry:
    .cfi_startproc
    movb $1, 0
    ret
    .cfi_endproc
    .size fault_program_fault_at_entry, .-fault_program_fault_at_entry

    .globl fault_program_fault_at_row_change
    .type fault_program_fault_at_row_change, @function
fault_program_fault_at_row_change:
    .cfi_startproc
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    movb $1, 0
    popl %ebp
    .cfi_def_cfa_offset 4
    ret
    .cfi_endproc
    .size fault_program_fault_at_row_change, .-fault_program_fault_at_row_change

    .globl fault_program_fault_at_row_change_71
    .type fault_program_fault_at_row_change_71, @function
fault_program_fault_at_row_change_71:
    .cfi_startproc
    .skip 70, 0x90
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    movb $1, 0
    popl %ebp
    .cfi_def_cfa_offset 4
    ret
    .cfi_endproc
    .size fault_program_fault_at_row_change_71, .-fault_program_fault_at_row_change_71

    .globl fault_program_fault_at_row_change_301
    .type fault_program_fault_at_row_change_301, @function
fault_program_fault_at_row_change_301:
    .cfi_startproc
    .skip 300, 0x90
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    movb $1, 0
    popl %ebp
    .cfi_def_cfa_offset 4
    ret
    .cfi_endproc
    .size fault_program_fault_at_row_change_301, .-fault_program_fault_at_row_change_301

    .globl fault_program_fault_at_row_change_70001
    .type fault_program_fault_at_row_change_70001, @function
fault_program_fault_at_row_change_70001:
    .cfi_startproc
    .skip 70000, 0x90
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    movb $1, 0
    popl %ebp
    .cfi_def_cfa_offset 4
    ret
    .cfi_endproc
    .size fault_program_fault_at_row_change_70001, .-fault_program_fault_at_row_change_70001

    .globl fault_program_fault_after_args_size
    .type fault_program_fault_after_args_size, @function
fault_program_fault_after_args_size:
    .cfi_startproc
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    .cfi_escape 0x2e, 0x10
    pushl %ebx
    .cfi_def_cfa_offset 12
    movb $1, 0
    popl %ebx
    popl %ebp
    .cfi_def_cfa_offset 4
    ret
    .cfi_endproc
    .size fault_program_fault_after_args_size, .-fault_program_fault_after_args_size

    .globl fault_program_call_at_end
    .type fault_program_call_at_end, @function
fault_program_call_at_end:
    .cfi_startproc
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    movl %esp, %ebp
    .cfi_def_cfa_register %ebp
    call fault_program_fault_at_entry
    .cfi_endproc
    .size fault_program_call_at_end, .-fault_program_call_at_end

    .globl fault_program_after_call_at_end
    .type fault_program_after_call_at_end, @function
fault_program_after_call_at_end:
    .cfi_startproc
    ud2
    .cfi_endproc
    .size fault_program_after_call_at_end, .-fault_program_after_call_at_end
)");
extern "C" void fault_program_fault_at_entry();
extern "C" void fault_program_fault_at_row_change();
extern "C" void fault_program_call_at_end();
extern "C" void fault_program_fault_after_args_size();
extern "C" void fault_program_fault_at_row_change_71();
extern "C" void fault_program_fault_at_row_change_301();
extern "C" void fault_program_fault_at_row_change_70001();

FRAMED_CALLER(fault_on_a_first_instruction, fault_program_fault_at_entry())
FRAMED_CALLER(fault_where_the_rules_change, fault_program_fault_at_row_change())

// The rules changing after 71, 301 and 70001 bytes of the routine, rows
// the tables reach by an advance of one, two and four bytes.
FRAMED_CALLER(fault_where_the_rules_change_at_71, fault_program_fault_at_row_change_71())
FRAMED_CALLER(fault_where_the_rules_change_at_301, fault_program_fault_at_row_change_301())
FRAMED_CALLER(fault_where_the_rules_change_at_70001, fault_program_fault_at_row_change_70001())

// A row after a DW_CFA_GNU_args_size, whose operand is no instruction.
FRAMED_CALLER(fault_after_an_args_size_row, fault_program_fault_after_args_size())
FRAMED_CALLER(fault_below_a_call_at_a_routines_end, fault_program_call_at_end())
#endif

}  // namespace fault_program_i386_local

#if !defined(_WIN32)
// A write to address 0 with the frame register at frame: an access
// violation whose walk starts there. Never returns, so the register need
// not be given back.
[[noreturn]] FAULTING void fault_with_frame_register(std::uintptr_t frame) {
  asm volatile(
      "mov %0, %%ebp\n\t"
      "movb $1, 0"
      : : "r"(frame) : "memory");
  __builtin_unreachable();
}
#endif

#if !defined(_WIN32)
// A frame below the stack pointer, inside the stack, where the frame
// register points: 0x1111 as its return address, no link. The walk starts
// at the stack pointer, so it reads nothing there.
[[noreturn]] FAULTING void fault_with_frame_register_below_the_stack_pointer() {
  asm volatile(
      "lea -64(%%esp), %%ebp\n\t"
      "movl $0, -64(%%esp)\n\t"
      "movl $0x1111, -60(%%esp)\n\t"
      "movb $1, 0"
      : : : "memory");
  __builtin_unreachable();
}
#endif

const NamedFault kProcessorFaults[] = {
    {"x87-division", fault_program_i386_local::divide_long_double_by_zero},
    {"x87-denormal", fault_program_i386_local::denormal_operand_after_a_masked_underflow},
    {"sse-division", fault_program_i386_local::divide_by_zero_on_sse},
    {"illegal", fault_program_i386_local::illegal_instruction},
    {"privileged", fault_program_i386_local::privileged_instruction},
    {"single-step", fault_program_i386_local::single_step},
    {"breakpoint", fault_program_i386_local::breakpoint},
    {"x87-stack", fault_program_i386_local::overflow_x87_stack},
    {"largest-quotient", fault_program_i386_local::divide_largest_quotient},
    {"into", fault_program_i386_local::overflow_into},
    {"bound", fault_program_i386_local::exceed_bounds},
#if defined(_WIN32)
    {"sse-invalid", fault_program_i386_local::invalid_operation_on_sse},
    {"sse-overflow", fault_program_i386_local::overflow_on_sse},
    {"sse-underflow", fault_program_i386_local::underflow_on_sse},
    {"sse-denormal", fault_program_i386_local::denormal_operand_on_sse},
    {"sse-division-after-masked-invalid", fault_program_i386_local::divide_by_zero_on_sse_after_a_masked_invalid_operation},
#endif
#if !defined(_WIN32)
    {"sse-denormal", fault_program_x86::sse_denormal_operand},
    {"sse-denormal-x87-flag-unmasked", fault_program_x86::sse_denormal_operand_after_unmasking_an_x87_flag},
    {"sse-denormal-x87-division-pending", fault_program_x86::sse_denormal_operand_behind_an_x87_division},
    {"sse-denormal-sse-underflow-pending", fault_program_x86::sse_denormal_operand_after_a_masked_sse_underflow},
    {"bad-segment", fault_program_i386_local::load_a_bad_segment_selector},
    {"sse-inexact", fault_program_x86::sse_inexact_result},
    {"count-in-frame-register", fault_program_i386_local::check_io_with_a_count_in_the_frame_register},
    {"frame-at-unmapped-memory", fault_program_i386_local::frame_at_unmapped_memory},
    {"frame-at-separator-mask", fault_program_i386_local::frame_at_separator_mask},
    {"frame-at-guard-page", fault_program_i386_local::frame_at_guard_page},
    {"cycle-of-frame-links", fault_in_a_cycle_of_frame_links},
    {"frame-linked-to-itself", fault_with_a_frame_linked_to_itself},
    {"frame-register-at-outermost-frame", fault_with_the_frame_register_at_the_outermost_frame},
    {"frame-below-stack-pointer", fault_with_frame_register_below_the_stack_pointer},
    {"misaligned-frame-register", fault_with_a_misaligned_frame_register},
    {"frame-register-at-stack-top", fault_with_the_frame_register_at_the_stack_top},
    {"fault-at-entry", fault_program_i386_local::fault_on_a_first_instruction},
    {"fault-at-row-change", fault_program_i386_local::fault_where_the_rules_change},
    {"call-at-end", fault_program_i386_local::fault_below_a_call_at_a_routines_end},
    {"fault-after-args-size", fault_program_i386_local::fault_after_an_args_size_row},
    {"fault-at-row-change-71", fault_program_i386_local::fault_where_the_rules_change_at_71},
    {"fault-at-row-change-301", fault_program_i386_local::fault_where_the_rules_change_at_301},
    {"fault-at-row-change-70001", fault_program_i386_local::fault_where_the_rules_change_at_70001},
#endif
};
const int kProcessorFaultCount = sizeof kProcessorFaults / sizeof kProcessorFaults[0];

}  // namespace fault_program
