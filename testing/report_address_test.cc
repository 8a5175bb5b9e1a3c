// The recipe that docs/exit-codes.md and the manual pages give for a report's
// error address: for an error found by check_io or run_error the address
// is a return address, so one less than it lies in the call and
// `addr2line -i` names the statement that found the error; a processor
// fault's address is the faulting instruction and resolves as it stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "testing/checker_run.h"
#include "testing/end_to_end.h"

namespace report_address_test_local {

using testing_support::File;
using testing_support::Files;
using testing_support::IsReport;
using testing_support::kGroupcheck;
using testing_support::kMissing;
using testing_support::kPartitioncheck;
using testing_support::Program;
using testing_support::RunResult;

const std::string kSourceDir = CHECKER_SOURCE_DIR;
const std::string kMappedSourceDir = CHECKER_MAPPED_SOURCE_DIR;
const std::string kFaultProgram = FAULT_PROGRAM;

struct Frame {
  std::string file;  // as addr2line gives it
  int line = 0;
};

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The inline frames that addr2line -i gives for an address, innermost
// first: "FILE:LINE" or "FILE:LINE (discriminator D)" per line.
std::vector<Frame> frames_at(const std::string& program, std::uint32_t address) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", address);
  const std::string text = testing_support::addr2line(program, "-i", hex);
  std::vector<Frame> frames;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string entry = text.substr(start, end - start);
    entry = entry.substr(0, entry.find(" (discriminator"));
    const std::size_t colon = entry.rfind(':');
    if (colon == std::string::npos) continue;
    frames.push_back({entry.substr(0, colon), std::atoi(entry.c_str() + colon + 1)});
  }
  return frames;
}

// The text of the source line that a frame names; the debug information
// names this source folder by its mapped name.
std::string source_line(const Frame& frame) {
  std::string path = frame.file;
  if (path.compare(0, kMappedSourceDir.size() + 1, kMappedSourceDir + "/") == 0) path = kSourceDir + path.substr(kMappedSourceDir.size());
  std::ifstream file(path);
  std::string line;
  for (int n = 1; n <= frame.line && std::getline(file, line); ++n) {
    if (n == frame.line) return line;
  }
  return "";
}

std::string describe(const std::vector<Frame>& frames) {
  std::string text;
  for (const Frame& frame : frames) {
    text += frame.file + ":" + std::to_string(frame.line) + "  " + source_line(frame) + "\n";
  }
  return text;
}

// The error address of the report that ends the output, after any
// message lines.
bool report_address(const RunResult& result, int code, std::uint32_t* address) {
  const std::size_t at = result.output.find("Runtime error ");
  std::string hex;
  if (at == std::string::npos || !IsReport(result.output.substr(at), code, 1, &hex)) {
    ADD_FAILURE() << "no report with one chain line for " << code << ": "
                  << ::testing::PrintToString(result.output);
    return false;
  }
  *address = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
  return true;
}

struct Case {
  const char* name;
  const Program* program;
  Files files;
  int code;
  // What the line of the statement that found the error calls.
  const char* statement;
  // The step of the main routine that reads the file, as it is called.
  const char* file_step;
  // Where the statement is a step's or a table's, what the checker's own
  // line that makes it holds: the innermost frame in the checker's source.
  const char* checker_statement = nullptr;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const File kInput = "4 2\n1 2\n3 4\n";
const File kGroupAnswer = "2\n1 4\n";
const File kPartitionAnswer = "2\n1 2 1 2\n";
const File kSample = "2\n";

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

const Case kCases[] = {
    {"GroupMissingInput", &kGroupcheck, {kMissing, kGroupAnswer}, 2, "check_io", "read_input("},
    {"GroupInputEndsEarly", &kGroupcheck, {"4 2\n1 2\n", kGroupAnswer}, 106, "check_io", "read_input("},
    {"GroupMissingAnswer", &kGroupcheck, {kInput, kMissing}, 2, "check_io", "read_answer("},
    {"GroupBadK", &kGroupcheck, {kInput, "x\n"}, 106, "check_io", "read_answer(", "read_count_line("},
    {"GroupBadMember", &kGroupcheck, {kInput, "2\n1 x\n"}, 106, "check_io", "read_answer("},
    {"GroupNAbove100", &kGroupcheck, {"101 0\n", kGroupAnswer}, 201, "run_error(run_time_code::kRangeExceeded)", "read_input("},
    {"GroupPairGuest101", &kGroupcheck, {"4 1\n1 101\n", kGroupAnswer}, 201, "run_error(run_time_code::kRangeExceeded)",
     "read_input("},
    // The same pair 101 times: guest 1's 101st acquaintance is refused by
    // the table where it would be stored, before its line is.
    {"GroupGuests101stPair", &kGroupcheck, {"2 101\n" + repeated("1 2\n", 101), kGroupAnswer}, 201,
     "run_error(run_time_code::kRangeExceeded)", "read_input(", "acquaintances[count + 1][guest]"},
    {"PartitionMissingInput", &kPartitioncheck, {kMissing, kPartitionAnswer, kSample}, 2, "check_io",
     "read_input("},
    {"PartitionMissingAnswer", &kPartitioncheck, {kInput, kMissing, kSample}, 2, "check_io",
     "read_answer("},
    {"PartitionBadK", &kPartitioncheck, {kInput, "x\n", kSample}, 106, "check_io", "read_answer(",
     "read_count_line("},
    {"PartitionBadGroup", &kPartitioncheck, {kInput, "2\n1 2 x 2\n", kSample}, 106, "check_io",
     "read_answer("},
    {"PartitionMissingSample", &kPartitioncheck, {kInput, kPartitionAnswer, kMissing}, 2, "check_io",
     "read_sample("},
    {"PartitionBadSample", &kPartitioncheck, {kInput, kPartitionAnswer, "x\n"}, 106, "check_io",
     "read_sample("},
    {"PartitionMAbove100", &kPartitioncheck, {"4 101\n", kPartitionAnswer, kSample}, 201,
     "run_error(run_time_code::kRangeExceeded)", "read_input("},
    {"PartitionPairGuest0", &kPartitioncheck, {"4 1\n0 1\n", kPartitionAnswer, kSample}, 201,
     "run_error(run_time_code::kRangeExceeded)", "read_input("},
};

std::string program_of(const Case& c) { return c.program->path; }

std::string checker_source(const Case& c) { return "/" + std::string(c.program->name) + ".cc"; }

RunResult run_case(const Case& c) { return testing_support::judge(*c.program, c.files); }

class ErrorAddress : public ::testing::TestWithParam<Case> {};

TEST_P(ErrorAddress, MinusOneNamesTheCheckersOwnStatement) {
  const Case& c = GetParam();
  const RunResult result = run_case(c);
  ASSERT_EQ(result.exit_code, c.code) << result.output;
  std::uint32_t address = 0;
  ASSERT_TRUE(report_address(result, c.code, &address));

  const std::vector<Frame> frames = frames_at(program_of(c), address - 1);
  ASSERT_FALSE(frames.empty());
  const std::string chain = describe(frames);
  // The innermost frame is the statement itself: in the checker, in a step
  // of the checker's inlined into it, or in a table access of the checker.
  const Frame& innermost = frames.front();
  EXPECT_TRUE(ends_with(innermost.file, checker_source(c)) ||
              ends_with(innermost.file, "/checker_steps.h") || ends_with(innermost.file, "/fixed_table.h"))
      << chain;
  EXPECT_NE(source_line(innermost).find(c.statement), std::string::npos) << chain;
  // The outermost is the checker's main routine, at the file being read.
  EXPECT_TRUE(ends_with(frames.back().file, checker_source(c))) << chain;
  bool names_the_file = false;
  for (const Frame& frame : frames) {
    if (ends_with(frame.file, checker_source(c)) &&
        source_line(frame).find(c.file_step) != std::string::npos) {
      names_the_file = true;
    }
  }
  EXPECT_TRUE(names_the_file) << "no frame at the step " << c.file_step << ":\n" << chain;
  if (c.checker_statement != nullptr) {
    const Frame* own = nullptr;
    for (const Frame& frame : frames) {
      if (own == nullptr && ends_with(frame.file, checker_source(c))) own = &frame;
    }
    ASSERT_NE(own, nullptr) << chain;
    EXPECT_NE(source_line(*own).find(c.checker_statement), std::string::npos) << chain;
  }

  // The address as printed is that of the next instruction, which
  // belongs to something else.
  EXPECT_NE(describe(frames_at(program_of(c), address)), chain);
}

INSTANTIATE_TEST_SUITE_P(Reports, ErrorAddress, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each error has an address, and a line, of its own: a missing answer is
// not told from a bad member by the file alone.
TEST(ErrorAddress, EveryCaseNamesADifferentStatement) {
  std::vector<std::string> seen;
  for (const Case& c : kCases) {
    std::uint32_t address = 0;
    ASSERT_TRUE(report_address(run_case(c), c.code, &address)) << c.name;
    const std::vector<Frame> frames = frames_at(program_of(c), address - 1);
    ASSERT_FALSE(frames.empty()) << c.name;
    const std::string chain = checker_source(c) + "\n" + describe(frames);
    for (const std::string& other : seen) EXPECT_NE(chain, other) << c.name;
    seen.push_back(chain);
  }
}

// A processor fault's address is the faulting instruction itself: it names
// the faulting line as printed, with nothing taken off.
TEST(ErrorAddress, FaultAddressNamesTheFaultingLineAsPrinted) {
  const RunResult result = testing_support::run(kFaultProgram, {"null"});
  ASSERT_EQ(result.exit_code, 216) << result.output;
  std::string hex;
  ASSERT_TRUE(IsReport(result.output, 216, 2, &hex));
  const std::vector<Frame> frames =
      frames_at(kFaultProgram, static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
  ASSERT_FALSE(frames.empty());
  EXPECT_TRUE(ends_with(frames.front().file, "/fault_program.cc")) << describe(frames);
  EXPECT_NE(source_line(frames.front()).find("*target = 1;"), std::string::npos) << describe(frames);
}

}  // namespace report_address_test_local
