// The parts of running a checker that no platform changes: test files,
// reading a report.
#include <gtest/gtest.h>

#include "checker_run.h"

#include <filesystem>
#include <fstream>

namespace testing_support {

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name, const std::string& content) const {
  const std::string full = path_ + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream(full, std::ios::binary) << content;
  return full;
}

namespace {

bool is_hex8(const std::string& text) {
  return text.size() == 8 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

}  // namespace

::testing::AssertionResult IsReport(const std::string& text, int code, int chain_lines,
                                    std::string* address) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  auto failure = [&] { return ::testing::AssertionFailure() << "not such a report: " << ::testing::PrintToString(text); };
  const std::string head = "Runtime error " + std::to_string(code) + " at 0x";
#if CHECKER_CHAIN_MAY_END_EARLY
  // Checkers built without frame pointers: the walk may end before the
  // main routine, but never runs past it.
  if (start != text.size() || lines.size() < 3 || lines.size() > static_cast<std::size_t>(chain_lines) + 3) {
    return failure();
  }
  chain_lines = static_cast<int>(lines.size()) - 3;
#else
  if (start != text.size() || lines.size() != static_cast<std::size_t>(chain_lines) + 3) return failure();
#endif
  const std::string error_address = lines[0].substr(head.size());
  if (lines[0].compare(0, head.size(), head) != 0 || !is_hex8(error_address)) return failure();
  if (lines[1] != "  0x" + error_address || !lines.back().empty()) return failure();
  for (int i = 0; i < chain_lines; ++i) {
    const std::string& line = lines[2 + i];
    if (line.compare(0, 4, "  0x") != 0 || !is_hex8(line.substr(4))) return failure();
  }
  if (address != nullptr) *address = error_address;
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
