// Every text the checkers write, in one table.
//
// Each text stands twice: the bytes as written, in the DOS code page of the
// task (0x81 u-umlaut, 0x84 a-umlaut, 0xE4 o-tilde), and its UTF-8 reading,
// which is what a person searches for and what a judge front-end shows. The
// two are checked against each other when this header is compiled.
#pragma once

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

constexpr bool readings_agree(const MessageText& text) {
  std::string_view rest = text.utf8;
  for (const char& byte : text.written) {
    const std::string_view reading = utf8_of(byte);
    if (!rest.starts_with(reading)) return false;
    rest.remove_prefix(reading.size());
  }
  return rest.empty();
}

namespace message {

// A line is a text alone, or pieces with numbers between them (shown here
// as A, B, K, X).

// "<usage><program path><groupcheck's or partitioncheck's file names>"
inline constexpr MessageText kUsage{"S\x81ntaks on: ", "Süntaks on: "};
inline constexpr MessageText kGroupcheckFiles{" sisendfail v\x84ljundfail",
                                              " sisendfail väljundfail"};
inline constexpr MessageText kPartitioncheckFiles{" sisendfail n\x84idisfail v\x84ljundfail",
                                                  " sisendfail näidisfail väljundfail"};

// Layout warnings: the run goes on and the verdict does not change.
inline constexpr MessageText kExtraSymbols{"Liigsed s\x81mbolid rea l\xE4pus",
                                           "Liigsed sümbolid rea lõpus"};
inline constexpr MessageText kExtraLines{"Liigsed read faili l\xE4pus", "Liigsed read faili lõpus"};

// Rejections.
inline constexpr MessageText kEarlyLineEnd{"Enneaegne rea l\xE4pp", "Enneaegne rea lõpp"};
inline constexpr MessageText kBadGroupSize{"Lubamatu grupi suurus ", "Lubamatu grupi suurus "};
inline constexpr MessageText kBadMember{"Lubamatu grupiliige ", "Lubamatu grupiliige "};  // X
inline constexpr MessageText kBadGroup{"Lubamatu grupp ", "Lubamatu grupp "};              // X
// "Külalised A ja B ei või olla samas grupis"
inline constexpr MessageText kSameGroupGuests{"K\x81lalised ", "Külalised "};
inline constexpr MessageText kSameGroupAnd{" ja ", " ja "};
inline constexpr MessageText kSameGroupEnd{" ei v\xE4i olla samas grupis", " ei või olla samas grupis"};
// "<what> K, peaks olema C" (should be C)
inline constexpr MessageText kGroupSize{"Grupi suurus ", "Grupi suurus "};
inline constexpr MessageText kGroupCount{"Gruppide arv ", "Gruppide arv "};
inline constexpr MessageText kShouldBe{", peaks olema ", ", peaks olema "};

// The lines of a run that goes on, and of an accepted answer.
inline constexpr MessageText kGroupConsistent{"Grupp koosk\xE4laline", "Grupp kooskõlaline"};
inline constexpr MessageText kGroupsConsistent{"Grupid koosk\xE4lalised", "Grupid kooskõlalised"};
inline constexpr MessageText kAccepted{"Korras", "Korras"};

inline constexpr MessageText kAll[] = {
    kUsage,          kGroupcheckFiles, kPartitioncheckFiles, kExtraSymbols,    kExtraLines,
    kEarlyLineEnd,   kBadGroupSize,    kBadMember,           kBadGroup,        kSameGroupGuests,
    kSameGroupAnd,   kSameGroupEnd,    kGroupSize,           kGroupCount,      kShouldBe,
    kGroupConsistent, kGroupsConsistent, kAccepted,
};

}  // namespace message

constexpr bool all_readings_agree() {
  for (const MessageText& text : message::kAll) {
    if (!readings_agree(text)) return false;
  }
  return true;
}
static_assert(all_readings_agree(), "a message's UTF-8 reading differs from its bytes");

}  // namespace checker
