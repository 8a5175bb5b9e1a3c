#!/bin/sh
# Reads the ctest JUnit files of every suite of a test run and ends with
# one line for the whole run: "N passed, M failed", then ", K skipped"
# when K > 0. Above it: each suite's counts, each failed test, and each
# skipped test with its reason. A suite named as having given no results
# counts as one failure. Exits 1 when a test failed or none passed.
#
#   test_summary.sh RESULTS_DIR [SUITE WITHOUT RESULTS]...
#
# RESULTS_DIR holds one SUITE.xml per suite.
set -eu
dir=$1
shift
for file in "$dir"/*.xml; do
  [ -e "$file" ] || continue
  printf '%s\n' "$file"
done | awk -v missing="$*" '
function unescape(s) {
  gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
  gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
  return s
}
function attribute(line, key,    m) {
  if (match(line, " " key "=\"[^\"]*\"") == 0) return ""
  m = substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
  return unescape(m)
}
# The reason a skipped test gives: GoogleTest writes it on the line after
# "FILE:LINE: Skipped"; a test script its last line of output; failing
# both, what ctest says.
function close_case() {
  if (name == "") return
  if (outcome == "skipped") {
    if (after_skip != "") reason = after_skip
    else if (last_line != "") reason = last_line
    else reason = message
    skipped_list = skipped_list sprintf("skipped: %s %s (%s)\n", suite, name, reason)
    suite_skipped++
  } else if (outcome == "failed") {
    failed_list = failed_list sprintf("FAILED:  %s %s%s\n", suite, name, why == "" ? "" : " (" why ")")
    suite_failed++
  } else {
    suite_passed++
  }
  name = ""
}
function start_case(line) {
  name = attribute(line, "name")
  status = attribute(line, "status")
  # A test that did not run and was not skipped by its own choice (see
  # <skipped> below) could not start: a failure.
  outcome = status == "run" ? "passed" : status == "disabled" ? "skipped" : "failed"
  message = status == "disabled" ? "disabled" : ""
  why = status == "notrun" ? "not run" : ""
  after_skip = ""; last_line = ""; in_out = 0; want_reason = 0
}
function close_suite() {
  if (suite == "") return
  printf "%s: %d passed, %d failed, %d skipped\n", suite, suite_passed, suite_failed, suite_skipped
  passed += suite_passed; failed += suite_failed; skipped += suite_skipped
}
{
  file = $0
  close_suite()
  suite = file
  sub(/.*\//, "", suite); sub(/\.xml$/, "", suite)
  suite_passed = suite_failed = suite_skipped = 0
  name = ""
  while ((getline line < file) > 0) {
    if (line ~ /^[ \t]*<testcase /) {
      close_case()
      start_case(line)
      if (line ~ /\/>[ \t]*$/) close_case()
      continue
    }
    if (name == "") continue
    # ctest marks as skipped both a test that asked to be (SKIP_...) and
    # one it could not start (its program missing, say).
    if (line ~ /^[ \t]*<skipped/) {
      m = attribute(line, "message")
      if (m ~ /^SKIP_/) { outcome = "skipped"; message = m } else { outcome = "failed"; why = m }
      continue
    }
    if (line ~ /^[ \t]*<failure/) { outcome = "failed"; continue }
    if (line ~ /<\/testcase>/) { close_case(); continue }
    text = line
    if (text ~ /<system-out>/) { in_out = 1; sub(/.*<system-out>/, "", text) }
    if (!in_out) continue
    ended = text ~ /<\/system-out>/
    sub(/<\/system-out>.*/, "", text)
    text = unescape(text)
    if (want_reason && after_skip == "" && text != "" && text !~ /^\[/) after_skip = text
    want_reason = text ~ /: Skipped$/
    if (text ~ /[^ \t]/ && text !~ /^\[/) last_line = text
    if (ended) in_out = 0
  }
  close(file)
  close_case()
}
END {
  close_suite()
  n = split(missing, names, " ")
  for (i = 1; i <= n; i++) {
    failed_list = failed_list sprintf("FAILED:  %s gave no results (its build or its run broke off)\n", names[i])
    failed++
  }
  printf "%s%s", failed_list, skipped_list
  printf "%d passed, %d failed", passed, failed
  if (skipped > 0) printf ", %d skipped", skipped
  printf "\n"
  exit (failed > 0 || passed == 0) ? 1 : 0
}'
