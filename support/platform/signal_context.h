// What the Linux fault handling (faults_linux.cc) asks of the processor:
// the registers of a signal context and the faults that only the processor
// tells apart. One file per processor (faults_linux_x86_64.cc,
// faults_linux_i386.cc, faults_linux_aarch64.cc) answers.
#pragma once

#include <csignal>
#include <cstdint>
#include <ucontext.h>

#include "faults.h"

namespace platform::signal_context {

// The interrupted instruction, with the frame link and the stack pointer
// of the routine running it.
CodeSite interrupted_site(const ucontext_t& context);

// Names a SIGSEGV that the processor raised for the instruction itself,
// not for the address it used (a privileged instruction, say); false for
// every other, which the address tells apart.
bool name_instruction_fault(const siginfo_t& info, const ucontext_t& context, Fault* fault);

// Names a fault of signal other than SIGSEGV, which the processor raised
// (si_code above 0); false for anything that is not to be converted.
bool name_fault(int signal, const siginfo_t& info, const ucontext_t& context, Fault* fault);

// Points the interrupted context at routine, which the return from the
// handler then enters as a call would, with no caller to go back to, on
// the stack whose (16-byte aligned) top is top.
void continue_in(ucontext_t& context, void (*routine)(), std::uintptr_t top);

}  // namespace platform::signal_context
