// libFuzzer target that runs a checker's whole main routine in-process on
// in-memory files, through the scripted platform. Built once for each
// program (CHECKER_FUZZ_GROUPCHECK or CHECKER_FUZZ_PARTITIONCHECK), linked
// with that program's main routine.
//
// The program runs on the plain run seam over the scripted platform,
// whose exit hook jumps back here instead of ending the process. Before
// each run every static of the program and its support is put back to
// what a fresh process has (support/fresh_state.h). Every run must end
// with 0, 1 or a run-time error with its report, with well-formed message
// lines, and the same way whatever the block sizes of the reads.
//
// Input: [block seed] [options] input 0x1E answer 0x1E sample
//   options: bits 0-2  w: when not 0, writes fail after w - 1 lines
//            bit 3     the answer comes from standard input (empty name)
//            bit 4     a read error ends the answer's data
//            bit 5     one argument too few
//            bit 6     the sample file does not exist
//            bit 7     a read error ends the input's data
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_blocks.h"
#include "support/arguments.h"
#include "support/fresh_state.h"
#include "support/messages.h"
#include "support/platform/fake.h"
#include "support/run_seam.h"
#include "support/termination.h"
#include "testing/report.h"

#if defined(CHECKER_FUZZ_GROUPCHECK)
#include "groupcheck/layout.h"
#include "groupcheck/tables.h"
constexpr const checker::FileLayout& kLayout = checker::kGroupcheckLayout;
void checker::reset_program_state() { groupcheck_state = GroupState{}; }
#elif defined(CHECKER_FUZZ_PARTITIONCHECK)
#include "partitioncheck/layout.h"
#include "partitioncheck/tables.h"
constexpr const checker::FileLayout& kLayout = checker::kPartitioncheckLayout;
void checker::reset_program_state() { partitioncheck_state = PartitionState{}; }
#else
#error "choose the program"
#endif
constexpr bool kPartition = kLayout.has_sample();

namespace checker_fuzz_local {

constexpr std::uint16_t kReadError = 162;

struct Case {
  std::uint8_t seed;
  std::uint8_t options;
  std::string files[3];  // input, answer, sample
};

struct Outcome {
  std::uint32_t code;
  std::vector<std::string> writes;
  int write_calls;
  bool operator==(const Outcome& other) const {
    return code == other.code && writes == other.writes && write_calls == other.write_calls;
  }
};

// argv[0]; the scripted platform gives it back as the program's path, so
// it stands in the usage line. No digits, so that shape() leaves it alone.
char program_name[] = "checker";

std::jmp_buf back;
std::uint32_t code_at_exit;

// The scripted platform's exit: back into run(), not out of the process.
[[noreturn]] void exit_into_harness(std::uint32_t code) {
  code_at_exit = code;
  std::longjmp(back, 1);
}


// Stands where the start-up's main does: its frame ends the call chain.
[[gnu::noinline]] void run_main() {
  checker::set_outermost_frame(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  checker::checker_main();
  checker::finish();
}

Outcome run(const Case& c, const std::vector<std::int32_t>& blocks) {
  namespace fake = platform::fake;
  fake::reset();
  fake::set_exit_hook(exit_into_harness);
  const bool answer_from_stdin = c.options & 8;
  fake::add_file("input", c.files[0], blocks, c.options & 128 ? kReadError : 0);
  const std::uint16_t answer_error = c.options & 16 ? kReadError : 0;
  if (answer_from_stdin) {
    fake::set_standard_input(c.files[1]);
  } else {
    fake::add_file("answer", c.files[1], blocks, answer_error);
  }
  if (!(c.options & 64)) fake::add_file("sample", c.files[2], blocks);
  if (const int w = c.options & 7; w != 0) fake::fail_writes_after(w - 1);

  static char input[] = "input";
  static char answer[] = "answer";
  static char none[] = "";
  static char sample[] = "sample";
  char* const answer_name = answer_from_stdin ? none : answer;
  // Each file in the place the program's layout gives it.
  char* argv[2 + 3] = {program_name};
  argv[kLayout.input] = input;
  argv[kLayout.answer] = answer_name;
  if (kLayout.has_sample()) argv[kLayout.sample] = sample;
  int argc = kLayout.arguments + 1;
  if (c.options & 32) --argc;
  argv[argc] = nullptr;
  checker::reset_support_state();
  checker::reset_program_state();
  run_seam::take_arguments(argc, argv);

  code_at_exit = 0xFFFFFFFF;
  if (setjmp(back) == 0) {
    run_main();
    std::fprintf(stderr, "the exit sequence returned\n");
    std::abort();
  }
  return {code_at_exit, fake::writes(), fake::write_calls()};
}

[[noreturn]] void fail(const char* what, const Outcome& o) {
  std::fprintf(stderr, "%s: exit code %u, %d writes asked\n", what, o.code, o.write_calls);
  for (const std::string& w : o.writes) std::fprintf(stderr, "  [%s]\n", w.c_str());
  std::abort();
}

// A line with each number in it replaced by '#'.
std::string shape(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    const bool minus = line[i] == '-' && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9';
    if (minus || (line[i] >= '0' && line[i] <= '9')) {
      i += minus;
      while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
      out += '#';
    } else {
      out += line[i++];
    }
  }
  return out;
}

using checker::message::MessageRole;

// The shape of a message line: the pieces of its entry, with a '#' in
// each place.
std::string shape_of(const checker::message::MessageEntry& entry) {
  std::string out(entry.pieces[0].written);
  for (std::size_t i = 1; i < entry.piece_count; ++i) out += '#' + std::string(entry.pieces[i].written);
  return out;
}

// The role of a line, as the message table declares it; false for a line
// that is none of the table's. The usage line names the program where the
// others have numbers.
bool role_of(std::string_view line, MessageRole* role) {
  const std::string s = shape(line);
  for (const checker::message::MessageEntry& entry : checker::message::kAll) {
    const bool found =
        entry.role == MessageRole::usage
            ? std::string(line) == std::string(entry.pieces[0].written) + program_name + std::string(entry.pieces[1].written)
            : s == shape_of(entry);
    if (found) {
      *role = entry.role;
      return true;
    }
  }
  return false;
}

void check(const Outcome& o) {
  if (o.code == 0xFFFFFFFF) fail("no exit", o);
  const bool write_failed = o.write_calls != static_cast<int>(o.writes.size());
  std::vector<std::string_view> lines;
  for (const std::string& w : o.writes) {
    if (w.size() < 2 || w.compare(w.size() - 2, 2, "\r\n") != 0 || w.find("\r\n") != w.size() - 2) fail("a write that is not one line", o);
    lines.push_back(std::string_view(w).substr(0, w.size() - 2));
  }
  std::size_t report = 0;
  while (report < lines.size() && lines[report].substr(0, 14) != "Runtime error ") ++report;

  // The messages, in an order the program can write them.
  int warnings = 0;
  bool progressed = false;
  MessageRole last = MessageRole::warning;
  for (std::size_t i = 0; i < report; ++i) {
    MessageRole role;
    if (!role_of(lines[i], &role)) fail("an unknown message", o);
    if (i > 0 && last != MessageRole::warning && last != MessageRole::progress) fail("a message after the verdict", o);
    if (role == MessageRole::warning) {
      if (progressed || ++warnings > 3) fail("a misplaced warning", o);
    }
    if (role == MessageRole::usage && i != 0) fail("usage after another line", o);
    if (role == MessageRole::progress) progressed = true;
    if ((role == MessageRole::count_rejection || role == MessageRole::accepted) && last != MessageRole::progress) {
      fail("a verdict on the count before the pair check", o);
    }
    last = role;
  }

  switch (o.code) {
    case 0:
      if (report != lines.size() || write_failed || report == 0 || last != MessageRole::accepted) {
        fail("exit 0 without the accepting line", o);
      }
      return;
    case 1:
      if (report != lines.size() || write_failed || report == 0 ||
          (last != MessageRole::usage && last != MessageRole::rejection && last != MessageRole::count_rejection)) {
        fail("exit 1 without a rejection", o);
      }
      return;
    case 2:  // the sample file, opened only after the pair check
      if (!kPartition || !progressed) fail("exit 2 before the sample was due", o);
      break;
    case 101:  // a message line could not be written
      if (!write_failed) fail("exit 101 with every write taken", o);
      break;
    case 106:
    case 201:
    case kReadError:
      break;
    default:
      fail("an unexpected exit code", o);
  }
  if (report < lines.size() || !write_failed) {
    // The report: whole, with at least one call-chain line; only a failed
    // write may cut it short.
    std::string text;
    for (std::size_t i = report; i < o.writes.size(); ++i) text += o.writes[i];
    const std::optional<testing_support::Report> parsed = testing_support::parse_report(text);
    if (!parsed || parsed->code != static_cast<int>(o.code)) fail("a bad report", o);
    if (!write_failed && (!parsed->whole || parsed->chain.empty())) fail("an incomplete report", o);
  }
}

int test_one_input(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Case c{data[0], data[1], {}};
  std::size_t file = 0;
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0x1E && file < 2) {
      ++file;
    } else {
      c.files[file] += static_cast<char>(data[i]);
    }
  }
  const Outcome broken = run(c, blocks_from(c.seed));
  check(broken);
  const Outcome whole = run(c, {});
  if (!(broken == whole)) {
    check(whole);
    fail("block sizes changed the outcome", whole);
  }
  return 0;
}

}  // namespace checker_fuzz_local

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return checker_fuzz_local::test_one_input(data, size);
}
