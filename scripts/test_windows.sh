#!/bin/sh
# Builds both checkers and their tests for 64-bit Windows with MinGW-w64 in
# build-windows and runs the tests under Wine. Exits with ctest's status;
# ctest's JUnit file is build-windows/ctest-junit.xml.
set -eu
cd "$(dirname "$0")/.."

# What the Windows build and Wine need, installed only when missing. Not
# wine32: after it /usr/bin/wine slows down and a 64-bit prefix breaks.
packages=""
need() {  # need COMMAND-OR-FILE PACKAGE
  case "$1" in
    /*) [ -e "$1" ] || packages="$packages $2" ;;
    *) command -v "$1" >/dev/null 2>&1 || packages="$packages $2" ;;
  esac
}
need cmake cmake
need ninja ninja-build
need groff groff-base
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need x86_64-w64-mingw32-objdump binutils-mingw-w64-x86-64
need /usr/src/googletest/CMakeLists.txt googletest
need /usr/lib/wine/wine64 wine64
need wineboot wine
need wineserver wine
if [ -n "$packages" ]; then
  echo "installing:$packages"
  as_root=""
  [ "$(id -u)" -eq 0 ] || as_root="sudo"
  $as_root apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y --no-install-recommends $packages
fi

build=build-windows
cmake -S . -B "$build" -G Ninja --toolchain cmake/windows.cmake -DCHECKER_WERROR=ON >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" -j "$jobs"

# A prefix of our own, which must belong to the user who runs Wine.
WINEPREFIX=$(pwd)/$build/wine-prefix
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
ctest --test-dir "$build" --output-junit ctest-junit.xml --output-on-failure -j "$jobs" </dev/null || status=$?
exit "$status"
