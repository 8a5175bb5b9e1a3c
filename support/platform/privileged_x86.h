// Privileged instructions on x86, whatever the width: Linux reports one
// run outside the kernel as a general-protection fault (trap 13) by
// SIGSEGV, like a bad address, so the instruction itself tells them apart.
#pragma once

namespace platform::x86 {

// The trap number of a general-protection fault.
constexpr long kGeneralProtection = 13;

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

}  // namespace platform::x86
