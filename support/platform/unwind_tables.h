// The call chain walked by the unwind tables that the compiler writes for
// every routine (.eh_frame, found through .eh_frame_hdr), where the code
// keeps no frame links. Only the program's own tables and the thread's
// stack are read, each word after a bounds check, and nothing is looked up
// before a report asks: a table or a stack that leads nowhere ends the
// chain early instead of faulting.
#pragma once

#include <cstdint>

#include "faults.h"
#include "stack_bounds.h"

namespace platform::unwind_tables {

// What the walk follows of a processor, by its DWARF register numbers: the
// stack pointer, the frame register, and the column of the return address
// (on a processor that calls through a link register, that register); and
// how many bytes a call pushes, the return address (0 where a call leaves
// it in the link register). Each processor's faults file defines it.
struct Processor {
  int stack_pointer;
  int frame;
  int return_address;
  int call_pushes;
};
extern const Processor kProcessor;

// For continue_from_caller_site: the routine that called it, just after its
// call returned (return_address, with the stack pointer at its
// canonical frame address and the frame register as it saved it),
// taken one routine further out: the return into that routine's caller.
CodeSite caller_of(std::uintptr_t return_address, std::uintptr_t stack_pointer, std::uintptr_t frame,
                   const StackBounds& stack);

// As platform::call_chain, inside stack.
int call_chain(const CodeSite& site, std::uintptr_t outermost, const StackBounds& stack, std::uintptr_t* addresses,
               int limit);

}  // namespace platform::unwind_tables
