// The faults of the fault program that 64-bit ARM has of its own: an
// undefined instruction, brk and a misaligned exclusive load.
#include "fault_program.h"

#include <cstdint>

#include "support/io_status.h"
#include "support/termination.h"

namespace fault_program {
namespace fault_program_aarch64_local {

volatile int int_sink;
volatile std::uint64_t word_sink;
alignas(16) unsigned char words[32];

// A routine of nothing but an asm statement keeps no frame record of its
// own; the local gives it one, as the checkers' routines have.
FAULTING void illegal_instruction() {
  volatile int framed = 0;
  asm volatile("udf #0");
  int_sink = framed;
}

// brk: what __builtin_trap gives here too.
FAULTING void breakpoint() {
  volatile int framed = 0;
  asm volatile("brk #0");
  int_sink = framed;
}

// An exclusive load must be aligned, whatever the core allows of plain
// loads: a bus error.
FAULTING void misaligned_load() {
  volatile int framed = 0;
  std::uint64_t value;
  asm volatile("ldxr %0, [%1]" : "=r"(value) : "r"(words + 1) : "memory");
  word_sink = value;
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
      "mov x29, #8\n\t"
      "bl %0"
      : : "S"(checker::check_io) : "memory", "x30");
  __builtin_unreachable();
}

// The stack pointer moved far below the stack, with the frame register at
// frame, and a store there: a stack overflow whose walk must read nothing
// through either.
[[noreturn]] FAULTING void overflow_below_the_stack(std::uintptr_t frame) {
  asm volatile(
      "mov x29, %0\n\t"
      "mov x9, %1\n\t"
      "mov sp, x9\n\t"
      "str x0, [sp, #-16]!"
      : : "r"(frame), "i"(kBelowTheStack) : "memory", "x9");
  __builtin_unreachable();
}

FAULTING void frame_at_unmapped_memory() { overflow_below_the_stack(kUnmapped); }
FAULTING void frame_at_separator_mask() { overflow_below_the_stack(kSeparatorMask); }
FAULTING void frame_at_guard_page() { overflow_below_the_stack(stack_guard_page()); }

// Routines of the unwind tables' corners, written out so that their rules
// are known to the instruction, each storing to the address in x0 (null):
// one that faults at its first instruction; one that faults at the
// instruction where its rules change, right after it saves its frame
// record; and one whose last instruction is a call, so that the return
// address lies just past its end, at the first byte of the next routine.
asm(R"(
    .text
    .globl fault_program_fault_at_entry
    .type fault_program_fault_at_entry, %function
fault_program_fault_at_entry:
    .cfi_startproc
    str xzr, [x0]
    ret
    .cfi_endproc
    .size fault_program_fault_at_entry, .-fault_program_fault_at_entry

    .globl fault_program_fault_at_row_change
    .type fault_program_fault_at_row_change, %function
fault_program_fault_at_row_change:
    .cfi_startproc
    stp x29, x30, [sp, #-16]!
    .cfi_def_cfa_offset 16
    .cfi_offset 29, -16
    .cfi_offset 30, -8
    str xzr, [x0]
    ldp x29, x30, [sp], #16
    .cfi_restore 30
    .cfi_restore 29
    .cfi_def_cfa_offset 0
    ret
    .cfi_endproc
    .size fault_program_fault_at_row_change, .-fault_program_fault_at_row_change

    .globl fault_program_call_at_end
    .type fault_program_call_at_end, %function
fault_program_call_at_end:
    .cfi_startproc
    stp x29, x30, [sp, #-16]!
    .cfi_def_cfa_offset 16
    .cfi_offset 29, -16
    .cfi_offset 30, -8
    mov x29, sp
    .cfi_def_cfa_register 29
    bl fault_program_fault_at_entry
    .cfi_endproc
    .size fault_program_call_at_end, .-fault_program_call_at_end

    .globl fault_program_after_call_at_end
    .type fault_program_after_call_at_end, %function
fault_program_after_call_at_end:
    .cfi_startproc
    udf #0
    .cfi_endproc
    .size fault_program_after_call_at_end, .-fault_program_after_call_at_end
)");
extern "C" void fault_program_fault_at_entry(volatile int* target);
extern "C" void fault_program_fault_at_row_change(volatile int* target);
extern "C" void fault_program_call_at_end(volatile int* target);

FRAMED_CALLER(fault_on_a_first_instruction, fault_program_fault_at_entry(nullptr))
FRAMED_CALLER(fault_where_the_rules_change, fault_program_fault_at_row_change(nullptr))
FRAMED_CALLER(fault_below_a_call_at_a_routines_end, fault_program_call_at_end(nullptr))

}  // namespace fault_program_aarch64_local

// A store to address 0 with the frame register at frame: an access
// violation whose walk starts there. Never returns, so the register need
// not be given back.
[[noreturn]] FAULTING void fault_with_frame_register(std::uintptr_t frame) {
  asm volatile(
      "mov x29, %0\n\t"
      "mov x9, #0\n\t"
      "str xzr, [x9]"
      : : "r"(frame) : "memory", "x9");
  __builtin_unreachable();
}

const NamedFault kProcessorFaults[] = {
    {"illegal", fault_program_aarch64_local::illegal_instruction},
    {"breakpoint", fault_program_aarch64_local::breakpoint},
    {"misaligned", fault_program_aarch64_local::misaligned_load},
    {"count-in-frame-register", fault_program_aarch64_local::check_io_with_a_count_in_the_frame_register},
    {"frame-at-unmapped-memory", fault_program_aarch64_local::frame_at_unmapped_memory},
    {"frame-at-separator-mask", fault_program_aarch64_local::frame_at_separator_mask},
    {"frame-at-guard-page", fault_program_aarch64_local::frame_at_guard_page},
    {"cycle-of-frame-links", fault_in_a_cycle_of_frame_links},
    {"frame-linked-to-itself", fault_with_a_frame_linked_to_itself},
    {"frame-register-at-outermost-frame", fault_with_the_frame_register_at_the_outermost_frame},
    {"misaligned-frame-register", fault_with_a_misaligned_frame_register},
    {"frame-register-at-stack-top", fault_with_the_frame_register_at_the_stack_top},
    {"fault-at-entry", fault_program_aarch64_local::fault_on_a_first_instruction},
    {"fault-at-row-change", fault_program_aarch64_local::fault_where_the_rules_change},
    {"call-at-end", fault_program_aarch64_local::fault_below_a_call_at_a_routines_end},
};
const int kProcessorFaultCount = sizeof kProcessorFaults / sizeof kProcessorFaults[0];

}  // namespace fault_program
