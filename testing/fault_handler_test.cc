// The fault handler, through a program that faults on request.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "testing/checker_run.h"

namespace {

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
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.fault; }

class Conversion : public ::testing::TestWithParam<Case> {};

// Each fault strikes in a routine called from the main routine: the chain
// is that routine's return, then the main routine's.
TEST_P(Conversion, EndsWithTheCodeAndAReportFromTheFaultingRoutine) {
  const RunResult result = fault(GetParam().fault);
  EXPECT_TRUE(IsReport(result.output, GetParam().code, 2));
  EXPECT_EQ(result.exit_code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Faults, Conversion,
                         ::testing::Values(Case{"null", 216}, Case{"integer-division", 200},
                                           Case{"double-division", 200}, Case{"x87-division", 200},
                                           Case{"overflow", 205}, Case{"invalid", 207},
                                           Case{"illegal", 217}, Case{"single-step", 217}));

TEST(Faults, ErrorAddressIsTheFaultingInstruction) {
  std::string address;
  ASSERT_TRUE(IsReport(fault("null").output, 216, 2, &address));
  const std::string lines = testing_support::addr2line(kProgram, "-f", address);
  EXPECT_NE(lines.find("write_null"), std::string::npos) << lines;
}

TEST(Faults, StackOverflowChainIsCutAt257ToAPipeAnd9ToATerminal) {
  const RunResult piped = fault("recursion");
  EXPECT_TRUE(IsReport(piped.output, 202, 257));
  EXPECT_EQ(piped.exit_code, 202);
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

TEST(Faults, UnlistedFaultEndsTheProcessAsWithoutHandler) {
  const RunResult result = fault("breakpoint");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exit_code, -SIGTRAP);
}

}  // namespace
