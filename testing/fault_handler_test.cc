// The fault handler, through a program that faults on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "testing/checker_run.h"
#include "testing/report.h"

namespace fault_handler_test_local {

using testing_support::IsReport;
using testing_support::RunResult;
using testing_support::Stdout;

const std::string kProgram = CHECKER_PROGRAM;

RunResult fault(const std::string& name, Stdout output = Stdout::pipe) {
  testing_support::RunOptions options;
  options.standard_output = output;
  return testing_support::run(kProgram, {name}, options);
}

struct Case {
  const char* fault;
  int code;
  int chain = 2;
};

// An exception raised by RaiseException: on 32-bit Windows its site is
// inside RaiseException, whose return into the raising routine is one
// line more.
#if defined(_WIN32) && defined(__i386__)
constexpr int kRaisedChain = 3;
#else
constexpr int kRaisedChain = 2;
#endif

void PrintTo(const Case& c, std::ostream* os) { *os << c.fault; }

class Conversion : public ::testing::TestWithParam<Case> {};

// Each fault strikes in a routine called from the main routine: the chain
// is that routine's return, then the main routine's.
TEST_P(Conversion, EndsWithTheCodeAndAReportFromTheFaultingRoutine) {
  const RunResult result = fault(GetParam().fault);
  EXPECT_TRUE(IsReport(result.output, GetParam().code, GetParam().chain));
  EXPECT_EQ(result.exit_code, GetParam().code);
}

#if defined(__x86_64__) || defined(__i386__)
// INT_MIN / -1 raises the processor's division fault, as a zero divisor
// does: Linux and Wine report both as a division by zero (200); Windows
// itself reports the largest quotient as an integer overflow (215).
INSTANTIATE_TEST_SUITE_P(Faults, Conversion,
                         ::testing::Values(Case{"null", 216}, Case{"integer-division", 200},
                                           Case{"largest-quotient", 200},
                                           Case{"double-division", 200}, Case{"x87-division", 200},
                                           Case{"overflow", 205}, Case{"invalid", 207},
                                           Case{"illegal", 217}, Case{"privileged", 217},
                                           Case{"single-step", 217}, Case{"x87-stack", 207},
                                           Case{"in-page", 217, kRaisedChain}));
#endif
#if (defined(__x86_64__) || defined(__i386__)) && !(defined(_WIN32) && defined(__x86_64__))
// A denormal operand on the x87, with a masked underflow's flag pending:
// 216, as the saved status tells it from an underflow (Linux reports both
// alike). 64-bit Wine names the exception by that same report, an
// underflow, where Windows itself names a denormal operand: not run there.
INSTANTIATE_TEST_SUITE_P(Denormal, Conversion, ::testing::Values(Case{"x87-denormal", 216}));
#endif
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
// SSE denormal operands on Linux, the kernel's SSE trap: 216 by MXCSR's
// unmasked flags, whatever the x87 holds (a flag unmasked after a masked
// underflow set it, a division by zero waiting for the next x87
// instruction) and whatever masked flag MXCSR holds (its own underflow's);
// in a build for the x87 too.
INSTANTIATE_TEST_SUITE_P(SseDenormal, Conversion,
                         ::testing::Values(Case{"sse-denormal", 216}, Case{"sse-denormal-x87-flag-unmasked", 216},
                                           Case{"sse-denormal-x87-division-pending", 216},
                                           Case{"sse-denormal-sse-underflow-pending", 216}));
// A general-protection fault of an instruction that any program may run
// (a bad segment selector): an access violation, not a privileged
// instruction.
INSTANTIATE_TEST_SUITE_P(GeneralProtection, Conversion, ::testing::Values(Case{"bad-segment", 216}));

// The instructions that only the kernel may run, each a
// general-protection fault here, 217, however many segment, size and
// repeat prefixes (up to four) come before it: hlt, cli, sti, in and out
// (E4..E7, EC..EF), ins and outs (6C..6F), and 0F 00 (ltr), 0F 01
// (xsetbv), clts, invd, wbinvd, the moves to and from control and debug
// registers, wrmsr, rdmsr. An ordinary instruction's general-protection
// fault is 216 (bad-segment, above).
TEST(Faults, EveryPrivilegedInstructionIs217) {
  const char* const instructions[] = {
      "F4",       "FA",       "FB",       "E400",     "E500",   "E600",   "E700",   "EC",
      "ED",       "EE",       "EF",       "6C",       "6D",     "6E",     "6F",     "0F00D8",
      "0F01D1",   "0F06",     "0F08",     "0F09",     "0F20C0", "0F21C0", "0F22C0", "0F23C0",
      "0F30",     "0F32",     "26FA",     "2EFA",     "36FA",   "3EFA",   "64FA",   "65FA",
      "66EC",     "67F4",     "F2F4",     "F36C",     "262EFA", "26363EFA", "2E3E6465F4",
  };
  for (const char* instruction : instructions) {
    SCOPED_TRACE(instruction);
    const RunResult result = fault(std::string("instruction-") + instruction);
    EXPECT_EQ(result.exit_code, 217);
    const std::optional<testing_support::Report> report = testing_support::parse_report(result.output);
    ASSERT_TRUE(report.has_value()) << result.output;
    EXPECT_EQ(report->code, 217);
  }
}

// An inexact result, its exception unmasked, is not converted: SIGFPE
// ends the run as it would without the handler, with no report.
TEST(Faults, InexactResultIsNotConverted) {
  const RunResult result = fault("sse-inexact");
  EXPECT_EQ(result.exit_code, -SIGFPE);
  EXPECT_EQ(result.output, "");
}
#endif
#if defined(__i386__)
// The traps that only 32-bit code can raise: into and bound; and a
// division on the SSE unit, which 32-bit Windows reports as a multiple
// trap (0xC00002B5).
INSTANTIATE_TEST_SUITE_P(Faults32, Conversion,
                         ::testing::Values(Case{"into", 215}, Case{"bound", 201}, Case{"sse-division", 200}));
#endif
#if defined(__i386__) && defined(_WIN32)
// The SSE unit's other exceptions, each under the multiple trap or fault
// code of a 32-bit process: the row is the raised flag whose mask is
// clear, a masked one already raised names none.
INSTANTIATE_TEST_SUITE_P(Sse32, Conversion,
                         ::testing::Values(Case{"sse-invalid", 207}, Case{"sse-overflow", 205},
                                           Case{"sse-underflow", 206}, Case{"sse-denormal", 216},
                                           Case{"sse-division-after-masked-invalid", 200}));
#endif
#if defined(__x86_64__) || defined(__i386__)

// The start state: invalid operation, division by zero and overflow
// unmasked, denormal operands, underflow and inexact results masked, bit 6
// set, a 64-bit significand, rounding to nearest: 0x0372. (Windows starts
// a program with a 53-bit significand, Linux with everything masked.)
TEST(Faults, X87StartsUnmaskedWithA64BitSignificand) {
  const RunResult result = fault("x87-state");
  EXPECT_EQ(result.output, "x87 control word 882, 64-bit significand\r\nno fault\r\n");
  EXPECT_EQ(result.exit_code, 0);
}
#elif defined(__aarch64__)
// 64-bit ARM: brk is the debug trap, and a misaligned exclusive load a bus
// error, which is an access violation here.
INSTANTIATE_TEST_SUITE_P(Faults, Conversion,
                         ::testing::Values(Case{"null", 216}, Case{"illegal", 217}, Case{"breakpoint", 217},
                                           Case{"misaligned", 216}, Case{"in-page", 216}));

// Whether this core keeps the trap enables of invalid operation, division
// by zero and overflow once they are set (many read as zero): the test
// runs on the same core, or emulator, as the program.
bool core_traps_floating_point() {
  std::uint64_t saved;
  std::uint64_t enables;
  asm volatile("mrs %0, fpcr" : "=r"(saved));
  asm volatile("msr fpcr, %1\n\tmrs %0, fpcr\n\tmsr fpcr, %2" : "=&r"(enables) : "r"(saved | 0x700), "r"(saved));
  return (enables & 0x700) == 0x700;
}

// Integer division never traps on this processor: 1 / 0 goes on.
TEST(Faults, IntegerDivisionGoesOn) {
  const RunResult result = fault("integer-division");
  EXPECT_EQ(result.output, "no fault\r\n");
  EXPECT_EQ(result.exit_code, 0);
}

// The floating-point faults where the core traps them; elsewhere the
// operations give their IEEE results and the run goes on.
TEST(Faults, FloatingPointFaultsWhereTheCoreTraps) {
  const bool traps = core_traps_floating_point();
  for (const Case& c : {Case{"double-division", 200}, Case{"overflow", 205}, Case{"invalid", 207}}) {
    SCOPED_TRACE(c.fault);
    const RunResult result = fault(c.fault);
    if (traps) {
      EXPECT_TRUE(IsReport(result.output, c.code, 2));
      EXPECT_EQ(result.exit_code, c.code);
    } else {
      EXPECT_EQ(result.output, "no fault\r\n");
      EXPECT_EQ(result.exit_code, 0);
    }
  }
}
#endif

#if defined(_WIN32)
// Every exception of the table, raised by RaiseException, with its code;
// one that the table does not hold ends the process as without the
// handler, with the exception's code.
INSTANTIATE_TEST_SUITE_P(
    Raised, Conversion,
    ::testing::Values(Case{"raise-80000004", 217, kRaisedChain}, Case{"raise-C0000005", 216, kRaisedChain},
                      Case{"raise-C0000006", 217, kRaisedChain}, Case{"raise-C000001D", 217, kRaisedChain},
                      Case{"raise-C000008C", 201, kRaisedChain}, Case{"raise-C000008D", 216, kRaisedChain},
                      Case{"raise-C000008E", 200, kRaisedChain}, Case{"raise-C0000090", 207, kRaisedChain},
                      Case{"raise-C0000091", 205, kRaisedChain}, Case{"raise-C0000092", 207, kRaisedChain},
                      Case{"raise-C0000093", 206, kRaisedChain}, Case{"raise-C0000094", 200, kRaisedChain},
                      Case{"raise-C0000095", 215, kRaisedChain}, Case{"raise-C0000096", 217, kRaisedChain},
                      Case{"raise-C00000FD", 202, kRaisedChain}));

// A multiple trap (the SSE unit's, in a 32-bit process) with no unmasked
// flag raised names no row either.
TEST(Faults, RaisedExceptionOutsideTheTableEndsAsWithoutHandler) {
  for (const unsigned code : {0xE0000001u, 0xC00002B5u}) {
    char name[16];
    std::snprintf(name, sizeof name, "raise-%08X", code);
    SCOPED_TRACE(name);
    const RunResult result = fault(name);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(static_cast<unsigned>(result.exit_code), code);
  }
}
#endif

TEST(Faults, ErrorAddressIsTheFaultingInstruction) {
  std::string address;
  ASSERT_TRUE(IsReport(fault("null").output, 216, 2, &address));
  const std::string lines = testing_support::addr2line(kProgram, "-f", address);
  EXPECT_NE(lines.find("write_null"), std::string::npos) << lines;
}

// The report's call-chain addresses, in order.
std::vector<std::string> chain_of(const std::string& report) {
  const std::optional<testing_support::Report> parsed = testing_support::parse_report(report);
  return parsed ? parsed->chain : std::vector<std::string>{};
}

// Return addresses, not whatever a frame link points at (the MinGW
// compiler moves the frame pointer of large frames): each line names the
// routine it returns into.
TEST(Faults, ChainLinesReturnIntoTheirCallers) {
  const RunResult faulted = fault("null");
  ASSERT_TRUE(IsReport(faulted.output, 216, 2));
  const std::vector<std::string> chain = chain_of(faulted.output);
  ASSERT_EQ(chain.size(), 2u);
  const std::string into_main_routine = testing_support::addr2line(kProgram, "-f -i", chain[0]);
  EXPECT_NE(into_main_routine.find("checker_main"), std::string::npos) << into_main_routine;
  const std::string into_start_up = "\n" + testing_support::addr2line(kProgram, "-f -i", chain[1]);
  EXPECT_NE(into_start_up.find("\nmain\n"), std::string::npos) << into_start_up;
  // Deep down a recursion, every line returns into the recursing routine
  // but the last two.
  const RunResult deep = fault("recursion");
  const std::vector<std::string> lines = chain_of(deep.output);
  ASSERT_EQ(lines.size(), 257u);
  for (const std::string& address : {lines[0], lines[128], lines[256]}) {
    const std::string routine = testing_support::addr2line(kProgram, "-f -i", address);
    EXPECT_NE(routine.find("recurse"), std::string::npos) << address << ": " << routine;
  }
}

// A call through a null pointer faults at address 0, in no routine: the
// chain still names the main routine that called the routine that made
// the call, and ends in the start-up. The unwind tables (and the Windows
// x86-64 unwinder), which know that nothing of a routine has run at 0,
// also give the return into the calling routine first; the frame links
// start at its frame.
TEST(Faults, ACallToAddressZeroNamesItsCaller) {
  const RunResult result = fault("call-null");
  EXPECT_EQ(result.exit_code, 216);
  const std::optional<testing_support::Report> report = testing_support::parse_report(result.output);
  ASSERT_TRUE(report.has_value()) << result.output;
  EXPECT_EQ(report->address, "00000000");
  std::vector<std::string> routines;
  for (const std::string& address : report->chain) {
    routines.push_back(testing_support::addr2line(kProgram, "-f -i", address));
  }
#if defined(CHECKER_NO_FRAME_LINKS) || (defined(_WIN32) && defined(__x86_64__))
  ASSERT_EQ(routines.size(), 3u) << result.output;
  EXPECT_NE(routines[0].find("call_null"), std::string::npos) << routines[0];
#else
  ASSERT_EQ(routines.size(), 2u) << result.output;
#endif
  EXPECT_NE(routines[routines.size() - 2].find("checker_main"), std::string::npos) << routines[routines.size() - 2];
  EXPECT_NE(("\n" + routines.back()).find("\nmain\n"), std::string::npos) << routines.back();
}

// An error found by check_io in the main routine: the error address in
// the main routine, and one line, its return into the start-up.
TEST(Faults, CheckIoPlacesTheErrorInItsCaller) {
  std::string address;
  const RunResult result = fault("check-io");
  ASSERT_TRUE(IsReport(result.output, 2, 1, &address));
  EXPECT_EQ(result.exit_code, 2);
  const std::string in_main_routine = testing_support::addr2line(kProgram, "-f -i", address);
  EXPECT_NE(in_main_routine.find("checker_main"), std::string::npos) << in_main_routine;
  const std::string into_start_up = "\n" + testing_support::addr2line(kProgram, "-f -i", chain_of(result.output).at(0));
  EXPECT_NE(into_start_up.find("\nmain\n"), std::string::npos) << into_start_up;
}

#if !defined(_WIN32) && !defined(CHECKER_NO_FRAME_LINKS)
// An error found with a count where a frame link would be (code built
// without frame pointers, in a build that walks frame links): the walk
// reads nothing through it, so the run ends with the error's own code and
// a report without a chain. A build that keeps no frame links never takes
// the frame register for one.
TEST(Faults, ACountForAFrameLinkEndsTheChainNotTheRun) {
  const RunResult result = fault("count-in-frame-register");
  EXPECT_EQ(result.exit_code, 106);
  EXPECT_TRUE(IsReport(result.output, 106, 0));
}

#endif

#if !defined(_WIN32)
// A stack overflow with the stack pointer moved below the stack and the
// frame register pointing where no frame can be: no word is read through
// either, by frame links or by unwind tables (whose rules start from the
// stack pointer), so the run ends with the overflow's code and a report of
// its site alone; on 64-bit ARM the unwind tables take one line more from
// no memory at all, the link register's return into the routine that
// called the one that overflowed.
TEST(Faults, AStackPointerBelowTheStackEndsTheChainNotTheRun) {
  for (const char* frame : {"frame-at-unmapped-memory", "frame-at-separator-mask", "frame-at-guard-page"}) {
    SCOPED_TRACE(frame);
    const RunResult result = fault(frame);
    EXPECT_EQ(result.exit_code, 202);
    const std::optional<testing_support::Report> report = testing_support::parse_report(result.output);
    ASSERT_TRUE(report.has_value()) << result.output;
    EXPECT_TRUE(report->whole);
    EXPECT_EQ(report->code, 202);
#if defined(__aarch64__) && defined(CHECKER_NO_FRAME_LINKS)
    ASSERT_EQ(report->chain.size(), 1u) << result.output;
    char before[9];
    std::snprintf(before, sizeof before, "%08lX", std::stoul(report->chain[0], nullptr, 16) - 1);
    const std::string routine = testing_support::addr2line(kProgram, "-f", before);
    std::string name = frame;  // the fault's name is its routine's, with hyphens
    std::replace(name.begin(), name.end(), '-', '_');
    EXPECT_NE(routine.find(name), std::string::npos) << routine;
#else
    EXPECT_EQ(report->chain, std::vector<std::string>{});
#endif
  }
}
#endif

#if (!defined(_WIN32) && !defined(CHECKER_NO_FRAME_LINKS)) || (defined(_WIN32) && defined(__x86_64__))
// An access violation in fault_with_frame_register whose walk from a frame
// register that leads nowhere gives chain: the run ends with the fault's
// code and a whole report all the same.
void expect_walk_ends(const char* name, const std::vector<std::string>& chain) {
  SCOPED_TRACE(name);
  const RunResult result = fault(name);
  EXPECT_EQ(result.exit_code, 216);
  const std::optional<testing_support::Report> report = testing_support::parse_report(result.output);
  ASSERT_TRUE(report.has_value()) << result.output;
  EXPECT_TRUE(report->whole);
  EXPECT_EQ(report->code, 216);
  EXPECT_EQ(report->chain, chain);
  const std::string routine = testing_support::addr2line(kProgram, "-f", report->address);
  EXPECT_NE(routine.find("fault_with_frame_register"), std::string::npos) << routine;
}
#endif

#if !defined(_WIN32) && !defined(CHECKER_NO_FRAME_LINKS)
// A frame register that leads where no frame can be read, at an access
// violation (a write to address 0 in fault_with_frame_register): two
// frames on the stack that link to each other give their two return
// addresses once each (0x1111, then 0x2222), and the walk ends, as one
// frame linked to itself gives its own once; the frame register half a
// word into them, one word below the stack's top, at the main routine's
// frame (the start-up's), or at a frame below the stack pointer, gives no
// line at all. The run ends with the fault's code every time.
struct WalkCase {
  const char* fault;
  std::vector<std::string> chain;
};

TEST(Faults, FrameLinksThatLeadNowhereEndTheChainNotTheRun) {
  const WalkCase cases[] = {
    {"cycle-of-frame-links", {"00001111", "00002222"}},
    {"frame-linked-to-itself", {"00001111"}},
    {"misaligned-frame-register", {}},
    {"frame-register-at-stack-top", {}},
    {"frame-register-at-outermost-frame", {}},
#if defined(__x86_64__) || defined(__i386__)
    {"frame-below-stack-pointer", {}},
#endif
  };
  for (const WalkCase& c : cases) expect_walk_ends(c.fault, c.chain);
}
#endif

#if defined(_WIN32) && defined(__x86_64__)
// A frame register that leads where no frame can be read, at an access
// violation in a routine whose unwind codes keep its frame there: half a
// word into the words it points at, its one return address (0x2222) and
// no more, since the stack pointer that leaves is misaligned; one word
// below the stack's top, no line at all; at a frame that ends exactly at
// the stack's top (moved down to it), that frame's return address
// (0x2222) and no more. The run ends with the fault's code every time.
TEST(Faults, AFrameRegisterThatLeadsNowhereEndsTheChainNotTheRun) {
  const struct {
    const char* fault;
    std::vector<std::string> chain;
  } cases[] = {{"misaligned-frame-register", {"00002222"}},
               {"frame-register-at-stack-top", {}},
               {"frame-at-the-stack-top", {"00002222"}}};
  for (const auto& c : cases) expect_walk_ends(c.fault, c.chain);
}
#endif

#if !defined(_WIN32) || defined(__x86_64__)
// The unwind tables' corners, each an access violation in a routine whose
// rules are written out (in each processor's fault program file):
// at its first instruction, where nothing is pushed yet; at the
// instruction right after its push, where its rules change (on x86 also
// after 71, 301 and 70001 bytes, rows reached by an advance of one, two
// and four bytes; on i386 after a DW_CFA_GNU_args_size row); and below a
// routine whose last instruction is its call, whose return address is the
// next routine's first byte. The routines that each line returns into,
// read at the return address less one: the frame links start at the frame
// of the routine that keeps one.
struct CornerCase {
  const char* fault;
  std::vector<std::string> by_tables;
  std::vector<std::string> by_links;
  int code = 216;
};

TEST(Faults, UnwindTableCornersNameEveryCaller) {
#if defined(_WIN32)
  // The Windows harness names a routine by its symbol, mangled.
  const std::string caller = "_ZN13fault_program26fault_program_x86_64_local";
  const std::string checker_main = "_ZN7checker12checker_mainEv";
  const CornerCase cases[] = {
      {"fault-at-entry", {caller + "28fault_on_a_first_instructionEv", checker_main, "main"}, {}},
      {"fault-at-row-change", {caller + "28fault_where_the_rules_changeEv", checker_main, "main"}, {}},
      {"call-at-end",
       {"fault_program_call_at_end", caller + "36fault_below_a_call_at_a_routines_endEv", checker_main, "main"},
       {}},
      // An error (106) whose site, a return address, lies just past its
      // routine, which ends in the call of run_error: the chain from there.
      {"error-at-end", {caller + "36error_below_a_call_at_a_routines_endEv", checker_main, "main"}, {}, 106},
      // A fault in the part of a routine whose unwind entry is chained to
      // the entry of its prologue.
      {"fault-in-chained-part", {caller + "23fault_in_a_chained_partEv", checker_main, "main"}, {}},
      // A frame with a register saved into its caller's home space, the
      // stack's top moved down to just above it, or a word short of that:
      // the one frame's line, or none.
      {"saved-register-below-top", {caller + "41fault_with_a_saved_register_below_the_topEv"}, {}},
      {"saved-register-past-top", {}, {}},
  };
#else
#if defined(__x86_64__)
  const std::string caller = "fault_program::fault_program_x86_64_local::";
#elif defined(__i386__)
  const std::string caller = "fault_program::fault_program_i386_local::";
#else
  const std::string caller = "fault_program::fault_program_aarch64_local::";
#endif
  const CornerCase cases[] = {
      {"fault-at-entry", {caller + "fault_on_a_first_instruction()", "checker::checker_main()", "main"},
       {"checker::checker_main()", "main"}},
      {"fault-at-row-change", {caller + "fault_where_the_rules_change()", "checker::checker_main()", "main"},
       {"checker::checker_main()", "main"}},
      {"call-at-end",
       {"fault_program_call_at_end", caller + "fault_below_a_call_at_a_routines_end()", "checker::checker_main()",
        "main"},
       {caller + "fault_below_a_call_at_a_routines_end()", "checker::checker_main()", "main"}},
#if defined(__x86_64__) || defined(__i386__)
      {"fault-at-row-change-71", {caller + "fault_where_the_rules_change_at_71()", "checker::checker_main()", "main"},
       {"checker::checker_main()", "main"}},
      {"fault-at-row-change-301", {caller + "fault_where_the_rules_change_at_301()", "checker::checker_main()", "main"},
       {"checker::checker_main()", "main"}},
      {"fault-at-row-change-70001",
       {caller + "fault_where_the_rules_change_at_70001()", "checker::checker_main()", "main"},
       {"checker::checker_main()", "main"}},
#endif
#if defined(__i386__)
      {"fault-after-args-size", {caller + "fault_after_an_args_size_row()", "checker::checker_main()", "main"},
       {"checker::checker_main()", "main"}},
#endif
  };
#endif
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.fault);
    const RunResult result = fault(c.fault);
    EXPECT_EQ(result.exit_code, c.code);
    const std::optional<testing_support::Report> report = testing_support::parse_report(result.output);
    ASSERT_TRUE(report.has_value()) << result.output;
    std::vector<std::string> routines;
    for (const std::string& address : report->chain) {
      char before[9];
      std::snprintf(before, sizeof before, "%08lX", std::stoul(address, nullptr, 16) - 1);
      const std::string text = testing_support::addr2line(kProgram, "-f -C", before);
      routines.push_back(text.substr(0, text.find('\n')));
    }
#if defined(CHECKER_NO_FRAME_LINKS) || defined(_WIN32)
    EXPECT_EQ(routines, c.by_tables);
#else
    EXPECT_EQ(routines, c.by_links);
#endif
  }
}
#endif

TEST(Faults, StackOverflowChainIsCutAt257ToAPipeAnd9ToATerminal) {
  const RunResult piped = fault("recursion");
  EXPECT_TRUE(IsReport(piped.output, 202, 257));
  EXPECT_EQ(piped.exit_code, 202);
  // Windows: no console can be read back from here; wine_console_test.sh
  // reads the console's cap through a pseudo-terminal.
  if (!testing_support::can_capture_terminal()) return;
  const RunResult shown = fault("recursion", Stdout::terminal);
  EXPECT_TRUE(IsReport(shown.output, 202, 9));
  EXPECT_EQ(shown.exit_code, 202);
}

TEST(Faults, MaskedExceptionsDoNotFault) {
  const RunResult result = fault("underflow");
  EXPECT_EQ(result.output, "no fault\r\n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST(Faults, PendingIoStatusSilencesTheReportButKeepsTheCode) {
  const RunResult result = fault("null-while-io-pending");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exit_code, 216);
}

// On 64-bit ARM every fault that a program can raise by itself is in the
// table; signals that other processes send are the hostile tests'.
#if !defined(__aarch64__)
TEST(Faults, UnlistedFaultEndsTheProcessAsWithoutHandler) {
  const RunResult result = fault("breakpoint");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exit_code, testing_support::kEndedByBreakpoint);
}
#endif

}  // namespace fault_handler_test_local
