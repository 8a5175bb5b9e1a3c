// A judge front-end: one checker, built from the checker's own sources,
// whose ending speaks one judging system's convention.
//
// The front-end is the checker's run seam (support/run_seam.h): the
// checker's arguments, files, lines and ending pass through it. So the
// checker runs once, unchanged, while the front-end keeps its lines and
// knows which file it was reading when an error struck.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/checker_steps.h"
#include "support/file_layout.h"
#include "support/platform/files.h"
#include "support/translations.h"

namespace judge {

// The checker inside, by its file layout, one unit per checker
// (checker_*.cc).
extern const checker::FileLayout& kChecker;

// The files the checker is to read. An empty answer name reads standard
// input.
struct Files {
  const char* input;
  const char* sample;
  const char* answer;
};

// How a check came out, by whose doing.
enum class Verdict : std::uint8_t {
  accepted,
  rejected,
  // A presentation error: the contestant's answer holds no readable number
  // where one is due, or the contestant's output file cannot be opened.
  malformed,
  judge_error,  // the jury's files, the judge or the checker
};

struct Ending {
  Verdict verdict;
  // The checker's own exit code: 0, 1, or its run-time error's code.
  std::uint32_t code;
  // The jury's lines: everything the jury is to see, in UTF-8 with LF
  // line ends, each line ended. The checker's lines, the run-time error
  // report included, and the proof of a rejection (append_jury); for a
  // malformed answer or a judge error, the front-end's own lines come
  // first. Every ending with a channel that only the jury reads hands
  // all of them to the jury there, each its system's way (ejudge has none
  // and writes none of them); whatever else the jury should read is added
  // to them, never written by an ending on its own.
  std::string_view jury_lines;
  // The one line that tells the verdict, without its line end: the
  // rejecting line, "Korras", or the front-end's own line.
  std::string_view deciding;
  // What the contestant is shown: the deciding line with its English in
  // brackets after it (for a line whose English would mislead, the proof
  // unit's words in both languages: restated); for a judge error, the
  // deciding line (English).
  std::string_view contestant;
};

// What one convention gives, one unit per convention (ending_*.cc).
struct Convention {
  // How many of the judge's arguments, from this one on, the convention
  // removes wherever they stand before it reads the rest (testlib's
  // "--testset NAME"); 0 for one it keeps. A removal that runs past the
  // last argument is a wrong invocation.
  std::int32_t (*removed)(const char* argument);
  // Whether the judge's count arguments that are kept are a call of this
  // convention. argv[1]..argv[count] are they, argv[count + 1] null, as
  // far as the sixth: no convention looks further.
  bool (*fits)(int count, char** argv);
  const char* usage;  // the arguments, for the usage line
  std::uint32_t judge_error_code;
  // Called first, before anything is read.
  void (*start)();
  // Which of the judge's arguments (argv[1]..) the checker reads.
  Files (*files)(char** argv);
  // Says the verdict the convention's way and gives the exit code.
  std::uint32_t (*end)(char** argv, const Ending& ending);
};
extern const Convention kConvention;

// For the proof units (proof_*.cc, one per checker): the proof of a
// rejection, in English lines for the jury, each ended with an LF, which
// the jury's text holds after the checker's lines. rejection is the
// rejecting line as the checker wrote it.
void append_proof(const checker::WrittenLine& rejection);
// Each acquaintance pair of the input as the checker reads it, with its
// line, before the checker checks it: what the proof needs of it beyond
// the checker's tables.
void keep_pair(std::int32_t a, std::int32_t b, std::uint32_t line);
// The acquaintance pairs the proof names, each with its input line, as the
// proof found them, for the explain tools' pictures (so they need not read
// the proof's words): groupcheck's chain between two members, from the
// first member on; partitioncheck's rejected pair. None where the proof
// names none.
struct ProofPairs {
  std::int32_t count;
  checker::Pair pairs[checker::kTaskLimit];
};
const ProofPairs& proof_pairs();
// The checker's last message line, by its entry in the table (null
// before the first), for the explain tools' pictures.
const checker::WrittenLine& checker_line();
// For the proof units: the words the contestant sees after the rejecting
// line in place of its English, where that English would mislead; null
// for every other rejection.
const checker::english::Restatement* restated(const checker::WrittenLine& rejection);
// The jury's text grows by a piece, or a number in decimal.
void append_jury(std::string_view piece);
void append_jury_number(std::int64_t value);
// A count and its noun: "1 group", "2 groups".
void append_jury_count(std::int64_t count, std::string_view one, std::string_view more);

// For the proof units: where things stand in the jury's input and the
// contestant's answer.
struct InputStart {
  std::int32_t N;
  std::uint32_t line_of_N;
};
// The input's N and its line, from the first bytes the checker read of
// it, by the checkers' own number syntax; false where they do not hold it.
bool read_input_start(InputStart& start);
// The answer's line on which its first number (K) stands, from 1.
std::uint32_t answer_count_line();

// For the convention units: writing to a handle past the checker's
// capture, whole, true when all of it went out.
bool write_out(platform::Handle handle, std::string_view text);

// For the convention units: none of the judge's arguments is removed.
std::int32_t none_removed(const char* argument);

// For the convention units: what goes to one handle, gathered in a buffer
// and written in a few writes.
class Output {
 public:
  void start(platform::Handle handle);
  void put(std::string_view piece);
  void put_number(std::uint32_t value);
  // Writes what is left; true when every write went out whole.
  bool finish();

 private:
  void flush();
  platform::Handle handle_ = platform::kInvalidHandle;
  bool written_ = false;
  std::size_t size_ = 0;
  char buffer_[4096];
};

}  // namespace judge
