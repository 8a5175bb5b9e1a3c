// The parts of running a checker that no platform changes: test files,
// reading a report.
#include <gtest/gtest.h>

#include "checker_run.h"
#include "testing/report.h"

#include <filesystem>
#include <fstream>

namespace testing_support {

TempDir::~TempDir() {
  // The error_code overload reports a failed removal here instead of throwing, since an exception
  // leaving a destructor would end the whole test process.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name, const std::string& content) const {
  const std::string full = path_ + "/" + name;
  // A name may hold directories: "a/b.txt" first makes path_/a. Directories already there are no
  // error.
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  // Binary mode keeps "\n" from becoming "\r\n" on Windows. The temporary stream closes at the end
  // of this statement, so the content is written out before the caller gets the name.
  std::ofstream(full, std::ios::binary) << content;
  return full;
}

::testing::AssertionResult IsReport(const std::string& text, int code, int chain_lines,
                                    std::string* address) {
  const std::optional<Report> report = parse_report(text);
  const bool chain_fits = report && report->chain.size() == static_cast<std::size_t>(chain_lines);
  if (!report || !report->whole || report->code != code || !chain_fits) {
    return ::testing::AssertionFailure() << "not such a report: " << ::testing::PrintToString(text);
  }
  if (address != nullptr) *address = report->address;
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
