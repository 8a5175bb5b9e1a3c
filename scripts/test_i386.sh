#!/bin/sh
# Builds both checkers and their tests for Linux on 32-bit x86 (g++ -m32)
# in build-i386 and runs the tests natively, writing ctest's JUnit results
# to the file given as the last argument (scripts/test.sh gives it; alone,
# build-i386/ctest-junit.xml). Exits with ctest's status. Skipped, with
# its reason, on a host that cannot build or run 32-bit x86 programs.
#
#   test_i386.sh [JUNIT_FILE]
set -eu
cd "$(dirname "$0")/.."
junit=$PWD/build-i386/ctest-junit.xml
for argument in "$@"; do junit=$argument; done
case "$junit" in
  /*) ;;
  *) junit=$PWD/$junit ;;
esac

status=0
sh scripts/setup_x86_32.sh linux || status=$?
[ "$status" -ne 3 ] || {
  sh scripts/test_skip.sh "$junit" i386 "no i386 packages for this host"
  exit 0
}
[ "$status" -eq 0 ] || exit "$status"
sh scripts/setup.sh /usr/src/googletest/CMakeLists.txt googletest

build="build-i386"
# A static 32-bit program, as the build makes them, must run here.
mkdir -p "$build"
printf 'int main() { return 0; }\n' >"$build/probe.cc"
if ! g++ -m32 -static -o "$build/probe" "$build/probe.cc" || ! "$build/probe"; then
  sh scripts/test_skip.sh "$junit" i386 "this kernel runs no 32-bit x86 programs"
  exit 0
fi

sh scripts/configure.sh "$build" --toolchain cmake/i386.cmake -DCHECKER_WERROR=ON
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" --parallel "$jobs"

echo "== $build (Linux i386, natively)"
status=0
ctest --test-dir "$build" --output-junit "$junit" --output-on-failure -j "$jobs" </dev/null || status=$?
exit "$status"
