// Every message's bytes, against files of the expected output written
// apart from the message table (testing/fixtures/messages/: the DOS code
// page, CR LF line ends), so that the table and the tests cannot agree on
// a wrong byte. Each run's whole output must be its file, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "testing/end_to_end.h"

namespace message_bytes_test_local {

using testing_support::Files;
using testing_support::kGroupcheck;
using testing_support::kPartitioncheck;
using testing_support::Program;
using testing_support::RunResult;

const char* const kFixtureNames[] = {
    "groupcheck-usage.txt",         "partitioncheck-usage.txt",
    "groupcheck-accepted.txt",      "partitioncheck-accepted.txt",
    "groupcheck-warnings.txt",      "partitioncheck-warnings.txt",
    "groupcheck-early-line-end.txt", "partitioncheck-early-line-end.txt",
    "groupcheck-bad-group-size.txt", "groupcheck-bad-member.txt",
    "partitioncheck-bad-group.txt", "groupcheck-same-group.txt",
    "partitioncheck-same-group.txt", "groupcheck-group-size.txt",
    "partitioncheck-group-count.txt",
};

std::string fixture(const std::string& name) {
  std::ifstream file(std::string(MESSAGE_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << "no fixture " << name;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Scenario {
  const char* fixture;
  const Program* program;
  std::string answer;
  std::string sample;  // partitioncheck's
  int code;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.fixture; }

class MessageBytes : public ::testing::TestWithParam<Scenario> {};

// On the usual input: four guests, pairs {1, 2} and {3, 4}.
TEST_P(MessageBytes, OutputIsItsFixture) {
  const Scenario& s = GetParam();
  Files files;
  files.answer = s.answer;
  files.sample = s.sample;
  const RunResult result = testing_support::judge(*s.program, files);
  EXPECT_EQ(result.output, fixture(s.fixture)) << "read as UTF-8: " << testing_support::reading(result.output);
  EXPECT_EQ(result.exit_code, s.code);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MessageBytes,
    ::testing::Values(
        Scenario{"groupcheck-accepted.txt", &kGroupcheck, "2\n1 3\n", "", 0},
        Scenario{"partitioncheck-accepted.txt", &kPartitioncheck, "2\n1 2 1 2\n", "2\n", 0},
        Scenario{"groupcheck-warnings.txt", &kGroupcheck, "2 x\n1 3 junk\n\n", "", 0},
        Scenario{"partitioncheck-warnings.txt", &kPartitioncheck, "2 x\n1 2 1 2 5\n\n", "2\n", 0},
        Scenario{"groupcheck-early-line-end.txt", &kGroupcheck, "2\n1\n", "", 1},
        Scenario{"partitioncheck-early-line-end.txt", &kPartitioncheck, "2\n1 2 1\n", "2\n", 1},
        Scenario{"groupcheck-bad-group-size.txt", &kGroupcheck, "101\n1\n", "", 1},
        Scenario{"groupcheck-bad-member.txt", &kGroupcheck, "2\n1 5\n", "", 1},
        Scenario{"partitioncheck-bad-group.txt", &kPartitioncheck, "2\n1 3 1 2\n", "2\n", 1},
        Scenario{"groupcheck-same-group.txt", &kGroupcheck, "2\n1 2\n", "", 1},
        Scenario{"partitioncheck-same-group.txt", &kPartitioncheck, "2\n1 2 2 2\n", "2\n", 1},
        Scenario{"groupcheck-group-size.txt", &kGroupcheck, "1\n1\n", "", 1},
        Scenario{"partitioncheck-group-count.txt", &kPartitioncheck, "2\n1 2 1 2\n", "3\n", 1}),
    [](const auto& info) {
      std::string name = info.param.fixture;
      name = name.substr(0, name.find('.'));
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

// The usage line names the program's own path, which its fixture marks
// as <program>.
TEST(MessageBytes, UsageLinesAreTheirFixtures) {
  for (const auto& [program, name] : {std::pair{&kGroupcheck, "groupcheck-usage.txt"},
                                      std::pair{&kPartitioncheck, "partitioncheck-usage.txt"}}) {
    SCOPED_TRACE(program->name);
    std::string expected = fixture(name);
    const std::size_t mark = expected.find("<program>");
    ASSERT_NE(mark, std::string::npos);
    expected.replace(mark, 9, testing_support::reported_path(program->path));
    const RunResult result = testing_support::run(program->path, {});
    EXPECT_EQ(result.output, expected) << "read as UTF-8: " << testing_support::reading(result.output);
    EXPECT_EQ(result.exit_code, 1);
  }
}

// A message added to the table needs a fixture that shows it.
TEST(MessageBytes, EveryMessageHasAFixture) {
  std::string all;
  for (const char* name : kFixtureNames) all += fixture(name);
  for (const checker::message::MessageEntry& entry : checker::message::kAll) {
    for (std::size_t i = 0; i < entry.piece_count; ++i) {
      const checker::MessageText& text = entry.pieces[i];
      if (text.written.empty()) continue;  // the end of a line that ends with a value
      EXPECT_NE(all.find(text.written), std::string::npos)
          << entry.name << ": no fixture shows " << testing::PrintToString(std::string(text.utf8));
    }
  }
}

}  // namespace message_bytes_test_local
