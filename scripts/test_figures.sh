#!/bin/sh
# Writes the figures of a test run into RESULTS_DIR/figures.md: each
# suite's tests and times, the run's time against the suites' summed, and
# the summary's closing lines. Run by scripts/test.sh after every run; the
# figures move with the machine and the code, so they stay in the build
# folder and never go into a tracked page.
#
#   test_figures.sh RESULTS_DIR CORES
set -eu
results=$1
cores=$2

# ctest_seconds FILE: the suite's ctest time, from its JUnit header.
ctest_seconds() {
  awk '/^[ \t]*time="[0-9.]*"/ { t = $0; sub(/^[ \t]*time="/, "", t); sub(/".*/, "", t); printf "%d", t + 0.5; exit }' "$1"
}

{
  echo "The run of $(date -u +%Y-%m-%d), on $cores cores ($(uname -m)):"
  echo
  echo "| suite | passed | skipped | ctest time | build and tests |"
  echo "| --- | --- | --- | --- | --- |"
  sed -n 's/^\([A-Za-z0-9_-]*\): \([0-9]*\) passed, \([0-9]*\) failed, \([0-9]*\) skipped$/\1 \2 \4/p' \
    "$results/summary.txt" | while read -r name passed skipped; do
    echo "| \`$name\` | $passed | $skipped | $(ctest_seconds "$results/$name.xml") s | $(cat "$results/$name.seconds" 2>/dev/null || echo '?') s |"
  done
  for file in "$results"/*.skipped; do
    [ -e "$file" ] || continue
    echo "| \`$(basename "$file" .skipped)\` | skipped: $(head -n 1 "$file") | | | |"
  done
  echo
  echo "Its summary closed with"
  echo
  echo '```'
  tail -n 2 "$results/summary.txt"
  echo '```'
} >"$results/figures.md"
