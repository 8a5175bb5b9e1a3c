// What the problem packages' validators check, shared by the input
// validator (input_validator.cc) and partitioncheck's answer validator
// (answer_validator.cc): a test's input and the jury's answer as strictly
// as a jury writes them, byte by byte, each refusal one line on standard
// output naming the line, the column and the token, then exit 43.
//
// The input: N and M on the first line, N from 1 to 100, M from 0 (to 100
// for partitioncheck); then M lines of two different guests from 1 to N;
// each line its numbers and nothing else but blanks and tabs; nothing after
// the M-th pair's line but a last Ctrl-Z. Lines end as the checker's lines
// do (LF, CR LF or CR; the last one may have none). Numbers are plain
// decimal digits without a leading zero (the checker also reads signs, $
// and % bases and zeros in front, which a jury's file never needs), no
// token longer than the 255 bytes the checker's reader takes. groupcheck:
// no guest in more than 100 pairs, its lists' size.
// The jury's answer: K from 1 to N alone on its line, the N guests' groups
// from 1 to K on the next, nothing after; no pair inside one group, and
// every group holding a guest, since K is the count the checker expects.
//
// A file that cannot be opened or read is the validator's own run-time
// error (its code as exit code), never a refusal.
#pragma once

#include <cstdint>

namespace judge {
namespace validation {

inline constexpr std::uint16_t kValid = 42;
inline constexpr std::uint16_t kInvalid = 43;

// Checks the input in the named file (empty: standard input); gives N.
// `label` opens each refusal ("the input, "), or is empty.
std::int32_t input(const char* name, const char* label);

// Checks the jury's answer on standard input against the input checked
// last, whose N is given.
void answer(std::int32_t N);

}  // namespace validation
}  // namespace judge
