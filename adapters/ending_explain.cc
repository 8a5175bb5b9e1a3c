// The jury's explain tools, built as the front-ends are:
//   groupcheck-explain INPUT ANSWER [--svg FILE] [--dot FILE]
//   partitioncheck-explain INPUT SAMPLE ANSWER [--svg FILE] [--dot FILE]
// On standard output the verdict, the checker's lines each with its
// English, and the proof. --dot writes the graph as Graphviz source; --svg
// has Graphviz's dot lay it out as SVG. Exit code: the checker's own (0
// accepted, 1 rejected, or its run-time error's code after its report);
// 250 for a wrong invocation, 251 when --svg finds no dot program, 252
// when dot fails, 253 when a picture file cannot be written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "adapters/explain.h"
#include "adapters/frontend.h"
#include "adapters/platform_explain.h"
#include "adapters/platform_judge.h"
#include "support/io_status.h"
#include "support/messages.h"
#include "support/platform/files.h"
#include "support/stdout_writer.h"
#include "support/text_reader.h"
#include "support/translations.h"

namespace judge {

namespace explain {

void add_pair(Picture& picture, std::int32_t a, std::int32_t b) {
  if (a < 1 || a > kGuests || b < 1 || b > kGuests) return;
  if (a > b) {
    const std::int32_t t = a;
    a = b;
    b = t;
  }
  picture.drawn[a] = true;
  picture.drawn[b] = true;
  if (picture.pair_count[a][b] < 65535) ++picture.pair_count[a][b];
}

void mark_proof_pair(Picture& picture, std::int32_t a, std::int32_t b, std::uint32_t line) {
  if (a < 1 || a > kGuests || b < 1 || b > kGuests) return;
  if (a > b) {
    const std::int32_t t = a;
    a = b;
    b = t;
  }
  if (picture.pair_count[a][b] != 0) picture.proof_line[a][b] = line;
}

}  // namespace explain

namespace ending_explain_local {
namespace {

using explain::kGuests;
using explain::Picture;

constexpr std::uint32_t kWrongInvocation = 250;
constexpr std::uint32_t kNoDot = 251;
constexpr std::uint32_t kDotFailed = 252;
constexpr std::uint32_t kNotWritten = 253;

// The marks, as the tests look for them in the picture.
constexpr const char* kProofColour = "#ff0000";
constexpr const char* kMemberColour = "#3399ff";
constexpr const char* kMemberlessFill = "#ffe0e0";
// The groups' fills, none of them the proof's red.
constexpr const char* kGroupColours[] = {"#8dd3c7", "#ffffb3", "#bebada", "#80b1d3", "#fdb462", "#b3de69",
                                         "#fccde5", "#d9d9d9", "#bc80bd", "#ccebc5", "#ffed6f", "#a6cee3"};
constexpr std::int32_t kGroupColourCount = sizeof kGroupColours / sizeof kGroupColours[0];
// The caption's lines are broken before this many bytes.
constexpr std::size_t kCaptionWidth = 90;
// Above this many distinct pairs the layout is force-directed (fdp): dot's
// ranks take minutes on a dense graph of 100 guests.
constexpr std::int32_t kRankedPairs = 1000;

// The picture files; null when not asked for. An option waits for its file.
const char* svg_name = nullptr;
const char* dot_name = nullptr;
const char** pending = nullptr;

std::int32_t removed(const char* argument) {
  if (pending != nullptr) {
    *pending = argument;
    pending = nullptr;
    return 1;
  }
  if (std::strcmp(argument, "--svg") == 0) pending = &svg_name;
  if (std::strcmp(argument, "--dot") == 0) pending = &dot_name;
  return pending != nullptr ? 1 : 0;
}

bool fits(int count, char**) { return pending == nullptr && count == kChecker.arguments; }

void start() {}

Files files(char** argv) {
  const auto at = [argv](std::int32_t place) { return place != 0 ? argv[place] : ""; };
  return {at(kChecker.input), at(kChecker.sample), at(kChecker.answer)};
}

const char* usage() {
  return kChecker.has_sample() ? "INPUT SAMPLE ANSWER [--svg FILE] [--dot FILE]"
                               : "INPUT ANSWER [--svg FILE] [--dot FILE]";
}

// A text gathered in a static buffer; what does not fit is dropped, and
// the text then says so.
template <std::size_t Size>
struct Text {
  char bytes[Size];
  std::size_t size = 0;
  bool whole = true;
  void put(std::string_view piece) {
    if (piece.size() > Size - size) {
      whole = false;
      return;
    }
    std::memcpy(bytes + size, piece.data(), piece.size());
    size += piece.size();
  }
  void put_number(std::int64_t value) {
    char digits[20];
    put(checker::decimal(value, digits));
  }
  std::string_view view() const { return {bytes, size}; }
};

// The English of one of the checker's lines (UTF-8), by the message table;
// false for a line that is none of the table's.
template <std::size_t Size>
bool put_english(Text<Size>& out, std::string_view line) {
  for (const checker::message::MessageEntry& entry : checker::message::kAll) {
    if (entry.role == checker::message::MessageRole::usage) continue;
    std::string_view rest = line;
    std::string_view values[2];
    bool matches = true;
    for (std::size_t i = 0; i < entry.piece_count && matches; ++i) {
      if (i != 0) {
        std::size_t length = rest.substr(0, 1) == "-" ? 1 : 0;
        const std::size_t digits_from = length;
        while (length < rest.size() && rest[length] >= '0' && rest[length] <= '9') ++length;
        matches = length > digits_from && i - 1 < 2;
        if (!matches) break;
        values[i - 1] = rest.substr(0, length);
        rest.remove_prefix(length);
      }
      const std::string_view piece = entry.pieces[i].utf8;
      matches = rest.substr(0, piece.size()) == piece;
      rest.remove_prefix(matches ? piece.size() : 0);
    }
    if (!matches || !rest.empty()) continue;
    const checker::english::EnglishEntry* english = checker::english::of(entry.pieces);
    if (english == nullptr) return false;
    for (std::size_t i = 0; i < english->piece_count; ++i) {
      if (i != 0) out.put(values[i - 1]);
      out.put(english->pieces[i]);
    }
    return true;
  }
  return false;
}

Text<64 * 1024> report;
Text<8 * 1024> english_line;
Text<2 * 1024 * 1024> source;
Picture picture;

// The jury's lines: the checker's, which the table names (those in
// brackets after them), then the proof's, which it does not.
std::string_view proof_of(std::string_view jury_lines) {
  std::size_t at = 0;
  while (at < jury_lines.size()) {
    std::size_t end = jury_lines.find('\n', at);
    if (end == std::string_view::npos) end = jury_lines.size();
    english_line.size = 0;
    if (!put_english(english_line, jury_lines.substr(at, end - at))) return jury_lines.substr(at);
    at = end + 1;
  }
  return {};
}

void write_report(const Ending& ending) {
  report.put("verdict: ");
  switch (ending.verdict) {
    case Verdict::accepted: report.put("accepted"); break;
    case Verdict::rejected: report.put("rejected"); break;
    case Verdict::malformed:
    case Verdict::judge_error:
      report.put("run-time error ");
      report.put_number(ending.code);
      break;
  }
  report.put(" (exit code ");
  report.put_number(ending.code);
  report.put(")\n");
  std::string_view lines = ending.jury_lines;
  // A deciding line whose English would mislead is given as the
  // contestant is shown it, in the proof unit's words (restated).
  bool restating = ending.verdict == Verdict::rejected && restated(checker_line()) != nullptr;
  while (!lines.empty()) {
    std::size_t end = lines.find('\n');
    if (end == std::string_view::npos) end = lines.size();
    const std::string_view line = lines.substr(0, end);
    english_line.size = 0;
    if (restating && line == ending.deciding) {
      report.put(ending.contestant);
      restating = false;
    } else if (put_english(english_line, line)) {
      report.put(line);
      report.put(" (");
      report.put(english_line.view());
      report.put(")");
    } else {
      report.put(line);
    }
    report.put("\n");
    lines.remove_prefix(end < lines.size() ? end + 1 : end);
  }
  write_out(platform::standard_output(), report.view());
}

// The input's N, read once more by the checker's own reader; -1 when the
// input is standard input, read already, or cannot be read.
std::int32_t input_size_again(const char* name) {
  if (name[0] == '\0') return -1;
  static checker::TextReader reader;
  reader.open(name, checker::FileRole::input);
  const std::int32_t N = reader.read_int();
  reader.close();
  if (checker::io_status != 0) {
    checker::io_status = 0;
    return -1;
  }
  return N;
}

// Text as character data of a Graphviz HTML label: markup escaped, and a
// byte that starts no well-formed UTF-8 sequence as '?'.
void put_html(std::string_view text) {
  while (!text.empty()) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                                      : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    for (std::size_t i = 1; i < length; ++i) {
      if (i >= text.size() || (static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) length = 0;
    }
    if (length == 0) {
      source.put("?");
      text.remove_prefix(1);
      continue;
    }
    switch (lead) {
      case '&': source.put("&amp;"); break;
      case '<': source.put("&lt;"); break;
      case '>': source.put("&gt;"); break;
      case '"': source.put("&quot;"); break;
      default: source.put(lead < 0x20 ? std::string_view("?") : text.substr(0, length)); break;
    }
    text.remove_prefix(length);
  }
}

void caption_row(std::string_view estonian, std::string_view english, bool bold = false) {
  source.put("<tr><td align=\"left\">");
  if (bold) source.put("<b>");
  put_html(estonian);
  if (bold) source.put("</b>");
  source.put("</td></tr>\n<tr><td align=\"left\">");
  put_html(english);
  source.put("</td></tr>\n");
}

const char* group_colour(std::int32_t group) {
  if (group < 1) return "#ffffff";
  return kGroupColours[(group - 1) % kGroupColourCount];
}

// The deciding line in both languages: the contestant's line is it with
// its English in brackets; a judge error's is English alone.
void put_caption(const Ending& ending, std::string_view proof) {
  source.put("  label=<<table border=\"0\" cellborder=\"0\" cellspacing=\"0\" cellpadding=\"1\">\n");
  const std::string_view deciding = ending.deciding;
  const std::string_view contestant = ending.contestant;
  Text<64> code_line;
  code_line.put_number(ending.code);
  if (contestant.size() > deciding.size() + 3 && contestant.substr(0, deciding.size()) == deciding &&
      contestant.substr(deciding.size(), 2) == " (" && contestant.back() == ')') {
    caption_row(deciding, contestant.substr(deciding.size() + 2, contestant.size() - deciding.size() - 3), true);
  } else {
    Text<64> estonian;
    estonian.put("T\xC3\xA4itmisaegne viga ");
    estonian.put(code_line.view());
    caption_row(estonian.view(), deciding, true);
  }
  Text<128> verdict_et;
  Text<128> verdict_en;
  switch (ending.verdict) {
    case Verdict::accepted:
      verdict_et.put("Otsus: vastu v\xC3\xB5" "etud");
      verdict_en.put("verdict: accepted");
      break;
    case Verdict::rejected:
      verdict_et.put("Otsus: tagasi l\xC3\xBC" "katud");
      verdict_en.put("verdict: rejected");
      break;
    case Verdict::malformed:
    case Verdict::judge_error:
      verdict_et.put("Otsus: t\xC3\xA4itmisaegne viga");
      verdict_en.put("verdict: run-time error");
      break;
  }
  verdict_et.put(", v\xC3\xA4ljumiskood ");
  verdict_et.put(code_line.view());
  verdict_en.put(", exit code ");
  verdict_en.put(code_line.view());
  caption_row(verdict_et.view(), verdict_en.view());
  if (picture.used >= 0) {
    Text<256> et;
    Text<256> en;
    et.put("Vastuses gruppe ");
    et.put_number(picture.stated);
    et.put(", peaks olema ");
    et.put_number(picture.expected);
    et.put(", kasutusel ");
    et.put_number(picture.used);
    en.put("groups stated ");
    en.put_number(picture.stated);
    en.put(", expected ");
    en.put_number(picture.expected);
    en.put(", used ");
    en.put_number(picture.used);
    caption_row(et.view(), en.view());
  }
  // Each line of the proof, a long one broken after a comma.
  while (!proof.empty()) {
    std::size_t end = proof.find('\n');
    if (end == std::string_view::npos) end = proof.size();
    std::string_view line = proof.substr(0, end);
    source.put("<tr><td align=\"left\">");
    while (line.size() > kCaptionWidth) {
      std::size_t cut = line.rfind(", ", kCaptionWidth);
      if (cut == std::string_view::npos || cut == 0) cut = line.find(", ");
      if (cut == std::string_view::npos) break;
      put_html(line.substr(0, cut + 1));
      source.put("<br align=\"left\"/>");
      line.remove_prefix(cut + 2);
    }
    put_html(line);
    source.put("</td></tr>\n");
    proof.remove_prefix(end < proof.size() ? end + 1 : end);
  }
  if (picture.grouped) {
    // Each group a guest has, from the lowest, ten to a row.
    source.put("<tr><td align=\"left\"><table border=\"0\" cellspacing=\"2\" cellpadding=\"2\"><tr>");
    std::int32_t shown = 0;
    for (std::int64_t last = 0;;) {
      std::int64_t least = INT64_MAX;
      for (std::int32_t g = 1; g <= kGuests; ++g) {
        if (picture.drawn[g] && picture.group[g] > last && picture.group[g] < least) least = picture.group[g];
      }
      if (least == INT64_MAX) break;
      if (shown != 0 && shown % 10 == 0) source.put("</tr><tr>");
      source.put("<td bgcolor=\"");
      source.put(group_colour(static_cast<std::int32_t>(least)));
      source.put("\">grupp / group ");
      source.put_number(least);
      source.put("</td>");
      ++shown;
      last = least;
    }
    if (shown == 0) source.put("<td>ilma grupita / no groups</td>");
    source.put("</tr></table></td></tr>\n");
  }
  source.put("</table>>\n");
}

// The components by union of the pairs, each numbered by its lowest guest.
std::int32_t root[kGuests + 1];
std::int32_t find(std::int32_t v) {
  while (root[v] != v) v = root[v] = root[root[v]];
  return v;
}

void put_node(std::int32_t g) {
  source.put("    g");
  source.put_number(g);
  source.put(" [id=\"guest");
  source.put_number(g);
  source.put("\" label=\"");
  source.put_number(g);
  source.put("\" class=\"guest");
  const bool above = picture.N >= 0 && g > picture.N;
  if (picture.member[g]) source.put(" member");
  if (picture.proof_guest[g]) source.put(" proof");
  if (above) source.put(" above");
  source.put("\"");
  const char* fill = picture.grouped ? group_colour(picture.group[g]) : picture.member[g] ? kMemberColour : "#ffffff";
  source.put(" fillcolor=\"");
  source.put(fill);
  source.put("\"");
  if (above) source.put(" style=\"filled,dashed\"");
  if (picture.proof_guest[g]) {
    source.put(" color=\"");
    source.put(kProofColour);
    source.put("\" penwidth=4");
  }
  source.put("];\n");
}

void put_edge(std::int32_t a, std::int32_t b, std::int32_t pairs) {
  const std::uint16_t count = picture.pair_count[a][b];
  const std::uint32_t line = picture.proof_line[a][b];
  source.put("  g");
  source.put_number(a);
  source.put(" -- g");
  source.put_number(b);
  source.put(" [id=\"pair");
  source.put_number(a);
  source.put("_");
  source.put_number(b);
  source.put(line != 0 ? "\" class=\"pair proof\"" : "\" class=\"pair\"");
  if (count > 1 || line != 0) {
    source.put(" label=\"");
    if (line != 0) {
      source.put("line ");
      source.put_number(line);
    }
    if (count > 1) {
      source.put(line != 0 ? " \xC3\x97" : "\xC3\x97");
      source.put_number(count);
    }
    source.put("\"");
  }
  if (line != 0) {
    source.put(" color=\"");
    source.put(kProofColour);
    source.put("\" fontcolor=\"");
    source.put(kProofColour);
    source.put("\" penwidth=4");
  } else if (pairs > 400) {
    source.put(" penwidth=0.4");
  }
  source.put("];\n");
}

void write_source(const Ending& ending, std::string_view proof) {
  std::int32_t pairs = 0;
  for (std::int32_t a = 1; a <= kGuests; ++a) {
    root[a] = a;
    for (std::int32_t b = a; b <= kGuests; ++b) pairs += picture.pair_count[a][b] != 0 ? 1 : 0;
  }
  for (std::int32_t a = 1; a <= kGuests; ++a) {
    for (std::int32_t b = a + 1; b <= kGuests; ++b) {
      if (picture.pair_count[a][b] == 0) continue;
      // The lower root stays, so that each root is its component's lowest guest.
      const std::int32_t ra = find(a);
      const std::int32_t rb = find(b);
      root[ra > rb ? ra : rb] = ra > rb ? rb : ra;
    }
  }
  source.put("graph explain {\n  graph [id=\"explain\" fontname=\"DejaVu Sans\" fontsize=14 labelloc=t labeljust=l"
             " outputorder=edgesfirst nodesep=0.2 ranksep=0.4");
  if (pairs > kRankedPairs) source.put(" layout=fdp splines=false");
  source.put("\n");
  put_caption(ending, proof);
  source.put("  ];\n  node [shape=circle fixedsize=true width=0.42 fontsize=12 fontname=\"DejaVu Sans\""
             " style=filled color=\"#404040\"];\n  edge [color=\"#7f7f7f\" fontsize=11 fontname=\"DejaVu Sans\"];\n");
  std::int32_t component = 0;
  for (std::int32_t c = 1; c <= kGuests; ++c) {
    if (!picture.drawn[c] || find(c) != c) continue;
    ++component;
    bool memberless = false;
    for (std::int32_t g = c; g <= kGuests; ++g) memberless = memberless || (picture.drawn[g] && find(g) == c && picture.memberless[g]);
    source.put("  subgraph cluster_");
    source.put_number(component);
    source.put(" {\n    id=\"component");
    source.put_number(component);
    source.put("\" label=\"\"");
    if (memberless) {
      source.put(" class=\"component memberless\" style=filled fillcolor=\"");
      source.put(kMemberlessFill);
      source.put("\" color=\"");
      source.put(kProofColour);
      source.put("\" penwidth=4;\n");
    } else {
      source.put(" class=\"component\" color=\"#b0b0b0\";\n");
    }
    for (std::int32_t g = c; g <= kGuests; ++g) {
      if (picture.drawn[g] && find(g) == c) put_node(g);
    }
    source.put("  }\n");
  }
  // The proof's pairs last, drawn over the others.
  for (const bool proof_pass : {false, true}) {
    for (std::int32_t a = 1; a <= kGuests; ++a) {
      for (std::int32_t b = a; b <= kGuests; ++b) {
        if (picture.pair_count[a][b] != 0 && (picture.proof_line[a][b] != 0) == proof_pass) put_edge(a, b, pairs);
      }
    }
  }
  source.put("}\n");
}

// Says what went wrong with a picture, in one line, and gives its code.
std::uint32_t picture_failed(std::uint32_t code, std::string_view what, const char* name) {
  const platform::Handle error = platform::standard_error();
  write_out(error, kChecker.program);
  write_out(error, "-explain: ");
  write_out(error, what);
  if (name != nullptr) write_out(error, platform::name_text(name));
  write_out(error, "\n");
  return code;
}

std::uint32_t end(char** argv, const Ending& ending) {
  write_report(ending);
  if (svg_name == nullptr && dot_name == nullptr) return ending.code;
  const Files given = files(argv);
  picture.N = input_size_again(given.input);
  picture.used = -1;
  for (std::int32_t g = 1; g <= picture.N && g <= kGuests; ++g) picture.drawn[g] = true;
  const std::string_view proof = ending.verdict == Verdict::rejected ? proof_of(ending.jury_lines) : std::string_view();
  explain::fill_picture(picture, ending);
  write_source(ending, proof);
  if (!source.whole) return picture_failed(kDotFailed, "the picture exceeds its buffer", nullptr);
  if (dot_name != nullptr) {
    const platform::Handle handle = platform::create_file(dot_name);
    bool written = handle != platform::kInvalidHandle && write_out(handle, source.view());
    if (handle != platform::kInvalidHandle) platform::close(handle);
    if (!written) return picture_failed(kNotWritten, "cannot write the Graphviz source to ", dot_name);
  }
  if (svg_name != nullptr) {
    switch (platform::render_svg(source.view(), svg_name)) {
      case platform::LayoutOutcome::drawn: break;
      case platform::LayoutOutcome::no_dot:
        return picture_failed(kNoDot,
                              "--svg needs Graphviz's dot program on PATH (Debian's graphviz); --dot FILE "
                              "writes the graph without it",
                              nullptr);
      case platform::LayoutOutcome::dot_failed:
        return picture_failed(kDotFailed, "Graphviz's dot failed to write ", svg_name);
    }
  }
  return ending.code;
}

}  // namespace
}  // namespace ending_explain_local

const Convention kConvention = {
    ending_explain_local::removed,       ending_explain_local::fits,  ending_explain_local::usage(),
    ending_explain_local::kWrongInvocation, ending_explain_local::start, ending_explain_local::files,
    ending_explain_local::end};

}  // namespace judge
