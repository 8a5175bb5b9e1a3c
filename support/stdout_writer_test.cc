// The writer on standard output and the decimal formatter, against the
// bytes each write gives the scripted platform.
#include "stdout_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake.h"
#include "io_status.h"

namespace checker {
namespace stdout_writer_test_local {

using Writes = std::vector<std::string>;

class StdoutWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::fake::reset();
    io_status = 0;
    writer_.attach(platform::standard_output());
  }
  // io_status is global, so a code left by a failure test would silence writers in later tests.
  void TearDown() override { io_status = 0; }

  const Writes& writes() { return platform::fake::writes(); }

  StdoutWriter writer_;
};

TEST_F(StdoutWriterTest, EachLineIsOneWriteEndedByCrLf) {
  writer_.write_text("Korras");
  EXPECT_TRUE(writes().empty());
  writer_.write_line();
  writer_.write_text("a");
  writer_.write_int(-5);
  writer_.write_line();
  EXPECT_EQ(writes(), (Writes{"Korras\r\n", "a-5\r\n"}));
}

TEST_F(StdoutWriterTest, DecimalText) {
  // The lowest value is written as a subtraction because 2147483648 alone does not fit an int.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"},          {-1, "-1"},         {32767, "32767"},
      {-32768, "-32768"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
  };
  for (const auto& [value, text] : cases) {
    writer_.write_int(value);
    writer_.write_line();
    EXPECT_EQ(writes().back(), std::string(text) + "\r\n");
  }
}

// The one formatter of every number the programs write, the front-ends'
// 64-bit ones too: none is cut to 32 bits on the way.
TEST(Decimal, EveryWidthWhole) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {-7, "-7"},
      {4294967295, "4294967295"},
      {4294967296, "4294967296"},
      {-4294967296, "-4294967296"},
      {9223372036854775807, "9223372036854775807"},
      {-9223372036854775807 - 1, "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases) {
    char digits[20];
    EXPECT_EQ(decimal(value, digits), text) << value;
  }
}

TEST_F(StdoutWriterTest, WidthPutsBlanksBefore) {
  writer_.write_text("ab", 5);
  // A width below the text's length neither cuts it nor adds blanks.
  writer_.write_text("cd", 1);
  writer_.write_int(7, 3);
  writer_.write_hex(0x4012AF);
  writer_.write_line();
  EXPECT_EQ(writes(), (Writes{"   abcd  7004012AF\r\n"}));
}

TEST_F(StdoutWriterTest, FullBufferWaitsForTheNextWrite) {
  writer_.write_text(std::string(250, 'a'));
  writer_.write_text(std::string(6, 'b'));
  // 250 + 6 bytes fill the buffer exactly, which alone causes no write; the CR LF then finds no
  // room and pushes the block out first.
  EXPECT_TRUE(writes().empty());
  writer_.write_line();
  ASSERT_EQ(writes().size(), 2u);
  EXPECT_EQ(writes()[0], std::string(250, 'a') + std::string(6, 'b'));
  EXPECT_EQ(writes()[1], "\r\n");
}

TEST_F(StdoutWriterTest, OverflowWritesWholeBuffersAndKeepsTheRest) {
  writer_.write_text(std::string(200, 'a'));
  // The first 56 of these complete the block of 256; the other 199 wait for the line end.
  writer_.write_text(std::string(255, 'b'));
  ASSERT_EQ(writes().size(), 1u);
  EXPECT_EQ(writes()[0].size(), 256u);
  writer_.write_line();
  ASSERT_EQ(writes().size(), 2u);
  EXPECT_EQ(writes()[1], std::string(199, 'b') + "\r\n");
}

TEST_F(StdoutWriterTest, LongTextGoesOutWhole) {
  const std::string path(600, 'p');
  writer_.write_text(path);
  writer_.write_line();
  std::string all;
  for (const std::string& w : writes()) all += w;
  // 600 bytes make two blocks of 256, and the last 88 leave with the CR LF.
  EXPECT_EQ(writes().size(), 3u);
  EXPECT_EQ(all, path + "\r\n");
}

TEST_F(StdoutWriterTest, FailedWriteSets101AndLaterWritesDoNothing) {
  platform::fake::fail_writes_after(0);
  writer_.write_text("Korras");
  writer_.write_line();
  EXPECT_EQ(io_status, 101);
  platform::fake::fail_writes_after(1);  // the platform would take it
  writer_.write_text("x");
  writer_.write_line();
  // Empty also because the failed flush dropped "Korras" instead of keeping it for a later try.
  EXPECT_TRUE(writes().empty());
}

// Once a write has failed the writer asks the platform for nothing more:
// not for the rest of a long text, not for the line end that filled the
// buffer, not for blanks before a text.
TEST_F(StdoutWriterTest, NoWriteIsAskedForAfterAFailedOne) {
  struct Case {
    const char* name;
    void (*steps)(StdoutWriter&);
  };
  const Case cases[] = {
      {"text of three buffers", [](StdoutWriter& w) { w.write_text(std::string(700, 't')); }},
      {"line end after 255 bytes",
       [](StdoutWriter& w) {
         w.write_text(std::string(255, 'a'));
         w.write_line();
       }},
      {"blanks of a width after the failure",
       [](StdoutWriter& w) {
         w.write_text(std::string(300, 'a'));
         w.write_text("x", 600);
         w.write_int(5, 600);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::fake::reset();
    io_status = 0;
    StdoutWriter writer;
    writer.attach(platform::standard_output());
    platform::fake::fail_writes_after(0);
    c.steps(writer);
    writer.write_line();
    EXPECT_EQ(io_status, 101);
    EXPECT_EQ(platform::fake::write_calls(), 1);
  }
}

TEST_F(StdoutWriterTest, NothingIsWrittenWhileStatusIsSet) {
  writer_.write_text("before");
  // Set from outside, with no write attempted, so the pending text must survive.
  io_status = 106;
  writer_.write_text("during");
  writer_.write_line();
  EXPECT_TRUE(writes().empty());
  io_status = 0;
  writer_.write_line();
  // The pending bytes were neither written nor dropped by the skipped line.
  EXPECT_EQ(writes(), (Writes{"before\r\n"}));
}

}  // namespace stdout_writer_test_local
}  // namespace checker
