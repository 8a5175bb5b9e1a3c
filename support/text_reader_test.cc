// The reader, over the scripted platform: tables of file contents, block
// sizes and what each operation gives.
#include "text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fake.h"
#include "termination.h"

namespace checker {

struct TextReaderProbe {
  static std::int32_t position(const TextReader& r) { return r.position_; }
  static std::int32_t end(const TextReader& r) { return r.end_; }
};

namespace text_reader_test_local {

class TextReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::fake::reset();
    io_status = 0;
  }
  void TearDown() override { io_status = 0; }

  // Opens a file holding content, delivered in blocks of the given sizes.
  TextReader& open(const std::string& content, std::vector<std::int32_t> blocks = {}) {
    platform::fake::add_file("f", content, std::move(blocks));
    reader_.open("f", checker::FileRole::input);
    EXPECT_EQ(io_status, 0);
    return reader_;
  }

  TextReader reader_;
};

using namespace std::string_literals;

struct TokenCase {
  std::string token;
  bool ok;
  std::int32_t value;
};

TEST_F(TextReaderTest, TokensAndTheirValues) {
  const TokenCase cases[] = {
      {"+5", true, 5},
      {"-0", true, 0},
      {"007", true, 7},
      {"$1F", true, 31},
      {"$1f", true, 31},
      {"%101", true, 5},
      {"-$10", true, -16},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 0},
      {"-2147483648", true, -2147483647 - 1},
      {"-2147483649", false, 0},
      {"$FFFFFFFF", true, -1},
      {"$80000000", true, -2147483647 - 1},
      {"$100000000", false, 0},
      {"-$FFFFFFFF", true, 1},
      {"%11111111111111111111111111111111", true, -1},
      {"%111111111111111111111111111111111", false, 0},
      {"999999999", true, 999999999},
      {"-999999999", true, -999999999},
      {"0000000000000000000042", true, 42},
      {"12345678a", false, 0},
      {"9999999999", false, 0},
      {"65535", true, 65535},
      {"65537", true, 65537},
      {"4294967295", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"12a", false, 0},
      {"%102", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"$", false, 0},
      {"%", false, 0},
      {"-$", false, 0},
      {"--5", false, 0},
      {"+-5", false, 0},
      {"$-1", false, 0},
      {"5,", false, 0},
      {"5\x1A", false, 0},
      {"\xEF\xBB\xBF" "1"s, false, 0},
      {"\0" "1"s, false, 0},
      {"\f" "1"s, false, 0},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.token));
    TextReader& reader = open(c.token + "\r\n");
    EXPECT_EQ(reader.read_int(), c.value);
    EXPECT_EQ(io_status, c.ok ? 0 : 106);
    io_status = 0;
  }
}

TEST_F(TextReaderTest, NumbersCrossSeparatorsAndLineEnds) {
  TextReader& reader = open(" \t\r\n\n 12\t-3\r\r\n$a");
  EXPECT_EQ(reader.read_int(), 12);
  EXPECT_EQ(reader.read_int(), -3);
  EXPECT_EQ(reader.read_int(), 10);
  EXPECT_EQ(io_status, 0);
  EXPECT_TRUE(reader.seek_eol());
  EXPECT_TRUE(reader.at_eof());
  EXPECT_EQ(reader.read_int(), 0);
  EXPECT_EQ(io_status, 106);
}

TEST_F(TextReaderTest, EmptyOrBlankFileHasNoNumber) {
  for (const char* content : {"", " \t\r\n \n"}) {
    SCOPED_TRACE(testing::PrintToString(content));
    io_status = 0;
    TextReader& reader = open(content);
    if (content[0] == '\0') {
      EXPECT_TRUE(reader.seek_eol());
      EXPECT_TRUE(reader.at_eof());
      reader.skip_line();
      EXPECT_EQ(io_status, 0);
    }
    EXPECT_EQ(reader.read_int(), 0);
    EXPECT_EQ(io_status, 106);
  }
}

TEST_F(TextReaderTest, SeparatorAfterNumberStaysUnread) {
  TextReader& reader = open("7\r\n");
  EXPECT_EQ(reader.read_int(), 7);
  EXPECT_TRUE(reader.seek_eol());
  EXPECT_FALSE(reader.at_eof());
  reader.skip_line();
  EXPECT_TRUE(reader.at_eof());
}

TEST_F(TextReaderTest, SeekEolSkipsBlanksAndTabsOnly) {
  TextReader& reader = open("1 \t 2 \t\n");
  reader.read_int();
  EXPECT_FALSE(reader.seek_eol());
  EXPECT_EQ(reader.read_int(), 2);
  EXPECT_TRUE(reader.seek_eol());
  reader.skip_line();
  EXPECT_TRUE(reader.at_eof());
  EXPECT_EQ(io_status, 0);
}

TEST_F(TextReaderTest, LineEnds) {
  // Each content: two lines "1" and "2" parted by one line end.
  for (const char* content : {"1\n2", "1\r2", "1\r\n2", "1 x\r\n2"}) {
    SCOPED_TRACE(testing::PrintToString(content));
    TextReader& reader = open(content);
    EXPECT_EQ(reader.read_int(), 1);
    reader.skip_line();
    EXPECT_FALSE(reader.seek_eol());
    EXPECT_EQ(reader.read_int(), 2);
    EXPECT_EQ(io_status, 0);
  }
  // LF then CR is a line end followed by an empty line.
  TextReader& reader = open("1\n\r2");
  reader.skip_line();
  EXPECT_TRUE(reader.seek_eol());
  reader.skip_line();
  EXPECT_EQ(reader.read_int(), 2);
}

// The line a number stands on, counted over every kind of line end,
// whichever operation consumes it.
struct LineCase {
  std::string content;
  std::vector<std::int32_t> blocks;
  std::vector<std::uint32_t> lines;  // of each number, read with read_int
  bool skip_after_each;              // skip_line after each number
};

TEST_F(TextReaderTest, LineOfEachNumber) {
  const LineCase cases[] = {
      {"1 2\n3 4\n", {}, {1, 1, 2, 2}, false},
      {"1\r\n2\r3\n\r4", {}, {1, 2, 3, 5}, false},
      {"\n\n 7\t\n\r\n8", {}, {3, 5}, false},
      {"1 x\r\n2 y\n\n3 z\r4", {}, {1, 2, 4, 5}, true},
      // CR LF split across two blocks, in the skip and in skip_line.
      {"1\r\n2\r\n3", {2, 2}, {1, 2, 3}, false},
      {"1\r\n2\r\n3", {2, 2}, {1, 2, 3}, true},
      {"1\n\n\n\n\n\n\n\n\n9", {1}, {1, 10}, false},
      // A blank or a tab between CR and LF: two line ends; a CR LF split
      // after a blank; blank runs longer than a block, with line ends in
      // them and across the blocks' ends.
      {"1\r \n2\r\t\n3", {}, {1, 3, 5}, false},
      {"1 \r\n2", {3}, {1, 2}, false},
      {"1 \r \n2", {3}, {1, 3}, false},
      {"1" + std::string(300, ' ') + "\r\n" + std::string(300, ' ') + "\n2", {}, {1, 3}, false},
      {"1" + std::string(254, ' ') + "\r\n" + std::string(511, ' ') + "\r\r2", {}, {1, 4}, false},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.content);
    TextReader& reader = open(c.content, c.blocks);
    EXPECT_EQ(reader.line(), 1u);
    for (std::uint32_t want : c.lines) {
      reader.read_int();
      EXPECT_EQ(reader.line(), want);
      if (c.skip_after_each) reader.skip_line();
    }
    EXPECT_EQ(io_status, 0);
    reader.close();
  }
  // open starts again from line 1.
  TextReader& reader = open("\n\n5");
  EXPECT_EQ(reader.read_int(), 5);
  EXPECT_EQ(reader.line(), 3u);
}

TEST_F(TextReaderTest, CrAtByte256AndLfAt257AreOneLineEnd) {
  std::string content(255, 'x');
  content += "\r\n5";
  TextReader& reader = open(content);
  reader.skip_line();
  EXPECT_FALSE(reader.seek_eol());
  EXPECT_EQ(reader.read_int(), 5);
  EXPECT_EQ(io_status, 0);
}

TEST_F(TextReaderTest, CrLfSplitByShortBlocksIsOneLineEnd) {
  TextReader& reader = open("1\r\n\r\n", {2, 1});
  reader.read_int();
  reader.skip_line();
  EXPECT_TRUE(reader.seek_eol());
  reader.skip_line();
  EXPECT_TRUE(reader.at_eof());
}

TEST_F(TextReaderTest, CtrlZEndsLineAndFileButStartsAToken) {
  TextReader& reader = open("1 2 \x1A 3");
  EXPECT_EQ(reader.read_int(), 1);
  EXPECT_EQ(reader.read_int(), 2);
  EXPECT_TRUE(reader.seek_eol());
  EXPECT_TRUE(reader.at_eof());
  EXPECT_EQ(reader.read_int(), 0);
  EXPECT_EQ(io_status, 106);
}

TEST_F(TextReaderTest, CtrlZAfterLastLineIsTheEnd) {
  TextReader& reader = open("4\r\n\x1A");
  reader.read_int();
  reader.skip_line();
  EXPECT_TRUE(reader.at_eof());
  // skip_line passes over a Ctrl-Z like any other byte.
  reader.skip_line();
  EXPECT_TRUE(reader.at_eof());
  EXPECT_EQ(io_status, 0);
}

TEST_F(TextReaderTest, BlankOrEmptyLineAfterLastLineIsNotTheEnd) {
  for (const char* content : {"4\n\n", "4\n ", "4\n\t"}) {
    TextReader& reader = open(content);
    reader.read_int();
    reader.skip_line();
    EXPECT_FALSE(reader.at_eof()) << testing::PrintToString(content);
  }
}

TEST_F(TextReaderTest, LongTokenIsCutAfter255Bytes) {
  TextReader& zeros = open(std::string(299, '0') + "7");
  EXPECT_EQ(zeros.read_int(), 0);
  EXPECT_EQ(zeros.read_int(), 7);
  EXPECT_EQ(io_status, 0);

  TextReader& nines = open(std::string(300, '9'));
  EXPECT_EQ(nines.read_int(), 0);
  EXPECT_EQ(io_status, 106);
}

// The cut falls after exactly the 255th byte: each pair of tokens below is
// one byte apart across it. Every token is tried at several places among
// the blocks: inside one, across a block's end, and in short blocks.
TEST_F(TextReaderTest, CutFallsAfterExactly255Bytes) {
  struct CutCase {
    std::string token;
    std::int32_t first;
    std::uint16_t first_status;
    std::int32_t second;  // the next read_int, from what the cut left
    std::uint16_t second_status;
  };
  const std::string z253(253, '0'), z254(254, '0'), z255(255, '0');
  const CutCase cases[] = {
      {z254 + "2", 2, 0, 0, 106},
      {z255 + "2", 0, 0, 2, 0},
      {z254 + "x", 0, 106, 0, 106},
      {z255 + "x", 0, 0, 0, 106},
      {"-" + z253 + "5", -5, 0, 0, 106},
      {"-" + z254 + "5", 0, 0, 5, 0},
      {"$" + z253 + "F", 15, 0, 0, 106},
      {"$" + z254 + "F", 0, 0, 0, 106},
      {z253 + "42", 42, 0, 0, 106},
      {z254 + "42", 4, 0, 2, 0},
      {std::string(245, '0') + "2147483647", 2147483647, 0, 0, 106},
      {std::string(245, '0') + "2147483648", 0, 106, 0, 106},
      {std::string(246, '0') + "2147483648", 214748364, 0, 8, 0},
  };
  struct Placement {
    std::int32_t blanks;  // before the token
    std::vector<std::int32_t> blocks;
  };
  const Placement placements[] = {
      {0, {}}, {1, {}}, {100, {}}, {255, {}}, {256, {}}, {0, {1}}, {3, {7, 250, 2}}, {10, {256, 13}},
  };
  for (const CutCase& c : cases) {
    for (const Placement& p : placements) {
      SCOPED_TRACE(testing::Message() << c.token.size() << "-byte token ending " << c.token.back()
                                      << " after " << p.blanks << " blanks, blocks of "
                                      << testing::PrintToString(p.blocks));
      TextReader& reader = open(std::string(p.blanks, ' ') + c.token, p.blocks);
      EXPECT_EQ(reader.read_int(), c.first);
      EXPECT_EQ(io_status, c.first_status);
      io_status = 0;
      EXPECT_EQ(reader.read_int(), c.second);
      EXPECT_EQ(io_status, c.second_status);
      io_status = 0;
    }
  }
}

// A short number may be padded with zeros up to the cut; its value and the
// limits stay those of the digits after the zeros.
TEST_F(TextReaderTest, ZeroPaddedNumbersKeepTheirValueAndLimits) {
  const TokenCase cases[] = {
      {"0", true, 0},
      {std::string(255, '0'), true, 0},
      {std::string(246, '0') + "123456789", true, 123456789},
      {std::string(245, '0') + "1234567890", true, 1234567890},
      {std::string(245, '0') + "4294967296", false, 0},
      {"-" + std::string(244, '0') + "2147483648", true, -2147483647 - 1},
      {"-" + std::string(244, '0') + "2147483649", false, 0},
      {"+" + std::string(253, '0') + "7", true, 7},
      {"$" + std::string(246, '0') + "FFFFFFFF", true, -1},
      {"$" + std::string(245, '0') + "100000000", false, 0},
      {"%" + std::string(222, '0') + std::string(32, '1'), true, -1},
      {"%" + std::string(221, '0') + std::string(33, '1'), false, 0},
      {std::string(200, '0') + "$1", false, 0},
      {std::string(200, '0') + "-1", false, 0},
      {std::string(200, '0') + "12a", false, 0},
  };
  std::vector<TokenCase> all(std::begin(cases), std::end(cases));
  // Zeros are passed eight at a time: the first other byte at every place
  // within a word.
  for (std::size_t zeros = 1; zeros <= 17; ++zeros) {
    all.push_back({std::string(zeros, '0') + "5", true, 5});
    all.push_back({"+" + std::string(zeros, '0') + "5", true, 5});
    all.push_back({std::string(zeros, '0') + "x", false, 0});
    all.push_back({std::string(zeros, '0') + "500", true, 500});
    all.push_back({"$" + std::string(zeros, '0') + "a0", true, 160});
  }
  for (const TokenCase& c : all) {
    for (const std::int32_t blanks : {0, 1, 100, 200}) {
      SCOPED_TRACE(testing::Message() << testing::PrintToString(c.token) << " after " << blanks << " blanks");
      TextReader& reader = open(std::string(blanks, ' ') + c.token + "\r\n");
      EXPECT_EQ(reader.read_int(), c.value);
      EXPECT_EQ(io_status, c.ok ? 0 : 106);
      io_status = 0;
      EXPECT_TRUE(reader.seek_eol());
    }
  }
}

TEST_F(TextReaderTest, AskForABlockOnlyWhenTheBufferIsUsedUp) {
  // 600 bytes of separators, then a number: three full blocks' worth of
  // reads for the bytes, one for the end of the data.
  TextReader& reader = open(std::string(600, ' ') + "8");
  EXPECT_EQ(reader.read_int(), 8);
  EXPECT_EQ(platform::fake::read_calls(), 4);
}

// Every read asks for a whole block of 256 bytes: a file of 256 bytes
// comes in one read, one of 257 in two, and the end of the data takes one
// more.
TEST_F(TextReaderTest, EachReadAsksFor256Bytes) {
  struct BlockCase {
    std::int32_t blanks;  // before the one number, 8
    int reads;
  };
  const BlockCase cases[] = {{254, 2}, {255, 2}, {256, 3}, {511, 3}, {512, 4}};
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blanks << " blanks and 8");
    platform::fake::reset();
    TextReader& reader = open(std::string(c.blanks, ' ') + "8");
    EXPECT_EQ(reader.read_int(), 8);
    EXPECT_EQ(io_status, 0);
    EXPECT_EQ(platform::fake::read_calls(), c.reads);
  }
  // The first read of a long file hands out exactly one block.
  std::string numbers;
  while (numbers.size() < 1000) numbers += "1 ";
  TextReader& reader = open(numbers);
  EXPECT_EQ(reader.read_int(), 1);
  EXPECT_EQ(platform::fake::delivered("f"), 256u);
}

// A read that fails ends the data there: the operation in hand reads no
// further, nor does any later one while the code stands, and each gives
// its fixed result.
TEST_F(TextReaderTest, NoReadAfterAFailedOne) {
  enum class Operation { read_int, seek_eol, skip_line, at_eof };
  struct FailureCase {
    const char* name;
    std::string content;  // before the failure
    std::vector<std::int32_t> blocks;
    Operation operation;
    int reads;  // the failed one included
    std::uint16_t status;
  };
  const FailureCase cases[] = {
      {"no data", "", {}, Operation::read_int, 1, 106},
      {"a number", "12", {}, Operation::read_int, 2, 162},
      {"a number in bytes", "12", {1}, Operation::read_int, 3, 162},
      {"blanks over two blocks", std::string(300, ' '), {}, Operation::read_int, 3, 106},
      {"a long token", std::string(200, '0') + "12", {100}, Operation::read_int, 4, 162},
      {"blanks", "   ", {}, Operation::seek_eol, 2, 162},
      {"blanks in bytes", "   ", {1}, Operation::seek_eol, 4, 162},
      {"no data", "", {}, Operation::seek_eol, 1, 162},
      {"a line", "abc", {}, Operation::skip_line, 2, 162},
      {"a line ending in CR", "abc\r", {}, Operation::skip_line, 2, 162},
      {"a line in bytes", "abc", {1}, Operation::skip_line, 4, 162},
      {"no data", "", {}, Operation::skip_line, 1, 162},
      {"no data", "", {}, Operation::at_eof, 1, 162},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", operation " << static_cast<int>(c.operation));
    platform::fake::reset();
    io_status = 0;
    platform::fake::add_file("f", c.content, c.blocks, 162);
    reader_.open("f", checker::FileRole::input);
    switch (c.operation) {
      case Operation::read_int: reader_.read_int(); break;
      case Operation::seek_eol: EXPECT_TRUE(reader_.seek_eol()); break;
      case Operation::skip_line: reader_.skip_line(); break;
      case Operation::at_eof: EXPECT_TRUE(reader_.at_eof()); break;
    }
    EXPECT_EQ(io_status, c.status);
    EXPECT_EQ(platform::fake::read_calls(), c.reads);
    EXPECT_EQ(platform::fake::delivered("f"), c.content.size());
    EXPECT_EQ(reader_.read_int(), 0);
    EXPECT_TRUE(reader_.seek_eol());
    reader_.skip_line();
    EXPECT_TRUE(reader_.at_eof());
    EXPECT_EQ(io_status, c.status);
    EXPECT_EQ(platform::fake::read_calls(), c.reads);
  }
}

TEST_F(TextReaderTest, StatusIsStickyAndNothingIsConsumed) {
  TextReader& reader = open("x 5\n");
  EXPECT_EQ(reader.read_int(), 0);
  EXPECT_EQ(io_status, 106);
  const int reads = platform::fake::read_calls();
  EXPECT_EQ(reader.read_int(), 0);
  EXPECT_TRUE(reader.seek_eol());
  EXPECT_TRUE(reader.at_eof());
  reader.skip_line();
  reader.close();
  EXPECT_EQ(io_status, 106);
  EXPECT_EQ(platform::fake::read_calls(), reads);
  // The file stayed open and nothing was consumed: once the status is
  // cleared, reading goes on after the bad token.
  io_status = 0;
  EXPECT_EQ(reader.read_int(), 5);
}

TEST_F(TextReaderTest, OpenWhileStatusIsSetOpensNothing) {
  platform::fake::add_file("f", "5");
  io_status = 106;
  reader_.open("f", checker::FileRole::input);
  io_status = 0;
  EXPECT_EQ(reader_.read_int(), 0);
  EXPECT_EQ(io_status, 103);
}

TEST_F(TextReaderTest, ReadingAClosedReaderGives103) {
  TextReader& reader = open("5");
  reader.close();
  EXPECT_EQ(io_status, 0);
  EXPECT_EQ(reader.read_int(), 0);
  EXPECT_EQ(io_status, 103);
  io_status = 0;
  reader.close();
  EXPECT_EQ(io_status, 103);
}

TEST_F(TextReaderTest, MissingFileLeavesTheReaderClosed) {
  reader_.open("missing", checker::FileRole::input);
  EXPECT_EQ(io_status, 2);
  io_status = 0;
  reader_.close();
  EXPECT_EQ(io_status, 103);
}

TEST_F(TextReaderTest, EmptyNameReadsStandardInput) {
  platform::fake::set_standard_input("42\n");
  reader_.open("", checker::FileRole::input);
  EXPECT_EQ(reader_.read_int(), 42);
  reader_.close();
  EXPECT_EQ(io_status, 0);
  // Standard input stays open for a later reader.
  reader_.open("", checker::FileRole::input);
  reader_.skip_line();
  EXPECT_TRUE(reader_.at_eof());
  EXPECT_EQ(io_status, 0);
}

TEST_F(TextReaderTest, FailedReadEndsTheDataWithItsCode) {
  // A number cut short by the failure still counts; the read's code stays.
  platform::fake::add_file("f", "12", {}, 162);
  reader_.open("f", checker::FileRole::input);
  EXPECT_EQ(reader_.read_int(), 12);
  EXPECT_EQ(io_status, 162);
  // A token that is no number replaces the code with 106.
  io_status = 0;
  platform::fake::add_file("g", "1x", {}, 162);
  reader_.open("g", checker::FileRole::input);
  EXPECT_EQ(reader_.read_int(), 0);
  EXPECT_EQ(io_status, 106);
}

TEST_F(TextReaderTest, FailedReadEndsALongTokenGatheredAcrossBlocks) {
  struct Case {
    std::string content;
    std::int32_t value;
    std::uint16_t status;
  };
  const Case cases[] = {
      {std::string(200, '0') + "12", 12, 162},
      {std::string(200, '0') + "1x", 0, 106},
      {std::string(200, '0') + "5\x1A", 0, 106},
      {"-" + std::string(250, '0') + "3", -3, 162},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::int32_t>& blocks : {std::vector<std::int32_t>{100}, {1}, {199, 3}}) {
      SCOPED_TRACE(testing::Message() << testing::PrintToString(c.content) << " in blocks of "
                                      << testing::PrintToString(blocks));
      io_status = 0;
      platform::fake::add_file("f", c.content, blocks, 162);
      reader_.open("f", checker::FileRole::input);
      EXPECT_EQ(reader_.read_int(), c.value);
      EXPECT_EQ(io_status, c.status);
    }
  }
}

// read_pair_line against the steps it stands for (read_int, line,
// read_int, skip_line) on the same bytes: what each gives, the status, the
// line, where the reader stands and how many reads it made, and what the
// next read_int gives from there.
struct PairOutcome {
  Pair pair;
  std::uint16_t status;
  std::uint32_t line_after;
  std::size_t offset;
  int reads;
  std::int32_t next;
  std::uint16_t next_status;
  std::uint32_t next_line;
};

std::string describe(const PairOutcome& o) {
  return testing::PrintToString(std::vector<long long>{o.pair.a, o.pair.b, o.pair.line, o.status, o.line_after,
                                                       static_cast<long long>(o.offset), o.reads, o.next,
                                                       o.next_status, o.next_line});
}

struct PairSetting {
  std::string filler;  // a line skipped before the pair's
  std::vector<std::int32_t> blocks;
  std::uint16_t read_error = 0;
  std::uint16_t status_before = 0;  // io_status as the pair is read
  bool closed = false;
};

// Where the reader stands once the routine or its steps are done: the
// bytes it has taken, its reads, and the number it reads next.
void record_the_rest(TextReader& reader, PairOutcome& o) {
  o.offset = platform::fake::delivered("f") -
             static_cast<std::size_t>(TextReaderProbe::end(reader) - TextReaderProbe::position(reader));
  o.reads = platform::fake::read_calls();
  io_status = 0;
  o.next = reader.read_int();
  o.next_status = io_status;
  o.next_line = reader.line();
  io_status = 0;
}

// The reader on a file of the setting's filler and the line, past the
// filler, in the setting's state.
void open_as_set(TextReader& reader, const std::string& line, const PairSetting& setting) {
  platform::fake::reset();
  io_status = 0;
  platform::fake::add_file("f", setting.filler + line, setting.blocks, setting.read_error);
  reader.open("f", FileRole::input);
  if (!setting.filler.empty()) reader.skip_line();
  if (setting.closed) reader.close();
  if (io_status == 0) io_status = setting.status_before;
}

PairOutcome play_pair(const std::string& line, const PairSetting& setting, bool by_steps) {
  TextReader reader;
  open_as_set(reader, line, setting);
  PairOutcome o;
  if (by_steps) {
    o.pair.a = reader.read_int();
    o.pair.line = reader.line();
    o.pair.b = reader.read_int();
    reader.skip_line();
  } else {
    o.pair = reader.read_pair_line();
  }
  o.status = io_status;
  o.line_after = reader.line();
  record_the_rest(reader, o);
  return o;
}

void expect_pair_as_steps(const std::string& line, const PairSetting& setting) {
  const PairOutcome steps = play_pair(line, setting, true);
  const PairOutcome pair = play_pair(line, setting, false);
  EXPECT_EQ(describe(pair), describe(steps))
      << testing::PrintToString(line) << " after " << setting.filler.size() << " bytes, blocks "
      << testing::PrintToString(setting.blocks) << ", read error " << setting.read_error << ", status "
      << setting.status_before << (setting.closed ? ", closed" : "");
}

std::vector<std::string> pair_lines() {
  const std::string z254(254, '0'), z255(255, '0');
  std::vector<std::string> lines = {
      "1 2\n", "1 2\r\n", "1 2\r", "1 2\r\r\n", "1 2\n\r", "12 34 56\r\n", "1\t2\n", "1 \t \t2\t\n",
      " 1 2\n", "\t1 2\n", "\n1 2\n", "\r\n\r\n1 2\r\n", "1\n2\n", "1\r\n2\r\n", "1\r2\r", "1 2", "1 2 ",
      "1", "1 ", "", " ", "\n", "x 2\n", "1 x\n", "1 2x\n", "1x 2\n", "1 2,\n", "+1 2\n", "1 -2\n", "-1 +2\r\n",
      "$A %101\n", "1 $ff\n", "123456789 987654321\n", "1234567890 1\n", "1 1234567890\n", "1 2147483647\n",
      "2147483648 1\n", "1 2147483648\n", "0000000001 2\n", "1 0000000002\n", "000000001 000000002\n", "007 08\r\n",
      "1 2\x1A\n", "1\x1A 2\n", "1 \x1A" "2\n", "\x1A", "1 2 \x1A", "1 2\x1A", "1 \r2\n", "1 \n2\n", "1\t\r\n2\n", "1 2 \r\n", "1 2\0\n"s, "1\0 2\n"s, "1 \0002\n"s,
      "\xB2 1\n", "1 2" + std::string(300, 'x') + "\r\n", "1 2 " + std::string(600, ' ') + "\n",
      "1" + std::string(300, ' ') + "2\n", z255 + " 1\n", z254 + "7 1\n", z255 + "7 1\n", "1 " + z255 + "\n",
      "1 " + z254 + "9\r\n", "1 " + z255 + "9\r\n", std::string(300, '9') + " 1\n", "99 100\r\n",
  };
  return lines;
}

TEST_F(TextReaderTest, PairLineGivesWhatItsStepsGive) {
  for (const std::string& pair : pair_lines()) {
    for (const char* tail : {"", "9 8\n", "\n7"}) {
      const std::string line = pair + tail;
      // The line at the file's start, in whole blocks and broken at each
      // of its bytes; at each place of the first block, the block ending
      // inside it; after a line of its own at the end of a block.
      for (std::int32_t split = 0; split <= static_cast<std::int32_t>(line.size()) + 1; ++split) {
        expect_pair_as_steps(line, {"", {split == 0 ? 256 : split}});
        expect_pair_as_steps(line, {"", {split == 0 ? 256 : split, 1}});
        expect_pair_as_steps(line, {std::string(255 - std::min(split, 254), 'f') + "\n", {}});
        expect_pair_as_steps(line, {std::string(99, 'f') + "\r", {100 + split}});
      }
      for (const std::uint16_t error : {0, 162}) {
        expect_pair_as_steps(line, {"", {}, error});
        expect_pair_as_steps(line, {"", {1}, error});
        expect_pair_as_steps(line, {"f\n", {2, 3}, error});
      }
      expect_pair_as_steps(line, {"", {}, 0, 106});
      expect_pair_as_steps(line, {"f\n", {}, 0, 162});
      expect_pair_as_steps(line, {"", {}, 0, 0, true});
    }
  }
}

// read_short_on_line against seek_eol and read_int on the same bytes: when
// it takes a number, seek_eol must have given false and read_int that
// number, leaving the reader where it leaves it; when it does not, it must
// leave the reader as it was.
PairOutcome play_on_line(const std::string& line, const PairSetting& setting, bool by_steps) {
  TextReader reader;
  open_as_set(reader, line, setting);
  PairOutcome o{};
  std::int32_t value = 0;
  if (!by_steps && reader.read_short_on_line(&value)) {
    o.pair = {value, 0, reader.line()};
  } else {
    const bool eol = reader.seek_eol();
    o.pair = {eol ? -1 : reader.read_int(), 0, reader.line()};
  }
  o.status = io_status;
  record_the_rest(reader, o);
  return o;
}

TEST_F(TextReaderTest, NumberOnLineGivesWhatSeekEolAndReadIntGive) {
  std::vector<std::string> lines = pair_lines();
  for (const char* more : {" 5", "\t\t5 ", "  12\t", "5\x1A", "  ", "\t", " \r\n5", " \x1A", "5,", "  -5 "}) {
    lines.push_back(more);
  }
  for (const std::string& line : lines) {
    for (std::int32_t split = 0; split <= static_cast<std::int32_t>(line.size()) + 1; ++split) {
      for (const PairSetting& setting :
           {PairSetting{"", {split == 0 ? 256 : split}}, PairSetting{"", {split == 0 ? 256 : split, 1}},
            PairSetting{std::string(255 - std::min(split, 254), 'f') + "\n", {}},
            PairSetting{std::string(99, 'f') + "\r", {100 + split}}, PairSetting{"", {}, 162},
            PairSetting{"", {1}, 162}, PairSetting{"", {}, 0, 106}, PairSetting{"f\n", {}, 0, 162},
            PairSetting{"f\n", {}, 0, 0, true}, PairSetting{"", {}, 0, 0, true}}) {
        EXPECT_EQ(describe(play_on_line(line, setting, false)), describe(play_on_line(line, setting, true)))
            << testing::PrintToString(line) << " after " << setting.filler.size() << " bytes, blocks "
            << testing::PrintToString(setting.blocks);
      }
    }
  }
}

// The same, told by values spelled out: the pair, its line, the status
// and the line after it, and the next number.
TEST_F(TextReaderTest, PairLineValues) {
  struct Case {
    std::string content;
    std::int32_t a, b;
    std::uint32_t line;
    std::uint16_t status;
    std::uint32_t line_after;
    std::int32_t next;  // read_int after the pair, its status cleared
  };
  const Case cases[] = {
      {"3 4\r\n5", 3, 4, 1, 0, 2, 5},
      {"3 4\n5", 3, 4, 1, 0, 2, 5},
      {"3 4\r5", 3, 4, 1, 0, 2, 5},
      {"3 4\r\r5", 3, 4, 1, 0, 2, 5},
      {"3\t4 x y\n5", 3, 4, 1, 0, 2, 5},
      {"\n\r\n3 4\n5", 3, 4, 3, 0, 4, 5},
      {"3\n4\n5", 3, 4, 1, 0, 3, 5},
      {"3\r\n\r\n4 6\n5", 3, 4, 1, 0, 4, 5},
      {"123456789 987654321\n5", 123456789, 987654321, 1, 0, 2, 5},
      {"1234567890 7\n5", 1234567890, 7, 1, 0, 2, 5},
      {"0000000012 7\n5", 12, 7, 1, 0, 2, 5},
      {"-3 $1F\n5", -3, 31, 1, 0, 2, 5},
      {"3 4x\n5", 3, 0, 1, 106, 1, 5},
      {"3x 4\n5", 0, 0, 1, 106, 1, 4},
      {"3 4\x1A\n5", 3, 0, 1, 106, 1, 5},
      {"3 4", 3, 4, 1, 0, 1, 0},
      {"3", 3, 0, 1, 106, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.content));
    for (const std::vector<std::int32_t>& blocks : {std::vector<std::int32_t>{}, {1}, {2}, {4}}) {
      TextReader& reader = open(c.content, blocks);
      const Pair pair = reader.read_pair_line();
      EXPECT_EQ(pair.a, c.a);
      EXPECT_EQ(pair.b, c.b);
      EXPECT_EQ(pair.line, c.line);
      EXPECT_EQ(io_status, c.status);
      EXPECT_EQ(reader.line(), c.line_after);
      io_status = 0;
      EXPECT_EQ(reader.read_int(), c.next);
      io_status = 0;
      reader.close();
    }
  }
}

TEST_F(TextReaderTest, NumberOnLineValues) {
  struct Case {
    std::string content;
    bool taken;  // by the short way
    std::int32_t value;
    std::int32_t next;  // read_int after it
  };
  const Case cases[] = {
      {" 7 8", true, 7, 8},       {"\t 123456789\n9", true, 123456789, 9}, {" 42\r\n3", true, 42, 3},
      {" 1234567890 1", false, 0, 1234567890}, {" -7 8", false, 0, -7},   {" 7", false, 0, 7},
      {" \n7", false, 0, 7},       {" 7x 8", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.content));
    // A first number, so that the buffer holds a block.
    TextReader& reader = open("0" + c.content);
    EXPECT_EQ(reader.read_int(), 0);
    std::int32_t value = 0;
    EXPECT_EQ(reader.read_short_on_line(&value), c.taken);
    if (c.taken) {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(reader.read_int(), c.next);
    io_status = 0;
    reader.close();
  }
}

TEST_F(TextReaderTest, OpenStartsFromNothing) {
  TextReader& first = open("1 2 3");
  first.read_int();
  first.close();
  TextReader& second = open("9");
  EXPECT_EQ(second.read_int(), 9);
}

}  // namespace text_reader_test_local
}  // namespace checker
