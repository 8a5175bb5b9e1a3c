// How Linux reports the faults of the table on x86, whatever the width:
// by the signal and its code, but for two things. A privileged instruction
// run outside the kernel is a general-protection fault (trap 13) by
// SIGSEGV, like a bad address, so the instruction itself tells them apart;
// and which underflow was a denormal operand only the saved floating-point
// state tells, which each width lays out its own way.
#pragma once

#include "signal_context.h"

namespace platform::x86 {

// The trap number of a general-protection fault.
constexpr long kGeneralProtection = 13;

// The trap number of an SSE floating-point fault; any other SIGFPE of the
// floating point is the x87's. Only the unit that faulted is read: the
// other may hold an unmasked flag of its own still pending (an x87 one
// waits for the next x87 instruction).
constexpr long kSimdFloatingPoint = 19;

// Whether the exception flags raised (set with their mask bit clear) in
// the unit that faulted are a denormal operand's rather than an underflow's.
inline bool is_denormal_of(unsigned raised) {
  constexpr unsigned kDenormal = 0x02;
  constexpr unsigned kUnderflow = 0x10;
  return (raised & kDenormal) != 0 && (raised & kUnderflow) == 0;
}

// Whether the instruction at code is one that only the kernel may run:
// hlt, cli, sti, the port I/O instructions, and the system instructions
// of the 0F 00, 0F 01, 0F 06, 0F 08, 0F 09, 0F 20..23, 0F 30 and 0F 32
// opcodes. Segment, size and repeat prefixes are passed over. code points
// at an instruction the processor has just fetched, so it can be read.
inline bool is_privileged_instruction(const unsigned char* code) {
  for (int prefixes = 0; prefixes < 4; ++prefixes) {
    const unsigned char c = *code;
    if (c != 0x26 && c != 0x2E && c != 0x36 && c != 0x3E && c != 0x64 && c != 0x65 && c != 0x66 &&
        c != 0x67 && c != 0xF2 && c != 0xF3) {
      break;
    }
    ++code;
  }
  const unsigned char op = code[0];
  if (op == 0xF4 || op == 0xFA || op == 0xFB) return true;
  if ((op >= 0xE4 && op <= 0xE7) || (op >= 0xEC && op <= 0xEF) || (op >= 0x6C && op <= 0x6F)) return true;
  if (op != 0x0F) return false;
  const unsigned char second = code[1];
  return second <= 0x01 || second == 0x06 || second == 0x08 || second == 0x09 ||
         (second >= 0x20 && second <= 0x23) || second == 0x30 || second == 0x32;
}

// Names a fault of signal other than SIGSEGV, as signal_context::name_fault
// does; is_denormal_operand reads the processor's saved state. Of the debug
// traps only a single step is converted, not a breakpoint.
inline bool name_signal_fault(int signal, const siginfo_t& info, const ucontext_t& context,
                              bool (*is_denormal_operand)(const ucontext_t&), Fault* fault) {
  switch (signal) {
    case SIGBUS:
      *fault = Fault::in_page_error;
      return true;
    case SIGILL:
      *fault = info.si_code == ILL_PRVOPC ? Fault::privileged_instruction : Fault::illegal_instruction;
      return true;
    case SIGTRAP:
      *fault = Fault::single_step;
      return info.si_code == TRAP_TRACE;
    case SIGFPE:
      switch (info.si_code) {
        case FPE_INTDIV: *fault = Fault::integer_divide; return true;
        case FPE_INTOVF: *fault = Fault::integer_overflow; return true;
        case FPE_FLTDIV: *fault = Fault::float_divide; return true;
        case FPE_FLTOVF: *fault = Fault::float_overflow; return true;
        case FPE_FLTINV: *fault = Fault::float_invalid; return true;
        case FPE_FLTSUB: *fault = Fault::bounds_exceeded; return true;
        case FPE_FLTUND:
          *fault = is_denormal_operand(context) ? Fault::float_denormal : Fault::float_underflow;
          return true;
        default: return false;  // inexact result and whatever else
      }
    default:
      return false;
  }
}

}  // namespace platform::x86
