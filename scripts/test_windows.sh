#!/bin/sh
# Builds both checkers and their tests for 64-bit Windows with MinGW-w64 in
# build-windows and runs the tests under Wine, writing ctest's JUnit
# results to the file given as the last argument (scripts/test.sh gives
# it; alone, build-windows/ctest-junit.xml). Exits with ctest's status.
#
#   test_windows.sh [JUNIT_FILE]
set -eu
cd "$(dirname "$0")/.."
junit=$PWD/build-windows/ctest-junit.xml
for argument in "$@"; do junit=$argument; done
case "$junit" in
  /*) ;;
  *) junit=$PWD/$junit ;;
esac

# What the Windows build needs (MinGW-w64, Wine, ...), installed only when
# missing.
sh scripts/setup.sh tests packaging windows

build="build-windows"
sh scripts/configure.sh "$build" --toolchain cmake/windows.cmake -DCHECKER_WERROR=ON
# As many jobs as scripts/test.sh gives this suite; alone, one a core (8 at most).
jobs=${TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -n "${TEST_JOBS:-}" ] || [ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" --parallel "$jobs"

# A prefix of our own, which must belong to the user who runs Wine.
WINEPREFIX=$PWD/$build/wine-prefix
WINEARCH=win64
WINEDEBUG=-all
# An unhandled exception would start Wine's debugger, which writes its
# dump to standard output.
WINEDLLOVERRIDES=winedbg.exe=d
export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
if [ -e "$WINEPREFIX" ] && [ ! -O "$WINEPREFIX" ]; then rm -rf "$WINEPREFIX"; fi
mkdir -p "$WINEPREFIX"
# One server for every test (it may be running already), and first
# clients whose output nobody reads: the helper processes they start
# inherit their standard handles, and a test that read those would wait
# for the helpers.
wineserver -p || true
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/.initialised" ]; then
  echo "== creating the Wine prefix"
  wineboot --init >/dev/null 2>&1 </dev/null
  touch "$WINEPREFIX/.initialised"
fi
/usr/lib/wine/wine64 "$build/groupcheck/groupcheck.exe" >/dev/null 2>&1 </dev/null || true

echo "== $build (Windows, under Wine)"
status=0
# Wine now and then loses a whole test program in its own start-up (it
# ends at once, before gtest prints anything), seen once in some twenty
# suite runs on a loaded machine. A test that fails is run once more, so
# that only a failure that repeats fails the suite.
ctest --test-dir "$build" --output-junit "$junit" --output-on-failure -j "$jobs" \
  --repeat until-pass:2 </dev/null || status=$?
exit "$status"
