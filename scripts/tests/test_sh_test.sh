#!/bin/sh
# scripts/test.sh's choice of suites: an unknown name is refused with the
# list, and the Windows suite is skipped, with its reason, on a host that
# is no x86 (a uname stub saying aarch64), and counted as one skipped test;
# the summary is the last output, the figures go to the results folder,
# and no file of the source tree is written. Nothing is built: the one
# suite asked for cannot run.
#   test_sh_test.sh SOURCE_DIR SCRATCH_DIR
set -u
source=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/bin"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf '#!/bin/sh\n[ "$1" = -m ] && echo aarch64 || echo Linux\n' >"$scratch/bin/uname"
chmod +x "$scratch/bin/uname"

TEST_RESULTS=$scratch/results sh "$source/scripts/test.sh" no-such-suite >"$scratch/out" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "an unknown suite: exit code $status, want 2"
grep -qx "test.sh: no suite no-such-suite; the suites are: windows windows-i686 aarch64 plain i386 i386-no-frame-pointers sanitizers aarch64-no-frame-pointers no-frame-pointers clang" \
  "$scratch/out" || { fail "an unknown suite:"; cat "$scratch/out"; }

# Older than anything the run could write.
touch "$scratch/before"
sleep 1
TEST_RESULTS=$scratch/results PATH=$scratch/bin:$PATH sh "$source/scripts/test.sh" windows >"$scratch/out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "windows on aarch64: exit code $status, want 1 (no test passed)"
reason="Wine runs Windows programs on x86 processors only; this host is aarch64"
grep -qxF "== windows: skipped ($reason)" "$scratch/out" || fail "windows on aarch64: no line saying it is skipped"
# The run's own seconds (0, or 1 on a loaded machine) are not the point.
tail -n 3 "$scratch/out" | sed 's/^time: [0-9]* s for the run,/time: S s for the run,/' >"$scratch/last"
printf "skipped: windows, the whole suite (%s)\ntime: S s for the run, against 0 s of the suites' ctest times summed\n0 passed, 0 failed, 1 skipped\n" \
  "$reason" >"$scratch/want"
cmp -s "$scratch/want" "$scratch/last" || { fail "windows on aarch64: the summary ends"; cat "$scratch/out"; }
[ ! -e "$scratch/results/windows.xml" ] || fail "windows on aarch64: the suite ran"
grep -qxF "| \`windows\` | skipped: $reason | | | |" "$scratch/results/figures.md" ||
  { fail "windows on aarch64: the figures in the results folder lack the skipped suite"; cat "$scratch/results/figures.md"; }
# The source tree's own files, the build folders and git's aside.
written=$(find "$source" \( -path "$source/build*" -o -path "$source/.git" \) -prune -o -type f -newer "$scratch/before" -print)
[ -z "$written" ] || fail "test.sh wrote into the source tree: $written"

[ "$failures" -eq 0 ] && echo ok
[ "$failures" -eq 0 ]
