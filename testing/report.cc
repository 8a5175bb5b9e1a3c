// Reading a run-time error report (report.h).
#include "testing/report.h"

namespace testing_support {
namespace report_local {

bool is_hex8(std::string_view text) {
  return text.size() == 8 && text.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

// "  0x" and 8 digits: the digits, or nothing.
std::optional<std::string> address_line(std::string_view line) {
  // A line shorter than four characters fails the prefix comparison, so the second substr, which
  // would throw past the end, is not reached.
  if (line.substr(0, 4) != "  0x" || !is_hex8(line.substr(4))) return std::nullopt;
  return std::string(line.substr(4));
}

}  // namespace report_local

std::optional<Report> parse_report(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // After the loop start is just past the last CR LF, so bytes left over mean a line cut in the
  // middle, and the text is refused.
  if (start != text.size() || lines.empty()) return std::nullopt;

  Report report;
  constexpr std::string_view kHead = "Runtime error ";
  std::string_view head = lines[0];
  if (head.substr(0, kHead.size()) != kHead) return std::nullopt;
  head.remove_prefix(kHead.size());
  const std::size_t digits = head.find_first_not_of("0123456789");
  // At most five digits keeps std::stoi within int; npos means that nothing follows the code.
  if (digits == 0 || digits == std::string_view::npos || digits > 5) return std::nullopt;
  report.code = std::stoi(std::string(head.substr(0, digits)));
  head.remove_prefix(digits);
  if (head.substr(0, 6) != " at 0x" || !report_local::is_hex8(head.substr(6))) return std::nullopt;
  report.address = std::string(head.substr(6));

  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) {
      // The empty line must be the last one and come after the repeated address: head, address,
      // empty line is whole with an empty chain, while head, empty line is refused.
      if (i + 1 != lines.size() || i < 2) return std::nullopt;
      report.whole = true;
      break;
    }
    const std::optional<std::string> address = report_local::address_line(lines[i]);
    if (!address) return std::nullopt;
    if (i == 1) {
      if (*address != report.address) return std::nullopt;
    } else {
      report.chain.push_back(*address);
    }
  }
  // If the lines run out before an empty one, whole is still false; the first line alone gives
  // such a report.
  return report;
}

}  // namespace testing_support
