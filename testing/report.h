// Reading a run-time error report as the checkers write it, for every test
// and the fuzz harness:
//
//   Runtime error <code> at 0x<address>
//     0x<address>               the error's address again
//     0x<return address>        the call chain, innermost first
//     ...
//   <empty line>
//
// each line ending with CR LF, each address 8 upper-case hexadecimal digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct Report {
  int code = 0;
  std::string address;             // the error's
  std::vector<std::string> chain;  // the call chain's addresses
  bool whole = false;              // false: cut short after a whole line
};

// The report that the text is, from its first byte to its end. A text cut
// after any whole line of a report (a write that failed) gives a report
// that is not whole; a text that is not such a report, or not even its
// first line, gives none.
std::optional<Report> parse_report(std::string_view text);

}  // namespace testing_support
