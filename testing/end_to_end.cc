// The frame of the end-to-end tests of both programs (end_to_end.h).
#include "testing/end_to_end.h"

#include <cstdlib>
#include <filesystem>

namespace testing_support {

const char* name_of(Role role) {
  switch (role) {
    case Role::input: return "input";
    case Role::answer: return "answer";
    // Role::sample shares the return after the switch, so every path through the function gives a
    // name.
    case Role::sample: break;
  }
  return "sample";
}

// A variable set to the empty string counts as unset. The pointer from getenv is handed on without
// a copy, so the variable must not be changed while a Program still holds it as its path.
const char* program_under_test(const char* variable, const char* built) {
  const char* chosen = std::getenv(variable);
  return chosen != nullptr && chosen[0] != '\0' ? chosen : built;
}

int chain_lines_under_test() {
  const char* chosen = std::getenv("CHECKER_CHAIN_LINES");
  // atoi gives 0 for text that is not a number, so such a value means no chain lines, just as "0"
  // does; the default of 1 applies only to an unset or empty variable.
  return chosen != nullptr && chosen[0] != '\0' ? std::atoi(chosen) : 1;
}

std::vector<Role> Program::roles() const {
  if (has_sample()) return {Role::input, Role::answer, Role::sample};
  return {Role::input, Role::answer};
}

std::vector<std::string> Program::arguments(const std::string& input, const std::string& answer,
                                            const std::string& sample) const {
  std::vector<std::string> list(layout.arguments);
  // Places in the layout count from 1, and 0 marks a file the program does not take: place 2 fills
  // list[1], place 0 writes nothing.
  const auto put = [&list](std::int32_t at, const std::string& name) {
    if (at != 0) list[at - 1] = name;
  };
  put(layout.input, input);
  put(layout.answer, answer);
  put(layout.sample, sample);
  return list;
}

std::string Program::accepted() const { return line(consistent) + line(checker::message::kAccepted); }

std::string Program::usage() const { return line(usage_line, reported_path(path)); }

std::string same_group(long long a, long long b) { return line(checker::message::kSameGroup, a, b); }

std::string count_differs(const MessageLine<2>& what, long long count, long long expected) {
  return line(what, count, expected);
}

// The reference points into this object, so a test can replace one file by its role.
File& Files::operator[](Role role) {
  switch (role) {
    case Role::input: return input;
    case Role::answer: return answer;
    case Role::sample: break;
  }
  return sample;
}

Files usual_files(const Program& program) {
  Files files;
  files.answer = program.answer;
  return files;
}

std::string place(const TempDir& dir, const std::string& name, const File& file,
                  std::string* standard_input) {
  namespace fs = std::filesystem;
  const std::string beside = dir.path() + "/" + name;
  switch (file.kind) {
    case File::Kind::content:
      return dir.file(name, file.content);
    case File::Kind::standard_input:
      *standard_input = file.content;
      return "";
    case File::Kind::path:
      return file.content;
    case File::Kind::missing:
      return beside;
    case File::Kind::missing_at_root:
      // The directory's unique name keeps it from being any real file.
      return "/" + fs::path(dir.path()).filename().string() + "-" + name;
    case File::Kind::missing_directory:
      return dir.path() + "/nowhere/" + name;
    case File::Kind::under_regular_file:
      // The regular file is created first and then used as a directory, as in dir/input/input, so
      // the path cannot be resolved.
      return dir.file(name, file.content) + "/" + name;
    case File::Kind::directory:
      fs::create_directories(beside);
      return beside;
    case File::Kind::denied: {
      const std::string full = dir.file(name, file.content);
      // The content has to be written before the permissions are taken away.
      fs::permissions(full, fs::perms::none);
      // Others may reach the files, as an unprivileged run must.
      fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
      return full;
    }
    case File::Kind::backslashed:
      dir.file("sub/" + name, file.content);
      return dir.path() + "\\sub\\" + name;
    case File::Kind::long_name: {
      // Starts at 4 characters and grows by 27 a turn: 274 after ten turns, 301 after eleven. Each
      // component stays at 26, so only the whole path is long.
      std::string deep = "deep";
      while (deep.size() < 300) deep += "/directory_with_a_long_name";
      const std::string full = dir.file(deep + "/" + name, file.content);
      EXPECT_GT(full.size(), 300u);
      return full;
    }
  }
  ADD_FAILURE() << "no such kind of file";
  return "";
}

// The directory is declared first and so outlives the run. If two files are of kind
// standard_input, the one placed last supplies the content.
RunResult judge(const Program& program, const Files& files, RunOptions options) {
  TempDir dir;
  std::string standard_input;
  const std::string input = place(dir, "input", files.input, &standard_input);
  const std::string answer = place(dir, "answer", files.answer, &standard_input);
  const std::string sample = program.has_sample() ? place(dir, "sample", files.sample, &standard_input) : "";
  // Empty content leaves the standard input that the caller set in options.
  if (!standard_input.empty()) options.standard_input = standard_input;
  return run(program.path, program.arguments(input, answer, sample), options);
}

void expect_outcome(const RunResult& result, const Outcome& expected) {
  EXPECT_FALSE(result.killed);
  EXPECT_EQ(result.exit_code, expected.code);
  const std::string& before = expected.output;
  if (expected.code == 0 || expected.code == 1) {
    EXPECT_EQ(result.output, before) << "read as UTF-8, the output is\n"
                                     << reading(result.output) << "and should be\n"
                                     << reading(before);
    return;
  }
  // Must be the fatal form: output shorter than the expected lines stops here, where the substr
  // below would throw for a start past the end.
  ASSERT_EQ(result.output.substr(0, before.size()), before)
      << "read as UTF-8, the output is\n"
      << reading(result.output) << "and should begin with\n"
      << reading(before);
  EXPECT_TRUE(IsReport(result.output.substr(before.size()), expected.code, chain_lines_under_test()));
}

// Converts byte by byte for display only; the comparisons use the raw bytes.
std::string reading(const std::string& written) {
  std::string utf8;
  for (const char& byte : written) utf8 += checker::utf8_of(byte);
  return utf8;
}

}  // namespace testing_support
