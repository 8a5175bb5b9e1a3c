#!/bin/sh
# Builds and runs the whole test suite, suite after suite, and ends with
# one line for the whole run: "N passed, M failed", then ", K skipped" when
# tests were skipped (each is named above it, with its reason). Exits
# non-zero when a test failed, a suite gave no results, or no test ran.
#
# The builds have directories of their own (build-test, build-asan,
# build-windows, build-aarch64, build-windows-i686, build-i386), so a
# grader's build/ is never reconfigured.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
results=$PWD/build-results
rm -rf "$results"
mkdir -p "$results"
no_results=""

# suite NAME COMMAND...: runs one suite. The command gets, as its last
# argument, the file to which it writes the suite's results as ctest's
# JUnit XML (ctest --output-junit FILE); a script of its own is one line
# below, such as: suite windows sh scripts/test_windows.sh
suite() {
  name=$1
  shift
  echo "== $name"
  "$@" "$results/$name.xml" || true
  [ -s "$results/$name.xml" ] || no_results="$no_results $name"
}

# native BUILD_DIR SANITIZE JUNIT: the native build, warnings as errors,
# with or without AddressSanitizer and UndefinedBehaviorSanitizer.
native() {
  sh scripts/configure.sh "$1" -DCHECKER_WERROR=ON -DCHECKER_SANITIZE="$2" || return 1
  cmake --build "$1" --parallel "$jobs" || return 1
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --output-junit "$3"
}

suite plain native build-test OFF
suite sanitizers native build-asan ON
suite windows sh scripts/test_windows.sh
# The end-to-end tests against checkers built as a judge might build them:
# without frame pointers (the chain by the unwind tables), and with clang.
# Every table holds as for the suite's own builds, the report's addresses
# and their source lines included.
suite no-frame-pointers sh scripts/test_other_build.sh build-no-frame-pointers '' -DCHECKER_FRAME_POINTERS=OFF
suite clang sh scripts/test_other_build.sh build-clang '' -DCMAKE_CXX_COMPILER=clang++
suite aarch64 sh scripts/test_aarch64.sh
# The end-to-end tests against the aarch64 build without frame pointers,
# under qemu-aarch64: the chain by the unwind tables with a link register.
suite aarch64-no-frame-pointers sh scripts/test_other_build.sh build-aarch64-no-frame-pointers '' \
  --toolchain cmake/aarch64.cmake -DCHECKER_FRAME_POINTERS=OFF
# 32-bit x86: Windows i686 under 32-bit Wine, Linux i386 natively; each
# skipped, with its reason, where this host cannot run it.
suite windows-i686 sh scripts/test_windows.sh i686
suite i386 sh scripts/test_i386.sh

echo "== summary"
# shellcheck disable=SC2086
sh scripts/test_summary.sh "$results" $no_results
