#!/bin/sh
# Builds the checkers as graders do (in build-bench) and the lean baseline,
# then measures both programs on the deterministic cases; see README.md.
#
#   sh bench/run.sh           the full measurement (a few minutes), its figures
#                             written into build-bench/figures.md
#   sh bench/run.sh --quick   a few runs of each, to keep the script working
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench

sh "$root/scripts/setup.sh" hyperfine hyperfine valgrind valgrind strace strace python3 python3
sh "$root/scripts/configure.sh" "$build" -DCHECKER_TESTS=OFF
cmake --build "$build" --target groupcheck partitioncheck >/dev/null
cc -O2 -static -Wall -Wextra -o "$build/baseline" "$root/bench/baseline.c"
cc -O2 -static -Wall -Wextra -o "$build/peak" "$root/bench/peak.c"

python3 "$root/bench/bench.py" --build "$build" --baseline "$build/baseline" --peak "$build/peak" \
  --figures "$build/figures.md" "$@"
# The i686 build under 32-bit Wine, where this machine has them.
sh "$root/bench/wine_i686.sh" "$@"
