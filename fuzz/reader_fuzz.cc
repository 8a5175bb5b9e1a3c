// libFuzzer target over the TextReader alone, on the scripted platform.
//
// The input chooses the file's bytes, the sizes of the blocks that reads
// deliver, whether the data ends in a read error, and the operations: in
// the orders the checkers use, or in an order of its own. Every operation
// is checked against a model of the syntax on the whole file, and the run is
// repeated with whole 256-byte blocks: what the reader gives must not
// depend on where the blocks break.
//
// In the input's order, read_pair_line is checked against the steps it
// stands for on the same bytes; in the answer's, read_short_on_line
// against seek_eol and read_int.
//
// Input: [block seed] [mode] [script length L] [L script bytes] [file].
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_blocks.h"
#include "support/platform/fake.h"
#include "support/termination.h"
#include "support/text_reader.h"

namespace checker {

struct TextReaderProbe {
  static std::int32_t position(const TextReader& r) { return r.position_; }
  static std::int32_t end(const TextReader& r) { return r.end_; }
  static bool reading(const TextReader& r) { return r.state_ == TextReader::State::reading; }
};

}  // namespace checker

namespace reader_fuzz_local {

using checker::io_status;
using checker::TextReader;
using Probe = checker::TextReaderProbe;

constexpr std::uint16_t kReadError = 162;
constexpr std::size_t kMaxToken = 255;

enum Op : std::uint8_t { kReadInt, kSeekEol, kAtEof, kSkipLine, kEndRead, kClearStatus, kClose, kReopen };

struct Step {
  std::uint8_t op;
  std::int32_t result;
  std::uint16_t status;
  std::size_t offset;
  bool operator==(const Step& other) const {
    return op == other.op && result == other.result && status == other.status && offset == other.offset;
  }
};

[[noreturn]] void fail(const char* what, const Step& step) {
  std::fprintf(stderr, "reader invariant broken: %s (op %d, result %d, status %d, offset %zu)\n", what,
               step.op, step.result, step.status, step.offset);
  std::abort();
}

bool is_separator(std::uint8_t b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; }

class Run {
 public:
  Run(const std::string& content, std::vector<std::int32_t> blocks, bool read_error)
      : content_(content) {
    platform::fake::reset();
    platform::fake::add_file("f", content, std::move(blocks), read_error ? kReadError : 0);
    io_status = 0;
    reader_.open("f", checker::FileRole::input);
    if (io_status != 0) fail("open failed", {});
  }

  // Where the reader stands in the file: bytes handed out less those
  // still waiting in the buffer.
  std::size_t offset() const {
    return platform::fake::delivered("f") -
           static_cast<std::size_t>(Probe::end(reader_) - Probe::position(reader_));
  }

  std::int32_t step(std::uint8_t op) {
    const std::uint16_t status_before = io_status;
    const bool reading_before = Probe::reading(reader_);
    const std::size_t before = offset();
    const int reads_before = platform::fake::read_calls();
    std::int32_t result = 0;
    switch (op) {
      case kReadInt: result = reader_.read_int(); break;
      case kSeekEol: result = reader_.seek_eol(); break;
      case kAtEof: result = reader_.at_eof(); break;
      case kSkipLine: reader_.skip_line(); break;
      case kEndRead: reader_.end_read(); break;
      case kClearStatus: io_status = 0; break;  // what check_io does
      case kClose: reader_.close(); break;
      case kReopen:
        reader_.close();
        io_status = 0;
        reader_.open("f", checker::FileRole::input);
        break;
    }
    // A closed reader stands nowhere; what was read ahead differs by block.
    const Step s{op, result, io_status, Probe::reading(reader_) ? offset() : SIZE_MAX};
    trace_.push_back(s);

    const std::int32_t position = Probe::position(reader_);
    const std::int32_t end = Probe::end(reader_);
    if (position < 0 || position > end || end > 256) fail("0 <= position <= end <= 256", s);
    if (op == kClearStatus || op == kReopen) return result;
    if (status_before != 0) {
      if (io_status != status_before) fail("a set status changed", s);
      if (platform::fake::read_calls() != reads_before) fail("read while the status is set", s);
      if (reading_before && s.offset != before) fail("consumed while the status is set", s);
      if (op != kClose && result != (op == kSeekEol || op == kAtEof)) fail("not the fixed result", s);
      return result;
    }
    if (!reading_before) {
      if (op != kEndRead && io_status != 103) fail("no 103 on a closed reader", s);
      return result;
    }
    if (op == kClose) return result;
    check_against_file(op, before, s);
    return result;
  }

  // One line of the input's pairs: by read_pair_line, or by the steps it
  // stands for, each checked on the file as above; the two must agree.
  void pair(bool by_steps) {
    Pair p{};
    if (by_steps) {
      p.a = step(kReadInt);
      p.line = reader_.line();
      p.b = step(kReadInt);
      step(kSkipLine);
    } else {
      const checker::Pair read = reader_.read_pair_line();
      p.a = read.a;
      p.b = read.b;
      p.line = read.line;
      const std::int32_t position = Probe::position(reader_);
      const std::int32_t end = Probe::end(reader_);
      if (position < 0 || position > end || end > 256) fail("0 <= position <= end <= 256 after a pair", {});
    }
    p.status = io_status;
    p.line_after = reader_.line();
    p.offset = Probe::reading(reader_) ? offset() : SIZE_MAX;
    p.reads = platform::fake::read_calls();
    pairs_.push_back(p);
  }

  // The answer's next number: true at the line's end. By the short way
  // when it takes the number, else by the steps, each checked as above;
  // what it gives is kept as a pair with the seek's result in b.
  bool on_line(bool short_way) {
    Pair p{};
    std::int32_t value = 0;
    if (short_way && reader_.read_short_on_line(&value)) {
      p.a = value;
    } else {
      p.b = step(kSeekEol);
      if (p.b == 0) {
        p.a = step(kReadInt);
        step(kEndRead);
      }
    }
    p.line = reader_.line();
    p.status = io_status;
    p.line_after = 0;
    p.offset = Probe::reading(reader_) ? offset() : SIZE_MAX;
    p.reads = platform::fake::read_calls();
    pairs_.push_back(p);
    return p.b != 0;
  }

  struct Pair {
    std::int32_t a;
    std::int32_t b;
    std::uint32_t line;
    std::uint16_t status;
    std::uint32_t line_after;
    std::size_t offset;
    int reads;
    bool operator==(const Pair& o) const {
      return a == o.a && b == o.b && line == o.line && status == o.status && line_after == o.line_after &&
             offset == o.offset && reads == o.reads;
    }
  };
  const std::vector<Pair>& pairs() const { return pairs_; }

  const std::vector<Step>& trace() const { return trace_; }
  TextReader& reader() { return reader_; }

 private:
  // The byte at i, or -1 at the end of the data.
  int at(std::size_t i) const { return i < content_.size() ? static_cast<std::uint8_t>(content_[i]) : -1; }

  // What the operation consumed and gave, judged on the whole file.
  void check_against_file(std::uint8_t op, std::size_t from, const Step& s) const {
    const std::size_t to = s.offset;
    if (to < from || to > content_.size()) fail("offset went back or past the end", s);
    // A read error can only be met at the end of the data.
    const bool at_end = to == content_.size();
    if (s.status != 0 && s.status != 106 && !(s.status == kReadError && at_end)) fail("unexpected status", s);
    const int next = at(to);
    switch (op) {
      case kReadInt: {
        std::size_t i = from;
        while (i < to && is_separator(content_[i])) ++i;
        const std::size_t token = i;
        for (; i < to; ++i) {
          if (is_separator(content_[i])) fail("separator inside a token", s);
        }
        const std::size_t length = to - token;
        if (length > kMaxToken) fail("token longer than 255 bytes", s);
        if (length < kMaxToken && next >= 0 && !is_separator(next)) fail("token cut short", s);
        if (length == 0 && next >= 0) fail("skipping stopped at a separator", s);
        std::int32_t value;
        const bool ok = checker::parse_int(reinterpret_cast<const std::uint8_t*>(content_.data() + token),
                                           static_cast<std::int32_t>(length), &value);
        if (ok ? s.result != value || s.status == 106 : s.result != 0 || s.status != 106) {
          fail("token and value differ", s);
        }
        break;
      }
      case kSeekEol: {
        for (std::size_t i = from; i < to; ++i) {
          if (content_[i] != ' ' && content_[i] != '\t') fail("seek_eol consumed more than blanks", s);
        }
        if (next == ' ' || next == '\t') fail("seek_eol stopped at a blank", s);
        const bool eol = next < 0 || next == '\n' || next == '\r' || next == 26;
        if (s.result != eol) fail("seek_eol result", s);
        break;
      }
      case kAtEof:
        if (to != from) fail("at_eof consumed", s);
        if (s.result != (next < 0 || next == 26)) fail("at_eof result", s);
        break;
      case kSkipLine: {
        if (to == from) {
          if (from != content_.size()) fail("skip_line consumed nothing", s);
          break;
        }
        for (std::size_t i = from; i + 1 < to; ++i) {
          const bool cr_lf = i + 2 == to && content_[i] == '\r' && content_[i + 1] == '\n';
          if ((content_[i] == '\n' || content_[i] == '\r') && !cr_lf) fail("skip_line passed a line end", s);
        }
        const char last = content_[to - 1];
        if (last == '\r' && next == '\n') fail("skip_line left the LF of CR LF", s);
        if (last != '\n' && last != '\r' && next >= 0) fail("skip_line stopped inside a line", s);
        break;
      }
      default:
        if (to != from) fail("end_read consumed", s);
    }
  }

  const std::string& content_;
  TextReader reader_;
  std::vector<Step> trace_;
  std::vector<Pair> pairs_;
};

bool ok() { return io_status == 0; }

// The input file as both checkers read it; the count is capped, the data
// ends the loop long before.
// The pairs by read_pair_line or by its steps; once more after the status
// is set or the file closed, where it must do nothing.
void input_order(Run& r, bool by_steps) {
  r.step(kReadInt);
  const std::int32_t M = r.step(kReadInt);
  r.step(kSkipLine);
  for (std::int32_t i = 1; ok() && i <= M && i <= 300; ++i) r.pair(by_steps);
  if (ok()) r.step(kClose);
  r.pair(by_steps);
}

// Each member by read_short_on_line first, or by seek_eol and read_int
// alone.
void answer_order(Run& r, bool short_way) {
  const std::int32_t K = r.step(kReadInt);
  r.step(kEndRead);
  if (!ok()) return;
  r.step(kSeekEol);
  r.step(kSkipLine);
  for (std::int32_t i = 1; ok() && i <= K && i <= 300; ++i) {
    if (r.on_line(short_way)) return;
  }
  if (!ok()) return;
  r.step(kSeekEol);
  r.step(kSkipLine);
  if (!ok()) return;
  r.step(kAtEof);
  if (ok()) r.step(kClose);
}

void sample_order(Run& r) {
  r.step(kReadInt);
  r.step(kSkipLine);
  if (ok()) r.step(kClose);
}

struct Case {
  std::uint8_t mode;
  bool read_error;
  std::string script;
  std::string content;
};

std::vector<Step> play(const Case& c, std::vector<std::int32_t> blocks) {
  Run r(c.content, blocks, c.read_error);
  switch (c.mode) {
    case 1: {
      input_order(r, true);
      // The same bytes by read_pair_line: the same pairs, statuses, lines,
      // places and reads.
      Run by_routine(c.content, std::move(blocks), c.read_error);
      input_order(by_routine, false);
      if (by_routine.pairs() != r.pairs()) {
        std::size_t i = 0;
        while (i < r.pairs().size() && i < by_routine.pairs().size() && by_routine.pairs()[i] == r.pairs()[i]) ++i;
        std::fprintf(stderr, "read_pair_line differs from its steps at pair %zu\n", i);
        std::abort();
      }
      by_routine.reader().close();
      break;
    }
    case 2: {
      answer_order(r, false);
      Run by_short_way(c.content, std::move(blocks), c.read_error);
      answer_order(by_short_way, true);
      if (by_short_way.pairs() != r.pairs()) {
        std::fprintf(stderr, "read_short_on_line differs from seek_eol and read_int\n");
        std::abort();
      }
      by_short_way.reader().close();
      break;
    }
    case 3: sample_order(r); break;
    default:
      for (const char op : c.script) r.step(static_cast<std::uint8_t>(op) % 8);
  }
  std::vector<Step> trace = r.trace();
  r.reader().close();
  io_status = 0;
  return trace;
}


int test_one_input(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  Case c;
  const std::uint8_t seed = data[0];
  c.mode = data[1] & 3;
  c.read_error = data[1] & 4;
  std::size_t script = data[2];
  if (script > size - 3) script = size - 3;
  c.script.assign(reinterpret_cast<const char*>(data + 3), script);
  c.content.assign(reinterpret_cast<const char*>(data + 3 + script), size - 3 - script);

  const std::vector<Step> broken = play(c, blocks_from(seed));
  const std::vector<Step> whole = play(c, {});
  if (broken != whole) {
    std::size_t i = 0;
    while (i < broken.size() && i < whole.size() && broken[i] == whole[i]) ++i;
    std::fprintf(stderr, "block sizes changed the result at step %zu\n", i);
    std::abort();
  }
  return 0;
}

}  // namespace reader_fuzz_local

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return reader_fuzz_local::test_one_input(data, size);
}
