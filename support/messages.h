// Every line the checkers write, in one table.
//
// Each line is one entry: its texts, with a value (a number, or the
// program's path) in each place between two of them. Each text stands
// twice: the bytes as written, in the DOS code page of the task (0x81
// u-umlaut, 0x84 a-umlaut, 0xE4 o-tilde), and its UTF-8 reading, which is
// what a person searches for and what a judge front-end shows. The two are
// checked against each other, for every entry, when this header is
// compiled.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace checker {

struct MessageText {
  std::string_view written;  // code page bytes, as they go to standard output
  std::string_view utf8;
};

// The three letters outside ASCII that the texts use, byte and UTF-8.
struct Letter {
  char written;
  std::string_view utf8;
};
inline constexpr Letter kLetters[] = {
    {'\x81', "\xC3\xBC"},  // u-umlaut
    {'\x84', "\xC3\xA4"},  // a-umlaut
    {'\xE4', "\xC3\xB5"},  // o-tilde
};

// The UTF-8 reading of one written byte: the byte itself unless it is one
// of the letters above.
constexpr std::string_view utf8_of(const char& byte) {
  for (const Letter& letter : kLetters) {
    if (letter.written == byte) return letter.utf8;
  }
  return std::string_view(&byte, 1);
}

// A line with Places values: pieces[0], a value, pieces[1], ...; a line
// that ends with a value has an empty last piece.
template <std::size_t Places>
struct MessageLine {
  static constexpr std::size_t kPlaces = Places;
  MessageText pieces[Places + 1];
};

constexpr bool readings_agree(const MessageText& text) {
  std::string_view rest = text.utf8;
  for (const char& byte : text.written) {
    const std::string_view reading = utf8_of(byte);
    if (rest.substr(0, reading.size()) != reading) return false;
    rest.remove_prefix(reading.size());
  }
  return rest.empty();
}

namespace message {

// What a line tells of the run, in the order a run writes them: the usage
// line alone; layout warnings, after which the run goes on; a rejection,
// followed at once by the end with exit code 1; the line of a run that
// has passed its pair check and goes on; the rejection of the count that
// may follow it; the line of an accepted answer, the last of the run.
enum class MessageRole { usage, warning, rejection, progress, count_rejection, accepted };

// Each line: its name, its role, then its pieces; the places lie between
// them.
#define CHECKER_MESSAGE_LINES(LINE)                                                                                      \
  /* "Süntaks on: <program path> <the file names>" */                                                                    \
  LINE(kGroupcheckUsage, usage, {"S\x81ntaks on: ", "Süntaks on: "},                                                     \
       {" sisendfail v\x84ljundfail", " sisendfail väljundfail"})                                                        \
  LINE(kPartitioncheckUsage, usage, {"S\x81ntaks on: ", "Süntaks on: "},                                                 \
       {" sisendfail n\x84idisfail v\x84ljundfail", " sisendfail näidisfail väljundfail"})                               \
  /* Layout warnings: the run goes on and the verdict does not change. */                                                \
  LINE(kExtraSymbols, warning, {"Liigsed s\x81mbolid rea l\xE4pus", "Liigsed sümbolid rea lõpus"})                       \
  LINE(kExtraLines, warning, {"Liigsed read faili l\xE4pus", "Liigsed read faili lõpus"})                                \
  /* Rejections. */                                                                                                      \
  LINE(kEarlyLineEnd, rejection, {"Enneaegne rea l\xE4pp", "Enneaegne rea lõpp"})                                        \
  LINE(kBadGroupSize, rejection, {"Lubamatu grupi suurus ", "Lubamatu grupi suurus "}, {"", ""})                         \
  LINE(kBadMember, rejection, {"Lubamatu grupiliige ", "Lubamatu grupiliige "}, {"", ""})                                \
  LINE(kBadGroup, rejection, {"Lubamatu grupp ", "Lubamatu grupp "}, {"", ""})                                           \
  /* "Külalised A ja B ei või olla samas grupis" */                                                                      \
  LINE(kSameGroup, rejection, {"K\x81lalised ", "Külalised "}, {" ja ", " ja "},                                         \
       {" ei v\xE4i olla samas grupis", " ei või olla samas grupis"})                                                    \
  /* "<what> K, peaks olema C" (should be C) */                                                                          \
  LINE(kGroupSize, count_rejection, {"Grupi suurus ", "Grupi suurus "}, {", peaks olema ", ", peaks olema "}, {"", ""})  \
  LINE(kGroupCount, count_rejection, {"Gruppide arv ", "Gruppide arv "}, {", peaks olema ", ", peaks olema "}, {"", ""}) \
  /* The lines of a run that goes on, and of an accepted answer. */                                                      \
  LINE(kGroupConsistent, progress, {"Grupp koosk\xE4laline", "Grupp kooskõlaline"})                                      \
  LINE(kGroupsConsistent, progress, {"Grupid koosk\xE4lalised", "Grupid kooskõlalised"})                                 \
  LINE(kAccepted, accepted, {"Korras", "Korras"})

// The places of a line: one fewer than its pieces.
#define CHECKER_MESSAGE_PLACES(...) (std::initializer_list<MessageText>{__VA_ARGS__}.size() - 1)
#define CHECKER_DEFINE_MESSAGE(name, role, ...) \
  inline constexpr MessageLine<CHECKER_MESSAGE_PLACES(__VA_ARGS__)> name{{__VA_ARGS__}};
CHECKER_MESSAGE_LINES(CHECKER_DEFINE_MESSAGE)
#undef CHECKER_DEFINE_MESSAGE

// Every line, by its pieces, made from the same list.
// (A pointer and a count: the single-file sources build as C++17 too.)
struct MessageEntry {
  std::string_view name;
  MessageRole role;
  const MessageText* pieces;
  std::size_t piece_count;
};
#define CHECKER_LIST_MESSAGE(name, role, ...) \
  MessageEntry{#name, MessageRole::role, name.pieces, decltype(name)::kPlaces + 1},
inline constexpr MessageEntry kAll[] = {CHECKER_MESSAGE_LINES(CHECKER_LIST_MESSAGE)};
#undef CHECKER_LIST_MESSAGE
#undef CHECKER_MESSAGE_PLACES

}  // namespace message

constexpr bool all_readings_agree() {
  for (const message::MessageEntry& entry : message::kAll) {
    for (std::size_t i = 0; i < entry.piece_count; ++i) {
      if (!readings_agree(entry.pieces[i])) return false;
    }
  }
  return true;
}
static_assert(all_readings_agree(), "a message's UTF-8 reading differs from its bytes");

}  // namespace checker
