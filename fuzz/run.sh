#!/bin/sh
# Builds every fuzz target with clang++, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build directory of its own, replays the
# saved findings, then fuzzes each target for SECONDS (default 30).
# Fails on the first finding; the input that found it is left in
# build-fuzz/findings/.
#
#   sh fuzz/run.sh [SECONDS]
set -eu

seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
targets="reader groupcheck partitioncheck"

sh "$root/scripts/setup.sh" build clang
# The libFuzzer runtime, where this clang looks for it, and the package of
# this clang's version that holds it.
runtime=$(clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a")
version=$(clang++ -dumpversion)
sh "$root/scripts/setup.sh" build "$runtime" "libclang-rt-${version%%.*}-dev"

sh "$root/scripts/configure.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCHECKER_FUZZ=ON -DCHECKER_TESTS=OFF -DCHECKER_WERROR=ON
cmake --build "$build" --target reader_fuzz groupcheck_fuzz partitioncheck_fuzz

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/findings"

count=0
for target in $targets; do
  count=$((count + 1))
  binary=$build/fuzz/${target}_fuzz
  regressions=$root/fuzz/regressions/$target
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== $target: replaying $regressions"
    "$binary" -runs=0 "$regressions"/*
  fi
  # Work in a copy, so that the seeds in the tree stay as committed.
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  cp -n "$root/fuzz/seeds/$target"/* "$corpus/"
  echo "== $target: fuzzing for $seconds s"
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$root/fuzz/checkers.dict" -artifact_prefix="$build/findings/$target-" \
    -print_final_stats=1 "$corpus"
done
echo "fuzzing: no finding in $count targets"
