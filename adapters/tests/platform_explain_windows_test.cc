// The explain tools' dot on Windows, on kernel32: found on PATH, started
// with the picture's name quoted, fed the graph whole on its standard
// input and nothing else, its exit code told apart; the stand-in dot
// (stand_in_dot.cc) copies what it is fed to the file it is given.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "adapters/platform_explain.h"
#include "testing/checker_run.h"

namespace platform_explain_windows_test_local {

using testing_support::TempDir;

std::string contents(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// PATH and DOT_EXIT_CODE as a case sets them, given back after it.
class Environment {
 public:
  Environment() : path_(get("PATH")) {}
  ~Environment() {
    ::SetEnvironmentVariableA("PATH", path_.c_str());
    ::SetEnvironmentVariableA("DOT_EXIT_CODE", nullptr);
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  static std::string get(const char* name) {
    char value[32768];
    const DWORD length = ::GetEnvironmentVariableA(name, value, sizeof value);
    return length < sizeof value ? std::string(value, length) : std::string();
  }
  std::string path_;
};

struct DotCase {
  const char* name;
  bool dot_on_path;
  const char* exit_code;  // DOT_EXIT_CODE; nullptr: not set
  platform::LayoutOutcome outcome;
  bool fed;  // whether the picture holds the graph
};

// A graph of some 150 KB, more than a pipe holds, so that it goes in
// several writes.
std::string large_graph() {
  std::string graph = "graph {\n";
  for (int i = 1; i <= 9000; ++i) graph += "  " + std::to_string(i) + " -- " + std::to_string(i + 1) + ";\n";
  return graph + "}\n";
}

TEST(PlatformExplainWindows, DotOnPathIsFedTheGraphAndItsCodeTold) {
  const DotCase cases[] = {
      {"dot draws", true, nullptr, platform::LayoutOutcome::drawn, true},
      {"dot draws and fails", true, "3", platform::LayoutOutcome::dot_failed, true},
      {"dot ends with 1", true, "1", platform::LayoutOutcome::dot_failed, true},
      {"no dot on PATH", false, nullptr, platform::LayoutOutcome::no_dot, false},
  };
  const std::string graph = large_graph();
  const std::string stand_in = testing_support::reported_path(STAND_IN_DOT);
  for (const DotCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A folder with a blank, which the picture's name keeps only quoted.
    const std::string folder = dir.path() + "\\my pictures";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string empty = dir.path() + "\\empty";
    ASSERT_TRUE(std::filesystem::create_directory(empty));
    const std::string svg = folder + "\\graph.svg";
    Environment environment;
    ::SetEnvironmentVariableA("PATH", (c.dot_on_path ? stand_in : empty).c_str());
    if (c.exit_code != nullptr) ::SetEnvironmentVariableA("DOT_EXIT_CODE", c.exit_code);
    EXPECT_EQ(platform::render_svg(graph, svg.c_str()), c.outcome);
    if (c.fed) {
      EXPECT_TRUE(contents(svg) == graph) << contents(svg).size() << " bytes of " << graph.size();
    } else {
      EXPECT_FALSE(std::filesystem::exists(svg));
    }
  }
}

}  // namespace platform_explain_windows_test_local
