#!/bin/sh
# The closing summary of scripts/test.sh, on ctest JUnit files of every
# kind of outcome: its lines and its exit code.
#   summary_test.sh SOURCE_DIR
set -u
here=$1/scripts/tests
summary=$1/scripts/test_summary.sh
failures=0

check() {  # check WHAT EXPECTED_CODE EXPECTED_OUTPUT COMMAND...
  what=$1 code=$2 expected=$3
  shift 3
  got=$("$@")
  status=$?
  if [ "$got" != "$expected" ] || [ "$status" -ne "$code" ]; then
    echo "FAIL $what: exit code $status (expected $code), output:"
    printf '%s\n' "$got"
    echo "expected:"
    printf '%s\n' "$expected"
    failures=$((failures + 1))
  fi
}

empty=$(mktemp -d "${TMPDIR:-/tmp}/summary-test.XXXXXX") || exit 1
trap 'rm -rf "$empty"' EXIT

check "every outcome" 1 "$(cat "$here/expected.txt")" sh "$summary" "$here/results" windows
check "all passed" 0 "sanitizers: 2 passed, 0 failed, 0 skipped
2 passed, 0 failed" sh "$summary" "$here/passing"
check "no results" 1 "0 passed, 0 failed" sh "$summary" "$empty"
check "all skipped" 1 "plain: 0 passed, 0 failed, 1 skipped
skipped: plain man_pages_render (groff is not installed: manual pages not checked)
0 passed, 0 failed, 1 skipped" sh "$summary" "$here/skipped"
check "a suite without results" 1 "sanitizers: 2 passed, 0 failed, 0 skipped
FAILED:  windows gave no results (its build or its run broke off)
2 passed, 1 failed" sh "$summary" "$here/passing" windows
# A suite this host cannot run: one skipped test with its reason, beside
# a suite that passed.
host=$(mktemp -d "${TMPDIR:-/tmp}/summary-test.XXXXXX") || exit 1
cp "$here/passing/"*.xml "$host/"
sh "$1/scripts/test_skip.sh" "$host/i386.xml" i386 "this kernel runs no 32-bit x86 programs <yet> & more" >/dev/null
check "a suite skipped by its script" 0 "i386: 0 passed, 0 failed, 1 skipped
sanitizers: 2 passed, 0 failed, 0 skipped
skipped: i386 i386 (this kernel runs no 32-bit x86 programs <yet> & more)
2 passed, 0 failed, 1 skipped" sh "$summary" "$host"
rm -rf "$host"
[ "$failures" -eq 0 ]
