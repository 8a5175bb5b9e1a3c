// The core of every judge front-end: it stands between the checker and the
// platform, keeps what the checker writes, and sorts the checker's ending
// into a verdict by whose file it was reading when the run ended.
#include "adapters/frontend.h"

#include <cstring>

#include "support/arguments.h"
#include "support/messages.h"
#include "support/translations.h"
#include "adapters/platform_judge.h"
#include "support/platform/files.h"
#include "support/platform/process.h"
#include "support/run_seam.h"
#include "support/run_time_codes.h"
#include "support/text_reader.h"

namespace judge {

namespace frontend_local {
namespace {

using checker::FileRole;

// Contestant-facing lines of the front-end itself, in UTF-8, and their
// English.
struct OwnLine {
  std::string_view estonian;
  std::string_view english;
};
constexpr OwnLine kAnswerEmpty = {"V\xC3\xA4ljundfail on t\xC3\xBChi", "the output file is empty"};
constexpr OwnLine kAnswerUnreadable = {"V\xC3\xA4ljundfailis on loetamatu arv",
                                       "the output file holds an unreadable number"};
constexpr OwnLine kAnswerNotOpened = {"V\xC3\xA4ljundfaili ei saa avada", "the output file cannot be opened"};

// The judge's arguments as the platform cuts them (platform_judge.h),
// those the convention removes left out: entry 0, then the first
// kJudgeShown, then null.
constexpr std::int32_t kJudgeShown = 6;
char* judge_argv[1 + kJudgeShown + 1] = {};
Files files = {"", "", ""};
// The program's name, its arguments and the closing null.
char* checker_argv[2 + 3] = {};
// The role of the file opened or read last; none before the first.
bool reading_any = false;
FileRole reading = FileRole::input;
bool answer_has_token = false;
// The checker's last message line, by its entry in the table.
checker::WrittenLine last_written = {nullptr, {0, 0}};
// The line ends before the answer's first token, by the reader's rule (a
// CR, an LF, a CR LF each one, also split across two reads): the count's
// line is one more.
std::uint32_t answer_line_ends = 0;
bool answer_after_cr = false;
// The input's first bytes as the checker read them, where its N stands,
// for the proof: the file is not read again (it may be a pipe). A token
// that ends inside them is at most 255 bytes, short of the reader's cut,
// so its value is the one the checker read.
std::uint8_t input_head[256];
std::int32_t input_head_size = 0;
// The code of a contestant's output file that could not be opened.
std::uint16_t answer_not_opened = 0;
// The code of the first read that failed. The reader turns a read that
// fails where a number is due into 106, which must not pass for the
// contestant's bad number.
std::uint16_t read_failure = 0;

// The checker writes a few lines, or a report of at most 261; what goes
// past this is dropped.
char captured[8192];
std::size_t captured_size = 0;

// A text gathered piece by piece; what goes past its room is dropped.
template <std::size_t Room>
class Gathered {
 public:
  void add(std::string_view piece) {
    const std::size_t room = Room - size_;
    const std::size_t size = piece.size() < room ? piece.size() : room;
    std::memcpy(bytes_ + size_, piece.data(), size);
    size_ += size;
  }
  std::string_view all() const { return std::string_view(bytes_, size_); }

 private:
  char bytes_[Room] = {};
  std::size_t size_ = 0;
};

// The jury's text. Each captured byte gives at most two in UTF-8, and the
// front-end adds a line of its own with two file names in it, or the proof
// of a rejection (a chain of at most 99 pairs with their lines).
Gathered<2 * sizeof captured + 8192> text;

void append(std::string_view piece) { text.add(piece); }

void append_number(std::uint32_t value) {
  char digits[20];
  append(checker::decimal(value, digits));
}

void append_name(const char* name) { append(platform::name_text(name)); }

// The contestant's output as the jury's lines name it.
void append_answer_name() {
  if (files.answer[0] == '\0') {
    append("(standard input)");
  } else {
    append_name(files.answer);
  }
}

// The contestant's line: the deciding line, then its English in brackets.
Gathered<1024> contestant;

void add_to_contestant(std::string_view piece) { contestant.add(piece); }

void add_to_contestant(std::int32_t value) {
  char digits[20];
  add_to_contestant(checker::decimal(value, digits));
}

// The checker's deciding line (the last it wrote), in both languages: its
// English, or for a line that misleads the proof unit's words after it.
std::string_view bilingual(std::string_view deciding) {
  add_to_contestant(deciding);
  const checker::WrittenLine& line = last_written;
  const checker::english::EnglishEntry* english = checker::english::of(line.pieces);
  const checker::english::Restatement* restatement = restated(line);
  if (restatement != nullptr) {
    add_to_contestant(": ");
    add_to_contestant(restatement->estonian[0]);
    add_to_contestant(line.values[0]);
    add_to_contestant(restatement->estonian[1]);
    add_to_contestant(" (");
    add_to_contestant(restatement->english[0]);
    add_to_contestant(line.values[0]);
    add_to_contestant(restatement->english[1]);
    add_to_contestant(")");
  } else if (english != nullptr) {
    add_to_contestant(" (");
    for (std::size_t i = 0; i < english->piece_count; ++i) {
      if (i != 0) add_to_contestant(line.values[i - 1]);
      add_to_contestant(english->pieces[i]);
    }
    add_to_contestant(")");
  }
  return contestant.all();
}

std::string_view bilingual(const OwnLine& line) {
  add_to_contestant(line.estonian);
  add_to_contestant(" (");
  add_to_contestant(line.english);
  add_to_contestant(")");
  return contestant.all();
}

// The checker's lines in UTF-8, CR dropped from each line end.
void append_lines_as_utf8() {
  for (std::size_t i = 0; i < captured_size; ++i) {
    if (captured[i] != '\r') append(checker::utf8_of(captured[i]));
  }
}

// The last line of the text, without its line end.
std::string_view last_line() {
  std::string_view all = text.all();
  if (!all.empty() && all.back() == '\n') all.remove_suffix(1);
  const std::size_t start = all.rfind('\n');
  return start == std::string_view::npos ? all : all.substr(start + 1);
}

void now_reading(FileRole role) {
  reading_any = true;
  reading = role;
}

// What a run-time error code stands for, for the jury (run_time_codes.h).
void append_code_reason(std::uint32_t code) {
  append("run-time error ");
  append_number(code);
  const run_time_code::Entry* entry = run_time_code::entry_of(code);
  if (entry == nullptr) return;
  if (!entry->words.empty()) {
    append(": ");
    append(entry->words);
  } else if (entry->origin == run_time_code::Origin::fault) {
    append(": a processor fault in the checker");
  }
}

// Errors of output, memory or the processor belong to no file; a system's
// error number that the table does not name comes from a file.
bool belongs_to_a_file(std::uint32_t code) {
  const run_time_code::Entry* entry = run_time_code::entry_of(code);
  return entry == nullptr || entry->origin == run_time_code::Origin::file;
}

void append_judge_error(std::uint32_t code) {
  append("judge error: ");
  if (belongs_to_a_file(code) && reading_any) {
    switch (reading) {
      case FileRole::input: append("in the input file "); append_name(files.input); break;
      case FileRole::sample: append("in the jury's answer file "); append_name(files.sample); break;
      case FileRole::answer: append("in the contestant's output "); append_answer_name(); break;
    }
    append(", ");
  }
  append_code_reason(code);
  if (read_failure != 0 && read_failure != code) {
    append(", after a read that failed with code ");
    append_number(read_failure);
  }
}

// The usage line, the one place the program's name is needed: only now
// is it asked for (on Linux a read of /proc/self/exe).
[[noreturn]] void fail_invocation() {
  const char* program = checker::argument(0);
  const platform::Handle error = platform::standard_error();
  write_out(error, "usage: ");
  write_out(error, platform::name_text(program));
  write_out(error, " ");
  write_out(error, kConvention.usage);
  // The documentation as installed beside this program, when it is.
  const char* installed = platform::file_above_program(JUDGE_LEVELS_TO_PREFIX, JUDGE_DOCUMENT);
  write_out(error, "\nThe judging systems' packages: adapters/README.md of the source, installed as ");
  write_out(error, installed != nullptr ? platform::name_text(installed) : "<prefix>/" JUDGE_DOCUMENT);
  write_out(error, ".\n");
  platform::exit_process(kConvention.judge_error_code);
}

}  // namespace
}  // namespace frontend_local

void append_jury(std::string_view piece) { frontend_local::append(piece); }

const checker::WrittenLine& checker_line() { return frontend_local::last_written; }

void append_jury_number(std::int64_t value) {
  char digits[20];
  append_jury(checker::decimal(value, digits));
}

void append_jury_count(std::int64_t count, std::string_view one, std::string_view more) {
  append_jury_number(count);
  append_jury(" ");
  append_jury(count == 1 ? one : more);
}

// The input's first token, by the reader's rules: past the separators
// and their line ends, up to the next separator. A token that runs to the
// end of a full head may go on past it: unknown.
bool read_input_start(InputStart& start) {
  using namespace frontend_local;
  std::int32_t at = 0;
  std::uint32_t line = 1;
  for (bool after_cr = false; at < input_head_size && checker::is_separator(input_head[at]); ++at) {
    const std::uint8_t b = input_head[at];
    if (b == '\r' || (b == '\n' && !after_cr)) ++line;
    after_cr = b == '\r';
  }
  std::int32_t end = at;
  while (end < input_head_size && !checker::is_separator(input_head[end])) ++end;
  if (end == input_head_size && input_head_size == static_cast<std::int32_t>(sizeof input_head)) return false;
  std::int32_t N = 0;
  if (!checker::parse_int(input_head + at, end - at, &N)) return false;
  start = InputStart{N, line};
  return true;
}

std::uint32_t answer_count_line() { return frontend_local::answer_line_ends + 1; }

bool write_out(platform::Handle handle, std::string_view text) {
  while (!text.empty()) {
    const std::int32_t size = text.size() > 65536 ? 65536 : static_cast<std::int32_t>(text.size());
    if (!platform::write(handle, text.data(), size)) return false;
    text.remove_prefix(size);
  }
  return true;
}

std::int32_t none_removed(const char*) { return 0; }

void Output::start(platform::Handle handle) {
  handle_ = handle;
  written_ = true;
  size_ = 0;
}

void Output::flush() {
  if (written_ && size_ != 0) written_ = write_out(handle_, {buffer_, size_});
  size_ = 0;
}

void Output::put(std::string_view piece) {
  while (!piece.empty()) {
    if (size_ == sizeof buffer_) flush();
    const std::size_t room = sizeof buffer_ - size_;
    const std::size_t taken = piece.size() < room ? piece.size() : room;
    std::memcpy(buffer_ + size_, piece.data(), taken);
    size_ += taken;
    piece.remove_prefix(taken);
  }
}

void Output::put_number(std::uint32_t value) {
  char digits[20];
  put(checker::decimal(value, digits));
}

bool Output::finish() {
  flush();
  return written_;
}

}  // namespace judge

// Each step reaches the front-end's own state and names by a using-directive
// of its own: one at namespace scope would reach every file after this one
// in a one-file source.
namespace run_seam {

void take_arguments(int argc, char** argv) {
  using namespace judge;
  using namespace judge::frontend_local;
  kConvention.start();
  // The checker's arguments are replaced below; entry 0 stays the
  // program's path, asked for only by a usage line. No convention reads
  // judge_argv[0]: the name as typed.
  checker::set_arguments(argc, argv);
  judge_argv[0] = argc > 0 ? argv[0] : nullptr;
  const platform::JudgeArguments given = platform::judge_arguments(argc, argv);
  // No convention reads past its sixth argument; the count is whole.
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= given.count;) {
    const std::int32_t removed = kConvention.removed(given.entries[i]);
    if (removed > given.count - i + 1) fail_invocation();
    if (removed != 0) {
      i += removed;
      continue;
    }
    ++count;
    if (count <= kJudgeShown) judge_argv[count] = given.entries[i];
    ++i;
  }
  if (!kConvention.fits(count, judge_argv)) fail_invocation();
  files = kConvention.files(judge_argv);
  // Each file in the place the checker's layout gives it.
  const auto place = [](std::int32_t at, const char* name) {
    if (at != 0) checker_argv[at] = const_cast<char*>(name);
  };
  checker_argv[0] = judge_argv[0];
  place(kChecker.input, files.input);
  place(kChecker.answer, files.answer);
  place(kChecker.sample, files.sample);
  checker_argv[kChecker.arguments + 1] = nullptr;
  checker::replace_arguments(kChecker.arguments, checker_argv);
}

platform::OpenResult open(const char* name, checker::FileRole role) {
  using namespace judge;
  using namespace judge::frontend_local;
  now_reading(role);
  const platform::OpenResult opened = platform::open_shared(name);
  if (role == FileRole::answer && opened.error != 0) answer_not_opened = opened.error;
  return opened;
}

platform::ReadResult read(checker::FileRole role, platform::Handle handle, std::uint8_t* buffer, std::int32_t size) {
  using namespace judge;
  using namespace judge::frontend_local;
  // Standard input is read without an opening.
  now_reading(role);
  const platform::ReadResult got = platform::read(handle, buffer, size);
  if (got.error != 0 && read_failure == 0) read_failure = got.error;
  if (role == FileRole::input) {
    for (std::int32_t i = 0; i < got.count && input_head_size < static_cast<std::int32_t>(sizeof input_head); ++i) {
      input_head[input_head_size++] = buffer[i];
    }
  }
  if (role == FileRole::answer) {
    for (std::int32_t i = 0; i < got.count && !answer_has_token; ++i) {
      const std::uint8_t b = buffer[i];
      if (!checker::is_separator(b)) {
        answer_has_token = true;
      } else {
        if (b == '\r' || (b == '\n' && !answer_after_cr)) ++answer_line_ends;
        answer_after_cr = b == '\r';
      }
    }
  }
  return got;
}

void pair_read(std::int32_t a, std::int32_t b, std::uint32_t line) { judge::keep_pair(a, b, line); }

void line_written(const checker::WrittenLine& line) { judge::frontend_local::last_written = line; }

bool write(platform::Handle, const char* bytes, std::int32_t size) {
  using namespace judge;
  using namespace judge::frontend_local;
  const std::size_t room = sizeof captured - captured_size;
  const std::size_t taken = static_cast<std::size_t>(size) < room ? static_cast<std::size_t>(size) : room;
  std::memcpy(captured + captured_size, bytes, taken);
  captured_size += taken;
  return true;
}

void end(std::uint32_t code) {
  using namespace judge;
  using namespace judge::frontend_local;
  Ending ending;
  ending.code = code;
  if (code == 0 || code == 1) {
    append_lines_as_utf8();
    ending.verdict = code == 0 ? Verdict::accepted : Verdict::rejected;
    ending.deciding = last_line();
    ending.contestant = bilingual(ending.deciding);
    // The proof, computed only now, from the tables the checker left.
    if (code == 1) append_proof(last_written);
  } else {
    // The contestant's doing: an unreadable number in the answer, and an
    // output file that cannot be opened (the contestant wrote none, or not
    // one that can be read). One that opens but cannot be read, and a
    // standard input that cannot be, are the judge's.
    const bool in_answer = reading_any && reading == FileRole::answer;
    const bool not_opened = in_answer && answer_not_opened != 0 && code == answer_not_opened;
    const bool unreadable = code == run_time_code::kBadNumber && in_answer && read_failure == 0;
    const bool malformed = not_opened || unreadable;
    ending.verdict = malformed ? Verdict::malformed : Verdict::judge_error;
    if (malformed) {
      const OwnLine& line = not_opened ? kAnswerNotOpened : answer_has_token ? kAnswerUnreadable : kAnswerEmpty;
      append(line.estonian);
      ending.contestant = bilingual(line);
    } else {
      append_judge_error(code);
    }
    // The explanation opens the jury's text; what was missing, for a file
    // that cannot be opened, and the checker's report, raw addresses and
    // all, follow it.
    ending.deciding = text.all();
    if (!malformed) ending.contestant = ending.deciding;
    append("\n");
    if (not_opened) {
      append("the contestant's output ");
      append_answer_name();
      append(" cannot be opened, ");
      append_code_reason(code);
      append("\n");
    }
    append_lines_as_utf8();
  }
  ending.jury_lines = text.all();
  platform::exit_process(kConvention.end(judge_argv, ending));
}

}  // namespace run_seam
