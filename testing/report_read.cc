// report_read < FILE: the run-time error report that FILE holds, read by
// the one reader of reports (report.h), for the scripts that check one:
//
//   code <code>
//   chain <number of call-chain lines>
//   <each call-chain address, innermost first>
//
// FILE's lines may end LF or CR LF. Exit code 1, with the reason, when
// FILE is not one whole report.
#include <cstdio>
#include <optional>
#include <string>

#include "testing/report.h"

int main() {
  std::string text;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, stdin)) != 0;) text.append(block, got);
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  const std::optional<testing_support::Report> report = testing_support::parse_report(lines);
  if (!report || !report->whole) {
    std::printf("not one whole report\n");
    return 1;
  }
  std::printf("code %d\nchain %u\n", report->code, static_cast<unsigned>(report->chain.size()));
  for (const std::string& address : report->chain) std::printf("0x%s\n", address.c_str());
  return 0;
}
