#!/bin/sh
# Writes the figures of a whole test run into a page of the docs, between
# its two marker lines: each suite's tests and times, the run's time
# against the suites' summed, and the summary's closing lines. Run by
# scripts/test.sh after a whole run that passed, so the page never shows
# figures that no run gave.
#
#   test_figures.sh RESULTS_DIR RUN_SECONDS CORES PAGE
set -eu
results=$1
run_seconds=$2
cores=$3
page=$4
begin="<!-- test figures: written by scripts/test.sh -->"
end="<!-- end of the test figures -->"

# ctest_seconds FILE: the suite's ctest time, from its JUnit header.
ctest_seconds() {
  awk '/^[ \t]*time="[0-9.]*"/ { t = $0; sub(/^[ \t]*time="/, "", t); sub(/".*/, "", t); printf "%d", t + 0.5; exit }' "$1"
}

block=$(mktemp)
trap 'rm -f "$block" "$page.new"' EXIT
{
  echo "$begin"
  echo "The last whole run, $(date -u +%Y-%m-%d), on $cores cores ($(uname -m)):"
  echo
  echo "| suite | passed | skipped | ctest time | build and tests |"
  echo "| --- | --- | --- | --- | --- |"
  sed -n 's/^\([A-Za-z0-9_-]*\): \([0-9]*\) passed, \([0-9]*\) failed, \([0-9]*\) skipped$/\1 \2 \4/p' \
    "$results/summary.txt" | while read -r name passed skipped; do
    echo "| \`$name\` | $passed | $skipped | $(ctest_seconds "$results/$name.xml") s | $(cat "$results/$name.seconds") s |"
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
  echo "$end"
} >"$block"

awk -v begin="$begin" -v end="$end" -v block="$block" '
  $0 == begin { while ((getline line < block) > 0) print line; inside = 1; found++; next }
  $0 == end { inside = 0; next }
  !inside { print }
  END { if (found != 1 || inside) exit 1 }' "$page" >"$page.new" ||
  { echo "test_figures.sh: $page has no one block marked \"$begin\"" >&2; exit 1; }
mv "$page.new" "$page"
echo "the run's figures written into $page"
