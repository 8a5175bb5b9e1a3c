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

}  // namespace fault_program_aarch64_local

const NamedFault kProcessorFaults[] = {
    {"illegal", fault_program_aarch64_local::illegal_instruction},
    {"breakpoint", fault_program_aarch64_local::breakpoint},
    {"misaligned", fault_program_aarch64_local::misaligned_load},
    {"count-in-frame-register", fault_program_aarch64_local::check_io_with_a_count_in_the_frame_register},
};
const int kProcessorFaultCount = sizeof kProcessorFaults / sizeof kProcessorFaults[0];

}  // namespace fault_program
