// A checker that faults on request, for the fault handler's tests. Its
// argument names the fault; each is caused in a routine of its own, called
// from the main routine, and kept from being folded away. The faults of
// one processor only are in a file of their own.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#endif

#include "support/arguments.h"
#include "support/stdout_writer.h"
#include "support/termination.h"
#include "testing/fault_program.h"

namespace fault_program_local {

volatile int int_sink;
volatile double double_sink;
volatile int no_depth = -1;

FAULTING void write_null() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

// A call through a null function pointer: the fault strikes at address
// 0, in no routine, with the return address into this routine where the
// call left it.
FAULTING void call_null() {
  void (*volatile target)() = nullptr;
  target();
  int_sink = 0;  // after the call, so that it stays a call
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

// Read back: on the x87 the product fits in the registers' range and
// overflows only when stored, and an x87 fault strikes at the unit's next
// instruction.
FAULTING void overflow_double() {
  volatile double big = 1e308;
  double_sink = big * big;
  int_sink = double_sink > 0;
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

#if defined(__x86_64__) || defined(__i386__)
// No fault: the x87 state the program starts in, its control word and
// whether a sum keeps the bit that only a 64-bit significand holds.
FAULTING void show_x87_state() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  volatile long double one = 1;
  volatile long double tiny = 0x1p-60L;
  const bool extended = (one + tiny) - one != 0;
  checker::messages.write_text("x87 control word ");
  checker::messages.write_int(control);
  checker::messages.write_text(extended ? ", 64-bit significand" : ", 53-bit significand");
  checker::messages.write_line();
}
#endif

#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
// The instruction whose bytes follow "instruction-" (hexadecimal), run
// from a page of its own: one that faults, called as a routine.
FAULTING void run_instruction(std::string_view hex) {
  const long page = ::sysconf(_SC_PAGESIZE);
  void* code = ::mmap(nullptr, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE | PROT_EXEC,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (code == MAP_FAILED) return;
  auto* bytes = static_cast<unsigned char*>(code);
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    bytes[count++] = static_cast<unsigned char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
  }
  bytes[count] = 0xC3;  // ret, should the instruction not fault
  reinterpret_cast<void (*)()>(code)();
}
#endif

#ifdef _WIN32
// The exception of the code that follows "raise-" (hexadecimal), raised
// as the system raises its own.
FAULTING void raise_exception(std::string_view hex) {
  DWORD code = 0;
  for (const char c : hex) code = code * 16 + static_cast<DWORD>(c <= '9' ? c - '0' : c - 'A' + 10);
  ::RaiseException(code, 0, 0, nullptr);
}
#endif

}  // namespace fault_program_local

#if !defined(_WIN32)
namespace fault_program_local {
// The mapping that /proc/self/maps names the stack: [low, high).
void stack_mapping(unsigned long* low, unsigned long* high) {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  char line[512];
  *low = *high = 0;
  while (maps != nullptr && std::fgets(line, sizeof line, maps) != nullptr) {
    if (std::strstr(line, "[stack]") != nullptr) std::sscanf(line, "%lx-%lx", low, high);
  }
  if (maps != nullptr) std::fclose(maps);
}
}  // namespace fault_program_local

// The page below the mapping that /proc/self/maps names the stack.
std::uintptr_t fault_program::stack_guard_page() {
  unsigned long low;
  unsigned long high;
  fault_program_local::stack_mapping(&low, &high);
  return low - 4096;
}

std::uintptr_t fault_program::stack_top() {
  unsigned long low;
  unsigned long high;
  fault_program_local::stack_mapping(&low, &high);
  return high;
}

// Two frames in this routine's own frame that link to each other.
FAULTING void fault_program::fault_in_a_cycle_of_frame_links() {
  alignas(16) std::uintptr_t frames[4];
  frames[0] = reinterpret_cast<std::uintptr_t>(&frames[2]);
  frames[1] = kCycleReturns[0];
  frames[2] = reinterpret_cast<std::uintptr_t>(&frames[0]);
  frames[3] = kCycleReturns[1];
  fault_with_frame_register(reinterpret_cast<std::uintptr_t>(frames));
}

// The same frames, with the frame register half a word into the first.
FAULTING void fault_program::fault_with_a_misaligned_frame_register() {
  alignas(16) std::uintptr_t frames[4];
  frames[0] = reinterpret_cast<std::uintptr_t>(&frames[2]);
  frames[1] = kCycleReturns[0];
  frames[2] = reinterpret_cast<std::uintptr_t>(&frames[0]);
  frames[3] = kCycleReturns[1];
  fault_with_frame_register(reinterpret_cast<std::uintptr_t>(frames) + sizeof(std::uintptr_t) / 2);
}

// A frame whose link is itself: its return address once.
FAULTING void fault_program::fault_with_a_frame_linked_to_itself() {
  alignas(16) std::uintptr_t frames[2];
  frames[0] = reinterpret_cast<std::uintptr_t>(&frames[0]);
  frames[1] = kCycleReturns[0];
  fault_with_frame_register(reinterpret_cast<std::uintptr_t>(frames));
}

// The frame register at the main routine's frame, the start-up's (the
// link of checker_main's frame, the link of this routine's): the walk
// reads no frame there or above.
FAULTING void fault_program::fault_with_the_frame_register_at_the_outermost_frame() {
  const auto* own = static_cast<const std::uintptr_t*>(__builtin_frame_address(0));
  const auto* checker_main_frame = reinterpret_cast<const std::uintptr_t*>(own[0]);
  fault_with_frame_register(checker_main_frame[0]);
}

// The frame register one word below the stack's top: a frame there would
// reach past it.
FAULTING void fault_program::fault_with_the_frame_register_at_the_stack_top() {
  fault_with_frame_register(stack_top() - sizeof(std::uintptr_t));
}
#endif

void checker::checker_main() {
  using namespace fault_program_local;
  const std::string_view fault = argument(1);
  if (fault == "null") write_null();
  if (fault == "call-null") call_null();
  if (fault == "integer-division") divide_integer_by_zero();
  if (fault == "recursion") int_sink = recurse(0);
  if (fault == "double-division") divide_double_by_zero();
  if (fault == "overflow") overflow_double();
  if (fault == "invalid") invalid_double();
  if (fault == "underflow") underflow_double();
  if (fault == "in-page") read_lost_page();
#ifdef _WIN32
  if (fault.substr(0, 6) == "raise-") raise_exception(fault.substr(6));
#endif
#if defined(__x86_64__) || defined(__i386__)
  if (fault == "x87-state") show_x87_state();
#endif
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
  if (fault.substr(0, 12) == "instruction-") run_instruction(fault.substr(12));
#endif
  for (int i = 0; i < fault_program::kProcessorFaultCount; ++i) {
    if (fault == fault_program::kProcessorFaults[i].name) fault_program::kProcessorFaults[i].cause();
  }
  if (fault == "check-io") {
    // No fault: the usual report of an error found by check_io.
    io_status = 2;
    check_io();
  }
  if (fault == "allocate") {
    // One block, for the test that counts allocations; then the report.
    void* volatile block = std::malloc(16);
    int_sink = block != nullptr;
    io_status = 2;
    check_io();
  }
  if (fault == "null-while-io-pending") {
    io_status = 101;
    write_null();
  }
  messages.write_text("no fault");
  messages.write_line();
  check_io();
}
