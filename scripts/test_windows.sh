#!/bin/sh
# Builds both checkers and their tests for Windows with MinGW-w64 and runs
# the tests under Wine, writing ctest's JUnit results to the file given as
# the last argument (scripts/test.sh gives it; alone, BUILD/ctest-junit.xml).
# Exits with ctest's status.
#
#   test_windows.sh [i686] [JUNIT_FILE]
#
# 64-bit Windows in build-windows under 64-bit Wine; with i686, 32-bit
# Windows in build-windows-i686 under 32-bit Wine, in a 32-bit prefix.
# The i686 suite is skipped, with its reason, on a host that cannot run
# 32-bit programs.
set -eu
cd "$(dirname "$0")/.."
processor=x86_64
[ "${1:-}" = i686 ] && processor=i686 && shift
build="build-windows"
[ "$processor" = i686 ] && build="build-windows-i686"
junit=$PWD/$build/ctest-junit.xml
for argument in "$@"; do junit=$argument; done
case "$junit" in
  /*) ;;
  *) junit=$PWD/$junit ;;
esac

# What the Windows build needs, installed only when missing.
sh scripts/setup.sh \
  x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix \
  x86_64-w64-mingw32-objdump binutils-mingw-w64-x86-64 \
  /usr/src/googletest/CMakeLists.txt googletest \
  script bsdutils
# Wine, in a step of its own: without its recommendations, since wine64
# recommends wine32, after which /usr/bin/wine is the 32-bit loader (the
# 64-bit suite runs the 64-bit one by its path, and makes its prefix with
# it too).
if [ ! -e /usr/lib/wine/wine64 ] || ! command -v wineboot >/dev/null 2>&1 ||
  ! command -v wineserver >/dev/null 2>&1; then
  echo "installing: wine wine64"
  as_root=""
  [ "$(id -u)" -eq 0 ] || as_root="sudo"
  $as_root apt-get update
  DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y --no-install-recommends wine wine64
fi
toolchain=cmake/windows.cmake
loader=/usr/lib/wine/wine64
WINEARCH=win64
if [ "$processor" = i686 ]; then
  # 32-bit MinGW-w64 and 32-bit Wine (setup_x86_32.sh says why they
  # cannot be had where it stops).
  status=0
  sh scripts/setup_x86_32.sh windows || status=$?
  [ "$status" -ne 3 ] || {
    sh scripts/test_skip.sh "$junit" windows-i686 "32-bit Wine: no i386 packages for this host"
    exit 0
  }
  [ "$status" -eq 0 ] || exit "$status"
  /usr/lib/wine/wine --version >/dev/null 2>&1 || {
    sh scripts/test_skip.sh "$junit" windows-i686 "32-bit Wine: this kernel runs no 32-bit programs"
    exit 0
  }
  toolchain=cmake/windows-i686.cmake
  loader=/usr/lib/wine/wine
  WINEARCH=win32
fi

sh scripts/configure.sh "$build" --toolchain "$toolchain" -DCHECKER_WERROR=ON
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" --parallel "$jobs"

# A prefix of our own, which must belong to the user who runs Wine.
WINEPREFIX=$PWD/$build/wine-prefix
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
  "$loader" wineboot --init >/dev/null 2>&1 </dev/null
  touch "$WINEPREFIX/.initialised"
fi
"$loader" "$build/groupcheck/groupcheck.exe" >/dev/null 2>&1 </dev/null || true

echo "== $build (Windows $processor, under $(basename "$loader"))"
status=0
# Wine now and then loses a whole test program in its own start-up (it
# ends at once, before gtest prints anything), seen once in some twenty
# suite runs on a loaded machine. A test that fails is run once more, so
# that only a failure that repeats fails the suite.
ctest --test-dir "$build" --output-junit "$junit" --output-on-failure -j "$jobs" \
  --repeat until-pass:2 </dev/null || status=$?
exit "$status"
