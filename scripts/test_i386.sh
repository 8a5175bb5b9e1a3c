#!/bin/sh
# Builds both checkers and their tests for Linux on 32-bit x86 (g++ -m32)
# in build-i386 and runs the tests natively, writing ctest's JUnit results
# to the file given as the last argument (scripts/test.sh gives it; alone,
# build-i386/ctest-junit.xml). Exits with ctest's status. Skipped, with
# its reason, on a host that cannot build or run 32-bit x86 programs.
# With no-frame-pointers, the build is one without frame pointers, in
# build-i386-no-frame-pointers, and only its end-to-end tests run: the
# call chain by the unwind tables of 32-bit code.
#
#   test_i386.sh [no-frame-pointers] [JUNIT_FILE]
set -eu
cd "$(dirname "$0")/.."
build="build-i386"
suite=i386
options=""
target=all
label=""
if [ "${1:-}" = no-frame-pointers ]; then
  build="build-i386-no-frame-pointers"
  suite=i386-no-frame-pointers
  options="-DCHECKER_FRAME_POINTERS=OFF"
  target=end_to_end_tests
  label="-L end_to_end"
  shift
fi
junit=$PWD/$build/ctest-junit.xml
for argument in "$@"; do junit=$argument; done
case "$junit" in
  /*) ;;
  *) junit=$PWD/$junit ;;
esac

status=0
sh scripts/setup_x86_32.sh linux || status=$?
[ "$status" -ne 3 ] || {
  sh scripts/test_skip.sh "$junit" "$suite" "no i386 packages for this host"
  exit 0
}
[ "$status" -eq 0 ] || exit "$status"
sh scripts/setup.sh tests packaging /usr/src/googletest/CMakeLists.txt googletest

# A static 32-bit program, as the build makes them, must run here.
mkdir -p "$build"
printf 'int main() { return 0; }\n' >"$build/probe.cc"
if ! g++ -m32 -static -o "$build/probe" "$build/probe.cc" || ! "$build/probe"; then
  sh scripts/test_skip.sh "$junit" "$suite" "this kernel runs no 32-bit x86 programs"
  exit 0
fi

# shellcheck disable=SC2086 # the options, as words
sh scripts/configure.sh "$build" --toolchain cmake/i386.cmake -DCHECKER_WERROR=ON $options
# As many jobs as scripts/test.sh gives this suite; alone, one a core (8 at most).
jobs=${TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -n "${TEST_JOBS:-}" ] || [ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" --parallel "$jobs" --target "$target"

echo "== $build (Linux i386, natively)"
status=0
# shellcheck disable=SC2086
ctest --test-dir "$build" --output-junit "$junit" --output-on-failure -j "$jobs" $label </dev/null || status=$?
exit "$status"
