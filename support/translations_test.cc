// The English the judge front-ends show beside each checker line, and
// their own words for a line that misleads: each text spelled out here,
// with the line's values in its places, as the contestant reads it.
#include "support/translations.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace translations_test_local {

// Line by line, the English with its places filled by the values 7 and 9.
struct Row {
  const char* name;
  const char* english;
};
const Row kRows[] = {
    {"kGroupcheckUsage", "syntax: 7 inputfile outputfile"},
    {"kPartitioncheckUsage", "syntax: 7 inputfile samplefile outputfile"},
    {"kExtraSymbols", "extra characters at the end of the line"},
    {"kExtraLines", "extra lines at the end of the file"},
    {"kEarlyLineEnd", "premature end of line"},
    {"kBadGroupSize", "invalid group size 7"},
    {"kBadMember", "invalid group member 7"},
    {"kBadGroup", "invalid group 7"},
    {"kSameGroup", "guests 7 and 9 may not be in the same group"},
    {"kGroupSize", "group size 7, should be 9"},
    {"kGroupCount", "number of groups 7, should be 9"},
    {"kGroupConsistent", "the group is consistent"},
    {"kGroupsConsistent", "the groups are consistent"},
    {"kAccepted", "accepted"},
};

std::string filled(const checker::english::EnglishEntry& entry) {
  const char* const values[] = {"7", "9"};
  std::string line;
  for (std::size_t i = 0; i < entry.piece_count; ++i) {
    if (i != 0) line += values[i - 1];
    line += std::string(entry.pieces[i]);
  }
  return line;
}

TEST(Translations, EveryLineReadsAsMeant) {
  ASSERT_EQ(std::size(checker::english::kAll), std::size(kRows));
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const checker::english::EnglishEntry& entry = checker::english::kAll[i];
    EXPECT_EQ(entry.name, kRows[i].name);
    EXPECT_EQ(filled(entry), kRows[i].english) << kRows[i].name;
  }
}

// A line's English is found by the line's own pieces, and by nothing else.
TEST(Translations, EachLineFindsItsOwnEnglish) {
  for (std::size_t i = 0; i < std::size(checker::message::kAll); ++i) {
    EXPECT_EQ(checker::english::of(checker::message::kAll[i].pieces), &checker::english::kAll[i])
        << kRows[i].name;
  }
  const checker::MessageText none[1] = {};
  EXPECT_EQ(checker::english::of(none), nullptr);
}

TEST(Translations, RestatementsReadAsMeant) {
  struct Case {
    const char* name;
    const checker::english::Restatement* words;
    const char* estonian;
    const char* english;
  };
  const Case cases[] = {
      {"member twice", &checker::english::kMemberTwice, "k\xC3\xBClaline 7 on grupis kaks korda",
       "guest 7 is named twice in the group"},
      {"pair of one guest", &checker::english::kPairOfOneGuest, "k\xC3\xBClaline 7 on paaris kaks korda",
       "guest 7 is paired with itself"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.words->estonian[0]) + "7" + std::string(c.words->estonian[1]), c.estonian) << c.name;
    EXPECT_EQ(std::string(c.words->english[0]) + "7" + std::string(c.words->english[1]), c.english) << c.name;
  }
}

}  // namespace translations_test_local
