// The one reader of run-time error reports, on reports spelled out here.
#include <gtest/gtest.h>

#include "testing/report.h"

namespace report_test_local {

using testing_support::parse_report;

// A text and what parse_report must make of it. In rows where parsed is false the later fields are
// not compared, so they stay at false and 0.
struct Case {
  const char* name;
  const char* text;
  bool parsed;
  bool whole;
  int code;
  // Addresses after the repeated one: TwoChainLines has three indented lines and expects 2.
  std::size_t chain;
};

// gtest finds this by argument-dependent lookup and shows a failing case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A cut is accepted just after a CR LF, as in CutInChain, and refused inside a line, as in
// CutInALine. LfOnly holds no CR LF, so the parser collects no lines from it.
const Case kCases[] = {
    {"Whole", "Runtime error 106 at 0x0040123A\r\n  0x0040123A\r\n  0x00401000\r\n\r\n", true, true, 106, 1},
    {"NoChain", "Runtime error 2 at 0x0040123A\r\n  0x0040123A\r\n\r\n", true, true, 2, 0},
    {"TwoChainLines", "Runtime error 216 at 0x00400001\r\n  0x00400001\r\n  0x00400002\r\n  0x00400003\r\n\r\n",
     true, true, 216, 2},
    {"CutAfterHead", "Runtime error 101 at 0x0040123A\r\n", true, false, 101, 0},
    {"CutInChain", "Runtime error 101 at 0x0040123A\r\n  0x0040123A\r\n  0x00401000\r\n", true, false, 101, 1},
    {"Empty", "", false, false, 0, 0},
    {"CutInALine", "Runtime error 106 at 0x0040123A\r\n  0x004012", false, false, 0, 0},
    {"LfOnly", "Runtime error 106 at 0x0040123A\n  0x0040123A\n\n", false, false, 0, 0},
    {"OtherSecondAddress", "Runtime error 106 at 0x0040123A\r\n  0x0040123B\r\n\r\n", false, false, 0, 0},
    {"LowerCaseHex", "Runtime error 106 at 0x0040123a\r\n  0x0040123a\r\n\r\n", false, false, 0, 0},
    {"SevenDigits", "Runtime error 106 at 0x040123A\r\n  0x040123A\r\n\r\n", false, false, 0, 0},
    {"NoCode", "Runtime error  at 0x0040123A\r\n  0x0040123A\r\n\r\n", false, false, 0, 0},
    {"EmptyLineNotLast", "Runtime error 2 at 0x0040123A\r\n  0x0040123A\r\n\r\n  0x00401000\r\n", false, false, 0, 0},
    {"EmptyLineForTheAddress", "Runtime error 2 at 0x0040123A\r\n\r\n", false, false, 0, 0},
    {"MessageFirst", "Korras\r\nRuntime error 2 at 0x0040123A\r\n  0x0040123A\r\n\r\n", false, false, 0, 0},
};

class ParseReport : public ::testing::TestWithParam<Case> {};

TEST_P(ParseReport, ReadsOnlyAWellFormedReport) {
  const Case& c = GetParam();
  const auto report = parse_report(c.text);
  ASSERT_EQ(report.has_value(), c.parsed);
  // The ASSERT above has tied the optional to c.parsed, so past this return it holds a value and
  // may be dereferenced.
  if (!c.parsed) return;
  EXPECT_EQ(report->whole, c.whole);
  EXPECT_EQ(report->code, c.code);
  EXPECT_EQ(report->chain.size(), c.chain);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Reports, ParseReport, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table compares just the chain's length; this checks the digits themselves, stored without
// 0x, and that the repeated error address stays out of the chain.
TEST(ParseReport, GivesTheAddressesInOrder) {
  const auto report = parse_report(
      "Runtime error 216 at 0x00400001\r\n  0x00400001\r\n  0x00400002\r\n  0x00400003\r\n\r\n");
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->address, "00400001");
  EXPECT_EQ(report->chain, (std::vector<std::string>{"00400002", "00400003"}));
}

}  // namespace report_test_local
