#!/bin/sh
# Builds the checkers as graders do (in build-bench) and the lean baseline,
# then measures both programs on the deterministic cases; see README.md.
#
#   sh bench/run.sh           the full measurement, whose figures it then
#                             writes into bench/README.md
#   sh bench/run.sh --quick   a few runs of each, to keep the script working
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench

sh "$root/scripts/setup.sh" build hyperfine hyperfine valgrind valgrind strace strace python3 python3
sh "$root/scripts/configure.sh" "$build" -DCHECKER_TESTS=OFF
cmake --build "$build" --target groupcheck partitioncheck >/dev/null
cc -O2 -static -Wall -Wextra -o "$build/baseline" "$root/bench/baseline.c"
cc -O2 -static -Wall -Wextra -o "$build/peak" "$root/bench/peak.c"

started=$(date +%s)
machine="$(date -u +%Y-%m-%d), $(nproc) cores, $(uname -m)"
echo "$machine"
figures=$build/figures.txt
python3 "$root/bench/bench.py" --build "$build" --baseline "$build/baseline" --peak "$build/peak" "$@" |
  tee "$figures"
# The pipe hides the script's status: a run that failed left no table.
grep -q '^groupcheck ' "$figures" || exit 1
[ "${1:-}" != --quick ] || exit 0

# The full measurement's figures, into the README's block between its
# marker lines, so the page shows the last run's own.
seconds=$(($(date +%s) - started))
block=$build/figures.block
{
  echo "<!-- figures: written by bench/run.sh -->"
  echo "$machine ($(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME, ")g++ $(g++ -dumpfullversion));"
  echo "the full measurement took $seconds s."
  echo
  echo '```'
  sed -n '/^program /,/^$/p' "$figures" | sed '/^$/d'
  echo '```'
  echo
  echo "Where \`main\`'s instructions go (self cost):"
  echo
  echo '```'
  sed -n '/^  [a-z]* [a-z-]*:$/,/^$/p' "$figures" | sed '/^$/d; s|/usr/src/guestcheckers/||'
  echo '```'
  echo "<!-- end of the figures -->"
} >"$block"
readme=$root/bench/README.md
awk -v block="$block" '
  $0 == "<!-- figures: written by bench/run.sh -->" { while ((getline line < block) > 0) print line; inside = 1; found++; next }
  $0 == "<!-- end of the figures -->" { inside = 0; next }
  !inside { print }
  END { if (found != 1 || inside) exit 1 }' "$readme" >"$readme.new" && mv "$readme.new" "$readme"
echo "the figures written into bench/README.md"
