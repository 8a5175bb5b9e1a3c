// The faults of the fault program that x86-64 has of its own: the x87 unit,
// the trap flag, ud2, int3, a privileged instruction and the largest
// quotient.
#include <climits>

#include "fault_program.h"
#include "fault_program_x86.h"

#include <cstdint>

#include "support/io_status.h"
#include "support/termination.h"

namespace fault_program {
namespace fault_program_x86_64_local {

volatile int int_sink;
volatile long double long_double_sink;

// On the x87, whose control word must trap as well.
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

// hlt, which only the kernel may run.
FAULTING void privileged_instruction() {
  volatile int framed = 0;
  asm volatile("hlt");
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
  asm volatile("movw %w0, %%gs" : : "r"(0xFFFF) : "memory");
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
      "mov $8, %%rbp\n\t"
      "and $-16, %%rsp\n\t"
      "call %P0"
      : : "i"(checker::check_io) : "memory");
  __builtin_unreachable();
}

// The stack pointer moved far below the stack, with the frame register at
// frame, and a push there: a stack overflow whose walk must read nothing
// through either.
[[noreturn]] FAULTING void overflow_below_the_stack(std::uintptr_t frame) {
  asm volatile(
      "mov %0, %%rbp\n\t"
      "mov %1, %%rsp\n\t"
      "push %%rax"
      : : "r"(frame), "i"(kBelowTheStack) : "memory");
  __builtin_unreachable();
}

FAULTING void frame_at_unmapped_memory() { overflow_below_the_stack(kUnmapped); }
FAULTING void frame_at_separator_mask() { overflow_below_the_stack(kSeparatorMask); }
FAULTING void frame_at_guard_page() { overflow_below_the_stack(stack_guard_page()); }
#endif

// Routines of the unwind tables' corners, written out so that their rules
// are known to the instruction: one that faults at its first instruction;
// one that faults at the instruction where its rules change, right after
// its push; and one whose last instruction is a call, so that the return
// address lies just past its end, at the first byte of the next routine.
#if !defined(_WIN32)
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
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movb $1, 0
    popq %rbp
    .cfi_def_cfa_offset 8
    ret
    .cfi_endproc
    .size fault_program_fault_at_row_change, .-fault_program_fault_at_row_change

    .globl fault_program_fault_at_row_change_71
    .type fault_program_fault_at_row_change_71, @function
fault_program_fault_at_row_change_71:
    .cfi_startproc
    .skip 70, 0x90
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movb $1, 0
    popq %rbp
    .cfi_def_cfa_offset 8
    ret
    .cfi_endproc
    .size fault_program_fault_at_row_change_71, .-fault_program_fault_at_row_change_71

    .globl fault_program_fault_at_row_change_301
    .type fault_program_fault_at_row_change_301, @function
fault_program_fault_at_row_change_301:
    .cfi_startproc
    .skip 300, 0x90
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movb $1, 0
    popq %rbp
    .cfi_def_cfa_offset 8
    ret
    .cfi_endproc
    .size fault_program_fault_at_row_change_301, .-fault_program_fault_at_row_change_301

    .globl fault_program_fault_at_row_change_70001
    .type fault_program_fault_at_row_change_70001, @function
fault_program_fault_at_row_change_70001:
    .cfi_startproc
    .skip 70000, 0x90
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movb $1, 0
    popq %rbp
    .cfi_def_cfa_offset 8
    ret
    .cfi_endproc
    .size fault_program_fault_at_row_change_70001, .-fault_program_fault_at_row_change_70001

    .globl fault_program_call_at_end
    .type fault_program_call_at_end, @function
fault_program_call_at_end:
    .cfi_startproc
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movq %rsp, %rbp
    .cfi_def_cfa_register %rbp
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
#else
// The same routines in Windows's unwind codes: the first a leaf with
// none, whose return address is on top of the stack; the second faults
// between the two steps of its prologue, where only the push is undone.
asm(R"(
    .text
    .globl fault_program_fault_at_entry
    .def fault_program_fault_at_entry; .scl 2; .type 32; .endef
fault_program_fault_at_entry:
    movb $1, 0
    ret

    .globl fault_program_fault_at_row_change
    .def fault_program_fault_at_row_change; .scl 2; .type 32; .endef
    .seh_proc fault_program_fault_at_row_change
fault_program_fault_at_row_change:
    pushq %rbp
    .seh_pushreg %rbp
    movb $1, 0
    subq $32, %rsp
    .seh_stackalloc 32
    .seh_endprologue
    addq $32, %rsp
    popq %rbp
    ret
    .seh_endproc

    .globl fault_program_call_at_end
    .def fault_program_call_at_end; .scl 2; .type 32; .endef
    .seh_proc fault_program_call_at_end
fault_program_call_at_end:
    pushq %rbp
    .seh_pushreg %rbp
    subq $32, %rsp
    .seh_stackalloc 32
    .seh_endprologue
    call fault_program_fault_at_entry
    .seh_endproc

    .globl fault_program_after_call_at_end
    .def fault_program_after_call_at_end; .scl 2; .type 32; .endef
    .seh_proc fault_program_after_call_at_end
fault_program_after_call_at_end:
    .seh_endprologue
    ud2
    .seh_endproc

    .globl fault_program_error_at_end
    .def fault_program_error_at_end; .scl 2; .type 32; .endef
    .seh_proc fault_program_error_at_end
fault_program_error_at_end:
    pushq %rbp
    .seh_pushreg %rbp
    subq $32, %rsp
    .seh_stackalloc 32
    .seh_endprologue
    movl $106, %ecx
    call _ZN7checker9run_errorEt
    .seh_endproc

    .globl fault_program_after_error_at_end
    .def fault_program_after_error_at_end; .scl 2; .type 32; .endef
    .seh_proc fault_program_after_error_at_end
fault_program_after_error_at_end:
    .seh_endprologue
    ud2
    .seh_endproc
)");
// A routine in two parts, the second's unwind entry chained to the
// first's, whose prologue (a push and 32 bytes) it inherits: the fault is
// in the second part, after a push of its own (an odd count of codes,
// which the entry it chains to follows padded to an even one).
asm(R"(
    .text
    .globl fault_program_chained_fault
    .def fault_program_chained_fault; .scl 2; .type 32; .endef
fault_program_chained_fault:
    pushq %rbp
    subq $32, %rsp
fault_program_chained_part:
    pushq %rbx
    movb $1, 0
    popq %rbx
    addq $32, %rsp
    popq %rbp
    ret
fault_program_chained_end:

    .section .xdata
    .p2align 2
fault_program_chained_first_info:
    .byte 1, 5, 2, 0
    .byte 5, 0x32
    .byte 1, 0x50
fault_program_chained_second_info:
    .byte 0x21, 1, 1, 0
    .byte 1, 0x30, 0, 0
    .rva fault_program_chained_fault, fault_program_chained_part, fault_program_chained_first_info

    .section .pdata
    .p2align 2
    .rva fault_program_chained_fault, fault_program_chained_part, fault_program_chained_first_info
    .rva fault_program_chained_part, fault_program_chained_end, fault_program_chained_second_info
    .text
)");
extern "C" void fault_program_chained_fault();

// A routine that saves a register into its caller's home space, 48 bytes
// above its stack pointer, then moves the stack's top (the StackBase of
// the thread's information block, gs:8) down to 64 or 56 bytes above that
// pointer before it faults: its frame, the saved register included, fits
// below the one top, not below the other.
asm(R"(
    .text
    .globl fault_program_saved_register_below_top
    .def fault_program_saved_register_below_top; .scl 2; .type 32; .endef
    .seh_proc fault_program_saved_register_below_top
fault_program_saved_register_below_top:
    pushq %rbp
    .seh_pushreg %rbp
    subq $32, %rsp
    .seh_stackalloc 32
    movq %rbx, 48(%rsp)
    .seh_savereg %rbx, 48
    .seh_endprologue
    leaq (%rsp,%rcx), %rax
    movq %rax, %gs:8
    movb $1, 0
    .seh_endproc
)");
extern "C" void fault_program_saved_register_below_top(std::uintptr_t top);

// An error found (106) by a routine whose last instruction is the call of
// run_error, which never returns: the error's site, its return address,
// is the first byte of the routine after it.
extern "C" void fault_program_error_at_end();
#endif
extern "C" void fault_program_fault_at_entry();
extern "C" void fault_program_fault_at_row_change();
extern "C" void fault_program_call_at_end();
#if !defined(_WIN32)
extern "C" void fault_program_fault_at_row_change_71();
extern "C" void fault_program_fault_at_row_change_301();
extern "C" void fault_program_fault_at_row_change_70001();
#endif

FRAMED_CALLER(fault_on_a_first_instruction, fault_program_fault_at_entry())
FRAMED_CALLER(fault_where_the_rules_change, fault_program_fault_at_row_change())

#if !defined(_WIN32)
// The rules changing after 71, 301 and 70001 bytes of the routine, rows
// the tables reach by an advance of one, two and four bytes.
FRAMED_CALLER(fault_where_the_rules_change_at_71, fault_program_fault_at_row_change_71())
FRAMED_CALLER(fault_where_the_rules_change_at_301, fault_program_fault_at_row_change_301())
FRAMED_CALLER(fault_where_the_rules_change_at_70001, fault_program_fault_at_row_change_70001())
#endif

FRAMED_CALLER(fault_below_a_call_at_a_routines_end, fault_program_call_at_end())

#if defined(_WIN32)
FRAMED_CALLER(fault_in_a_chained_part, fault_program_chained_fault())
FRAMED_CALLER(fault_with_a_saved_register_below_the_top, fault_program_saved_register_below_top(64))
FRAMED_CALLER(fault_with_a_saved_register_past_the_top, fault_program_saved_register_below_top(56))
FRAMED_CALLER(error_below_a_call_at_a_routines_end, fault_program_error_at_end())
#endif

}  // namespace fault_program_x86_64_local

#if defined(_WIN32)
// A write to address 0 in a routine whose unwind codes keep its frame in
// the frame register, that register first set to its argument: the walk
// must read the routine's frame from there, or refuse it.
asm(R"(
    .text
    .globl fault_program_fault_with_frame_register
    .def fault_program_fault_with_frame_register; .scl 2; .type 32; .endef
    .seh_proc fault_program_fault_with_frame_register
fault_program_fault_with_frame_register:
    pushq %rbp
    .seh_pushreg %rbp
    movq %rsp, %rbp
    .seh_setframe %rbp, 0
    .seh_endprologue
    movq %rcx, %rbp
    movb $1, 0
    .seh_endproc
)");
extern "C" void fault_program_fault_with_frame_register(std::uintptr_t frame);

namespace fault_program_x86_64_local {

// The frame register half a word into words whose halves, so read, give
// a frame link of 0 and a return address of 0x2222, then, at the stack
// pointer that leaves, 0x3333: the walk takes the one line and stops at
// the misaligned stack pointer.
FAULTING void fault_with_a_misaligned_frame_register() {
  alignas(16) std::uint64_t words[4] = {0, std::uint64_t{0x2222} << 32, std::uint64_t{0x3333} << 32, 0};
  fault_program_fault_with_frame_register(reinterpret_cast<std::uintptr_t>(words) + 4);
  int_sink = static_cast<int>(words[0]);
}

// The frame register one word below the stack's top, the StackBase of the
// thread's information block (at gs:8): the frame there would reach past
// it.
FAULTING void fault_with_the_frame_register_at_the_stack_top() {
  std::uintptr_t top;
  asm("movq %%gs:8, %0" : "=r"(top));
  fault_program_fault_with_frame_register(top - 8);
}

// The stack's top moved down for the walk, to two words past where the
// frame register points: a link of 0 and a return address of 0x2222 end
// the stack, which the walk takes as its one line. (Nothing but the walk
// reads the top.)
FAULTING void fault_with_a_frame_that_ends_at_the_stack_top() {
  alignas(16) std::uint64_t words[4] = {0, 0x2222, 0x3333, 0x4444};
  const auto top = reinterpret_cast<std::uintptr_t>(&words[2]);
  asm volatile("movq %0, %%gs:8" : : "r"(top) : "memory");
  fault_program_fault_with_frame_register(reinterpret_cast<std::uintptr_t>(words));
  int_sink = static_cast<int>(words[0]);
}

}  // namespace fault_program_x86_64_local
#else
// A write to address 0 with the frame register at frame: an access
// violation whose walk starts there. Never returns, so the register need
// not be given back.
[[noreturn]] FAULTING void fault_with_frame_register(std::uintptr_t frame) {
  asm volatile(
      "mov %0, %%rbp\n\t"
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
      "lea -64(%%rsp), %%rbp\n\t"
      "movq $0, -64(%%rsp)\n\t"
      "movq $0x1111, -56(%%rsp)\n\t"
      "movb $1, 0"
      : : : "memory");
  __builtin_unreachable();
}
#endif

const NamedFault kProcessorFaults[] = {
    {"x87-division", fault_program_x86_64_local::divide_long_double_by_zero},
    {"x87-denormal", fault_program_x86_64_local::denormal_operand_after_a_masked_underflow},
    {"illegal", fault_program_x86_64_local::illegal_instruction},
    {"privileged", fault_program_x86_64_local::privileged_instruction},
    {"single-step", fault_program_x86_64_local::single_step},
    {"breakpoint", fault_program_x86_64_local::breakpoint},
    {"x87-stack", fault_program_x86_64_local::overflow_x87_stack},
    {"largest-quotient", fault_program_x86_64_local::divide_largest_quotient},
#if !defined(_WIN32)
    {"sse-denormal", fault_program_x86::sse_denormal_operand},
    {"sse-denormal-x87-flag-unmasked", fault_program_x86::sse_denormal_operand_after_unmasking_an_x87_flag},
    {"sse-denormal-x87-division-pending", fault_program_x86::sse_denormal_operand_behind_an_x87_division},
    {"sse-denormal-sse-underflow-pending", fault_program_x86::sse_denormal_operand_after_a_masked_sse_underflow},
    {"bad-segment", fault_program_x86_64_local::load_a_bad_segment_selector},
    {"sse-inexact", fault_program_x86::sse_inexact_result},
    {"count-in-frame-register", fault_program_x86_64_local::check_io_with_a_count_in_the_frame_register},
    {"frame-at-unmapped-memory", fault_program_x86_64_local::frame_at_unmapped_memory},
    {"frame-at-separator-mask", fault_program_x86_64_local::frame_at_separator_mask},
    {"frame-at-guard-page", fault_program_x86_64_local::frame_at_guard_page},
    {"cycle-of-frame-links", fault_in_a_cycle_of_frame_links},
    {"frame-linked-to-itself", fault_with_a_frame_linked_to_itself},
    {"frame-register-at-outermost-frame", fault_with_the_frame_register_at_the_outermost_frame},
    {"frame-below-stack-pointer", fault_with_frame_register_below_the_stack_pointer},
    {"misaligned-frame-register", fault_with_a_misaligned_frame_register},
    {"frame-register-at-stack-top", fault_with_the_frame_register_at_the_stack_top},
#else
    {"misaligned-frame-register", fault_program_x86_64_local::fault_with_a_misaligned_frame_register},
    {"frame-register-at-stack-top", fault_program_x86_64_local::fault_with_the_frame_register_at_the_stack_top},
    {"frame-at-the-stack-top", fault_program_x86_64_local::fault_with_a_frame_that_ends_at_the_stack_top},
#endif
    {"fault-at-entry", fault_program_x86_64_local::fault_on_a_first_instruction},
    {"fault-at-row-change", fault_program_x86_64_local::fault_where_the_rules_change},
    {"call-at-end", fault_program_x86_64_local::fault_below_a_call_at_a_routines_end},
#if !defined(_WIN32)
    {"fault-at-row-change-71", fault_program_x86_64_local::fault_where_the_rules_change_at_71},
    {"fault-at-row-change-301", fault_program_x86_64_local::fault_where_the_rules_change_at_301},
    {"fault-at-row-change-70001", fault_program_x86_64_local::fault_where_the_rules_change_at_70001},
#else
    {"error-at-end", fault_program_x86_64_local::error_below_a_call_at_a_routines_end},
    {"fault-in-chained-part", fault_program_x86_64_local::fault_in_a_chained_part},
    {"saved-register-below-top", fault_program_x86_64_local::fault_with_a_saved_register_below_the_top},
    {"saved-register-past-top", fault_program_x86_64_local::fault_with_a_saved_register_past_the_top},
#endif
};
const int kProcessorFaultCount = sizeof kProcessorFaults / sizeof kProcessorFaults[0];

}  // namespace fault_program
