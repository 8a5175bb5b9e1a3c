// The English of every line in the message table (messages.h), for the
// contestants of the judge front-ends, who see the line in both languages.
//
// Each entry names its line and gives its pieces, the same number as the
// line's: the line's values go in the same places. That each line has its
// entry, and each entry its line's places, is checked when this header is
// compiled.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "messages.h"

namespace checker {
namespace english {

// Each line: the name of its line in messages.h, then its pieces in
// ASCII, starting in lower case: it stands in brackets after the line.
#define CHECKER_ENGLISH_LINES(LINE)                                                 \
  LINE(kGroupcheckUsage, "syntax: ", " inputfile outputfile")                        \
  LINE(kPartitioncheckUsage, "syntax: ", " inputfile samplefile outputfile")         \
  LINE(kExtraSymbols, "extra characters at the end of the line")                     \
  LINE(kExtraLines, "extra lines at the end of the file")                            \
  LINE(kEarlyLineEnd, "premature end of line")                                       \
  LINE(kBadGroupSize, "invalid group size ", "")                                     \
  LINE(kBadMember, "invalid group member ", "")                                      \
  LINE(kBadGroup, "invalid group ", "")                                              \
  LINE(kSameGroup, "guests ", " and ", " may not be in the same group")              \
  LINE(kGroupSize, "group size ", ", should be ", "")                                \
  LINE(kGroupCount, "number of groups ", ", should be ", "")                         \
  LINE(kGroupConsistent, "the group is consistent")                                  \
  LINE(kGroupsConsistent, "the groups are consistent")                               \
  LINE(kAccepted, "accepted")

struct EnglishEntry {
  std::string_view name;
  const std::string_view* pieces;
  std::size_t piece_count;
};

#define CHECKER_DEFINE_ENGLISH(name, ...) inline constexpr std::string_view name[] = {__VA_ARGS__};
CHECKER_ENGLISH_LINES(CHECKER_DEFINE_ENGLISH)
#undef CHECKER_DEFINE_ENGLISH
#define CHECKER_LIST_ENGLISH(name, ...) EnglishEntry{#name, name, std::size(name)},
inline constexpr EnglishEntry kAll[] = {CHECKER_ENGLISH_LINES(CHECKER_LIST_ENGLISH)};
#undef CHECKER_LIST_ENGLISH

// The entry of the message line with these pieces; null for none.
constexpr const EnglishEntry* of(const MessageText* pieces) {
  for (std::size_t i = 0; i < std::size(message::kAll); ++i) {
    if (message::kAll[i].pieces == pieces) return &kAll[i];
  }
  return nullptr;
}

// The front-ends' own words for a rejection whose line misleads: the same
// guest in both places of kSameGroup ("guests 4 and 4 ..."). The contestant
// sees the checker's line, then these, Estonian (UTF-8) and English, each
// with the guest's number between its two pieces.
struct Restatement {
  std::string_view estonian[2];
  std::string_view english[2];
};
// groupcheck: the answer names one member twice.
inline constexpr Restatement kMemberTwice = {{"k\xC3\xBClaline ", " on grupis kaks korda"},
                                             {"guest ", " is named twice in the group"}};
// partitioncheck: an acquaintance pair of the input names one guest twice.
inline constexpr Restatement kPairOfOneGuest = {{"k\xC3\xBClaline ", " on paaris kaks korda"},
                                                {"guest ", " is paired with itself"}};

}  // namespace english

// Entry by entry, in the same order: a translation for every line, none
// for a line that is not there, and as many pieces as the line's.
constexpr bool every_line_translated() {
  if (std::size(english::kAll) != std::size(message::kAll)) return false;
  for (std::size_t i = 0; i < std::size(message::kAll); ++i) {
    const english::EnglishEntry& entry = english::kAll[i];
    if (entry.name != message::kAll[i].name || entry.piece_count != message::kAll[i].piece_count) {
      return false;
    }
  }
  return true;
}
static_assert(every_line_translated(), "a message line without its English, or with other places");

}  // namespace checker
