#!/bin/sh
# Builds both checkers and their tests for Linux on 64-bit ARM with the
# cross compiler in build-aarch64 and runs the tests under qemu's user
# mode, writing ctest's JUnit results to the file given as the last
# argument (scripts/test.sh gives it; alone, build-aarch64/ctest-junit.xml).
# Exits with ctest's status.
#
#   test_aarch64.sh [JUNIT_FILE]
set -eu
cd "$(dirname "$0")/.."
junit=$PWD/build-aarch64/ctest-junit.xml
for argument in "$@"; do junit=$argument; done
case "$junit" in
  /*) ;;
  *) junit=$PWD/$junit ;;
esac

# What the ARM build needs, installed only when missing.
sh scripts/setup.sh tests packaging aarch64

build="build-aarch64"
sh scripts/configure.sh "$build" --toolchain cmake/aarch64.cmake -DCHECKER_WERROR=ON
# As many jobs as scripts/test.sh gives this suite; alone, one a core (8 at most).
jobs=${TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -n "${TEST_JOBS:-}" ] || [ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" --parallel "$jobs"

echo "== $build (Linux aarch64, under qemu-aarch64)"
status=0
ctest --test-dir "$build" --output-junit "$junit" --output-on-failure -j "$jobs" </dev/null || status=$?
exit "$status"
