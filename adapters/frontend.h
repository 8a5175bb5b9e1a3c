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
  // The jury's lines: everything the jury is to see, in UTF-8 with LF
  // line ends, each line ended. The checker's lines, the run-time error
  // report included, and the proof of a rejection (append_jury); for a
  // malformed answer or a judge error, the front-end's own lines come
  // first. Every ending hands all of them to the jury, each its system's
  // way; whatever else the jury should read is added to them, never
  // written by an ending on its own.
  std::string_view jury_lines;
  // The one line that tells the verdict, without its line end: the
  // rejecting line, "Korras", or the front-end's own line.
  std::string_view deciding;
  // What the contestant is shown: the deciding line with its English in
  // brackets after it; for a judge error, the deciding line (English).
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
// The jury's text grows by a piece, or a number in decimal.
void append_jury(std::string_view piece);
void append_jury_number(std::int64_t value);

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
