// Checker with the exit-code verdicts (testlib's order):
//   checker INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [RESULT_FILE [-appes]]
// with "--testset NAME" and "--group NAME" removed wherever they stand.
// 0 accepted, 1 wrong answer, 2 presentation error (a malformed answer,
// or an output file that cannot be opened), 3 judge failure: the jury's faults, a wrong invocation, a result file
// that cannot be written, and an interruption by a signal. The checker's
// lines go to standard error; the deciding line also to RESULT_FILE, in
// UTF-8 with an LF, or with -appes in the XML form that testlib-style
// systems parse:
//   <?xml version="1.0" encoding="windows-1251"?><result outcome = "accepted">Korras</result>LF
// with every character outside ASCII as a numeric reference (&#252;), so
// the declared encoding never matters.
#include "adapters/frontend.h"

#include <cstring>

#include "adapters/platform_judge.h"
#include "support/platform/files.h"
#include "support/platform/process.h"

namespace judge {
namespace ending_exitcode_local {
namespace {

constexpr std::uint32_t kJudgeFailure = 3;

void start() { platform::exit_on_interrupts(kJudgeFailure); }

bool is_appes_flag(const char* flag) { return std::strcmp(flag, "-appes") == 0 || std::strcmp(flag, "-APPES") == 0; }

// The test's set and group, which systems of testlib's kind pass and
// testlib takes out before it reads the rest.
std::int32_t testlib_removed(const char* argument) {
  return std::strcmp(argument, "--testset") == 0 || std::strcmp(argument, "--group") == 0 ? 2 : 0;
}

bool fits(int count, char** argv) { return count == 3 || count == 4 || (count == 5 && is_appes_flag(argv[5])); }

Files files(char** argv) { return {argv[1], argv[3], argv[2]}; }

Output result;

void put(std::string_view piece) { result.put(piece); }

struct Character {
  std::uint32_t code_point;
  std::size_t length;
};

// The character that starts `text` (not empty) in UTF-8. A byte that
// starts no well-formed sequence (a file name may hold any) stands for
// itself, as in Latin-1.
Character first_character(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length;
  std::uint32_t code_point;
  // The second byte's range excludes overlong forms and surrogates.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {lead, 1};
  }
  if (text.size() < length) return {lead, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if (byte(i) < low || byte(i) > high) return {lead, 1};
    low = 0x80;
    high = 0xBF;
    code_point = code_point << 6 | (byte(i) & 0x3Fu);
  }
  return {code_point, length};
}

// The text as XML character data in ASCII. Control characters, which XML
// does not allow even as references, become '?'.
void put_xml_text(std::string_view text) {
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text[0]);
    if (byte >= 0x80) {
      const Character character = first_character(text);
      put("&#");
      result.put_number(character.code_point);
      put(";");
      text.remove_prefix(character.length);
      continue;
    }
    switch (byte) {
      case '&': put("&amp;"); break;
      case '<': put("&lt;"); break;
      case '>': put("&gt;"); break;
      case '"': put("&quot;"); break;
      default: put(byte < 0x20 && byte != '\t' ? std::string_view("?") : text.substr(0, 1)); break;
    }
    text.remove_prefix(1);
  }
}

const char* outcome_of(Verdict verdict) {
  switch (verdict) {
    case Verdict::accepted: return "accepted";
    case Verdict::rejected: return "wrong-answer";
    case Verdict::malformed: return "presentation-error";
    case Verdict::judge_error: break;
  }
  return "fail";
}

bool write_result(const char* name, bool xml, const Ending& ending) {
  const platform::Handle handle = platform::create_file(name);
  if (handle == platform::kInvalidHandle) return false;
  result.start(handle);
  if (xml) {
    put("<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"");
    put(outcome_of(ending.verdict));
    put("\">");
    put_xml_text(ending.contestant);
    put("</result>\n");
  } else {
    put(ending.contestant);
    put("\n");
  }
  const bool written = result.finish();
  platform::close(handle);
  return written;
}

std::uint32_t code_of(Verdict verdict) {
  switch (verdict) {
    case Verdict::accepted: return 0;
    case Verdict::rejected: return 1;
    case Verdict::malformed: return 2;
    case Verdict::judge_error: break;
  }
  return kJudgeFailure;
}

std::uint32_t end(char** argv, const Ending& ending) {
  const platform::Handle error = platform::standard_error();
  write_out(error, ending.jury_lines);
  const char* result_name = argv[4];
  if (result_name != nullptr && !write_result(result_name, argv[5] != nullptr, ending)) {
    write_out(error, "judge error: cannot write the result file ");
    write_out(error, platform::name_text(result_name));
    write_out(error, "\n");
    return kJudgeFailure;
  }
  return code_of(ending.verdict);
}

}  // namespace
}  // namespace ending_exitcode_local

const Convention kConvention = {
    ending_exitcode_local::testlib_removed,
    ending_exitcode_local::fits,
    "INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [RESULT_FILE [-appes]]",
    ending_exitcode_local::kJudgeFailure,
    ending_exitcode_local::start,
    ending_exitcode_local::files,
    ending_exitcode_local::end};

}  // namespace judge
