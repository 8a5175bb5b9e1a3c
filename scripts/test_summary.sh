#!/bin/sh
# Reads the ctest JUnit files of every suite of a test run and ends with
# one line for the whole run: "N passed, M failed", then ", K skipped"
# when K > 0. Above it: each suite's counts, each failed test, each
# skipped test with its reason, and with --seconds the run's time beside
# the suites' times summed (each suite's ctest time, from its JUnit file).
# A suite named as having given no results counts as one failure; a suite
# that could not run on this host (a SUITE.skipped file holding the
# reason) as one skipped test. Exits 1 when a test failed or none passed.
#
#   test_summary.sh [--seconds RUN_SECONDS] RESULTS_DIR [SUITE WITHOUT RESULTS]...
#
# RESULTS_DIR holds one SUITE.xml per suite.
set -eu
seconds=""
if [ "${1:-}" = --seconds ]; then
  seconds=$2
  shift 2
fi
dir=$1
shift
skipped_suites=""
for file in "$dir"/*.skipped; do
  [ -e "$file" ] || continue
  name=$(basename "$file" .skipped)
  skipped_suites="$skipped_suites$name	$(head -n 1 "$file")
"
done
for file in "$dir"/*.xml; do
  [ -e "$file" ] || continue
  printf '%s\n' "$file"
done | awk -v missing="$*" -v skipped_suites="$skipped_suites" -v run_seconds="$seconds" '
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
  in_header = 1
  while ((getline line < file) > 0) {
    # The time of the suite, in the header of <testsuite>.
    if (in_header && line ~ /^[ \t]*time="[0-9.]*"/) {
      t = line; sub(/^[ \t]*time="/, "", t); sub(/".*/, "", t); junit_seconds += t
    }
    if (line ~ /<testsuite/) in_header = 1
    if (line ~ /^[ \t]*>[ \t]*$/ || line ~ /<testcase/) in_header = 0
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
  n = split(skipped_suites, lines, "\n")
  for (i = 1; i <= n; i++) {
    if (lines[i] == "") continue
    tab = index(lines[i], "\t")
    skipped_list = skipped_list sprintf("skipped: %s, the whole suite (%s)\n", substr(lines[i], 1, tab - 1), substr(lines[i], tab + 1))
    skipped++
  }
  printf "%s%s", failed_list, skipped_list
  if (run_seconds != "") {
    printf "time: %d s for the run, against %d s of the suites\047 ctest times summed", run_seconds, junit_seconds
    if (junit_seconds > 0) printf ": %.2f", run_seconds / junit_seconds
    printf "\n"
  }
  printf "%d passed, %d failed", passed, failed
  if (skipped > 0) printf ", %d skipped", skipped
  printf "\n"
  exit (failed > 0 || passed == 0) ? 1 : 0
}'
