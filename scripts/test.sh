#!/bin/sh
# Builds and runs the test suites, side by side as far as the cores and
# the memory allow, and ends with one line for the whole run:
# "N passed, M failed", then ", K skipped" when tests were skipped (each is
# named above it, with its reason). Exits non-zero when a test failed, a
# suite gave no results, or no test ran.
#
#   test.sh [SUITE]...     the suites named (all of them without a name)
#
# Each suite has a build directory of its own (build-test, build-asan, ...),
# so a grader's build/ is never reconfigured, and writes its output to
# build-results/SUITE.log (TEST_RESULTS names another folder for the
# results, as the script's own test does), and the run's figures (tests per
# suite, times, the closing lines) to build-results/figures.md. It writes
# no file of the source tree.
set -eu
cd "$(dirname "$0")/.."

# The suites, in the order they start (the longest first). Each line is
# `suite NAME COMMAND...`; the command gets, as its last argument, the file
# to which it writes the suite's results as ctest's JUnit XML
# (ctest --output-junit FILE), and finds in TEST_JOBS how many jobs it may
# run at once.
all_suites() {
  suite windows sh scripts/test_windows.sh
  # 32-bit x86: Windows i686 under 32-bit Wine, Linux i386 natively; each
  # skipped, with its reason, where this host cannot run it.
  suite windows-i686 sh scripts/test_windows.sh i686
  suite aarch64 sh scripts/test_aarch64.sh
  suite plain native build-test OFF
  suite i386 sh scripts/test_i386.sh
  # The end-to-end tests against the i386 build without frame pointers:
  # the chain by the unwind tables of 32-bit code.
  suite i386-no-frame-pointers sh scripts/test_i386.sh no-frame-pointers
  suite sanitizers native build-asan ON
  # The end-to-end tests against the aarch64 build without frame
  # pointers, under qemu-aarch64: the chain by the unwind tables with a
  # link register.
  suite aarch64-no-frame-pointers sh scripts/test_other_build.sh build-aarch64-no-frame-pointers '' \
    --toolchain cmake/aarch64.cmake -DCHECKER_FRAME_POINTERS=OFF
  # The end-to-end tests against checkers built as a judge might build
  # them: without frame pointers (the chain by the unwind tables), and
  # with clang. Every table holds as for the suite's own builds, the
  # report's addresses and their source lines included.
  suite no-frame-pointers sh scripts/test_other_build.sh build-no-frame-pointers '' -DCHECKER_FRAME_POINTERS=OFF
  suite clang sh scripts/test_other_build.sh build-clang '' -DCMAKE_CXX_COMPILER=clang++
}

# What each suite needs of scripts/setup.sh, all installed before any
# suite starts, so that no two install at once.
needs_of() {
  case "$1" in
    plain) echo tests packaging clang pictures ;;
    windows*) echo tests packaging windows ;;
    aarch64) echo tests packaging aarch64 ;;
    aarch64-*) echo tests aarch64 ;;
    i386*) echo tests packaging ;;
    clang) echo tests clang ;;
    sanitizers) echo tests pictures ;;
    *) echo tests ;;
  esac
}

# Why a suite cannot run on this host, or nothing when it can.
cannot_run() {
  case "$1" in
    windows*)
      case "$(uname -m)" in
        x86_64 | amd64 | i?86) ;;
        *) echo "Wine runs Windows programs on x86 processors only; this host is $(uname -m)" ;;
      esac
      ;;
  esac
}

# native BUILD_DIR SANITIZE JUNIT: the native build, warnings as errors,
# with or without AddressSanitizer and UndefinedBehaviorSanitizer.
native() {
  sh scripts/configure.sh "$1" -DCHECKER_WERROR=ON -DCHECKER_SANITIZE="$2" || return 1
  cmake --build "$1" --parallel "$TEST_JOBS" || return 1
  ctest --test-dir "$1" --output-on-failure -j "$TEST_JOBS" --output-junit "$3"
}

# The suites known, then the ones asked for.
known=""
suite() { known="$known $1"; }
all_suites
chosen=""
for name in "$@"; do
  case " $known " in
    *" $name "*) chosen="$chosen $name" ;;
    *) echo "test.sh: no suite $name; the suites are:$known" >&2; exit 2 ;;
  esac
done
[ -n "$chosen" ] || chosen=$known

results=${TEST_RESULTS:-$PWD/build-results}
rm -rf "$results"
mkdir -p "$results"
runnable=""
for name in $chosen; do
  reason=$(cannot_run "$name")
  if [ -n "$reason" ]; then
    printf '%s\n' "$reason" >"$results/$name.skipped"
    echo "== $name: skipped ($reason)"
  else
    runnable="$runnable $name"
  fi
done

needs=""
for name in $runnable; do needs="$needs $(needs_of "$name")"; done
# shellcheck disable=SC2086
[ -z "$runnable" ] || sh scripts/setup.sh $needs

# How many suites at once, and how many jobs each: half a job more than
# there are cores, since a suite's tests wait on Wine, qemu and their
# child processes as much as they compute, and the short suites leave
# their cores early; two jobs a suite at least, and no more suites than
# the memory holds (a suite's compilers and tests take up to about 2 GiB).
cores=$(nproc 2>/dev/null || echo 2)
memory_gib=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || echo 4)
count=$(echo $runnable | wc -w)
at_once=$((cores / 2))
[ "$at_once" -le $((memory_gib / 2)) ] || at_once=$((memory_gib / 2))
[ "$at_once" -le "$count" ] || at_once=$count
[ "$at_once" -ge 1 ] || at_once=1
TEST_JOBS=$(((3 * cores + 2 * at_once - 1) / (2 * at_once)))
[ "$TEST_JOBS" -ge 2 ] || TEST_JOBS=2
export TEST_JOBS

# run_suite NAME: runs one suite into its log, and notes its time.
run_suite() {
  target=$1
  started=$(date +%s)
  suite() {
    [ "$1" = "$target" ] || return 0
    shift
    code=0
    "$@" "$results/$target.xml" || code=$?
    echo "$code" >"$results/$target.status"
  }
  all_suites >"$results/$target.log" 2>&1 </dev/null
  echo "$(($(date +%s) - started))" >"$results/$target.seconds"
}

[ "$count" -eq 0 ] ||
  echo "== $count suites, $at_once at a time, $TEST_JOBS jobs each; each writes its log to $results/NAME.log"
run_started=$(date +%s)
running=""
finished=""
# wait_one: waits until one running suite has ended, and says so.
wait_one() {
  while :; do
    for entry in $running; do
      # Names of its own: the caller loops over name.
      ended=${entry%%:*}
      pid=${entry#*:}
      kill -0 "$pid" 2>/dev/null && continue
      wait "$pid" || true
      running=$(echo $running | tr ' ' '\n' | grep -v "^$entry\$" | tr '\n' ' ')
      echo "== $ended: exit code $(cat "$results/$ended.status" 2>/dev/null || echo '?')" \
        "after $(cat "$results/$ended.seconds" 2>/dev/null || echo '?') s"
      if [ ! -s "$results/$ended.xml" ]; then
        echo "   it gave no results; the end of $results/$ended.log:"
        tail -n 30 "$results/$ended.log" | sed 's/^/   | /'
      fi
      return 0
    done
    sleep 1
  done
}
for name in $runnable; do
  while [ "$(echo $running | wc -w)" -ge "$at_once" ]; do wait_one; done
  run_suite "$name" &
  running="$running $name:$!"
  echo "== $name: started"
done
while [ -n "$(echo $running)" ]; do wait_one; done
run_seconds=$(($(date +%s) - run_started))

no_results=""
for name in $runnable; do
  [ -s "$results/$name.xml" ] || no_results="$no_results $name"
done

status=0
# shellcheck disable=SC2086
sh scripts/test_summary.sh --seconds "$run_seconds" "$results" $no_results >"$results/summary.txt" || status=$?
sh scripts/test_figures.sh "$results" "$cores"
echo "== the run's figures: $results/figures.md"
# The summary last: its closing line is the run's.
echo "== summary"
cat "$results/summary.txt"
exit "$status"
