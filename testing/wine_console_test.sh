#!/bin/sh
# The call chain's cap on a console, for the Windows programs under Wine:
# with a pseudo-terminal as its standard output Wine gives the program a
# real console, and a stack overflow's chain stops after 9 lines there; on
# a pipe it runs to 257 lines, and the console's 9 are the pipe's first 9.
#   wine_console_test.sh WINE FAULT_PROGRAM REPORT_READ
# REPORT_READ reads a report by the tests' one reader (testing/report.h).
set -u
wine=$1
program=$2
reader=$3
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
if ! command -v script >/dev/null 2>&1; then
  echo "FAIL: script (package bsdutils) is not installed: no pseudo-terminal to run under"
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# check_report FILE CHAIN_LINES: FILE holds one report of a stack overflow
# (code 202) with that many call-chain lines, lines ending LF; writes the
# chain to FILE.chain.
check_report() {
  "$wine" "$reader" <"$1" | tr -d '\r' >"$1.read"
  [ "$(sed -n 1p "$1.read")" = "code 202" ] || { sed -n 1p "$1.read"; return 1; }
  [ "$(sed -n 2p "$1.read")" = "chain $2" ] || { sed -n 2p "$1.read"; return 1; }
  sed -n '3,$p' "$1.read" >"$1.chain"
}

# On a console. Wine draws on the terminal (it hides and shows the cursor
# around each write) and the terminal ends each line CR CR LF: both go
# before the report is read.
script -q -e -c "'$wine' '$program' recursion" /dev/null </dev/null >"$scratch/console.raw"
status=$?
[ "$status" -eq 202 ] || fail "on a console: exit status $status, not 202"
sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$scratch/console.raw" | tr -d '\r' >"$scratch/console"
check_report "$scratch/console" 9 || fail "on a console: $(cat -v "$scratch/console.raw")"

# On a pipe, each line ending CR LF.
"$wine" "$program" recursion </dev/null >"$scratch/pipe.raw"
status=$?
[ "$status" -eq 202 ] || fail "on a pipe: exit status $status, not 202"
if [ "$(tr -cd '\r' <"$scratch/pipe.raw" | wc -c)" -ne "$(wc -l <"$scratch/pipe.raw")" ]; then
  fail "on a pipe: a line does not end CR LF"
fi
tr -d '\r' <"$scratch/pipe.raw" >"$scratch/pipe"
check_report "$scratch/pipe" 257 || fail "on a pipe"

if [ -s "$scratch/console.chain" ] && [ -s "$scratch/pipe.chain" ]; then
  head -n 9 "$scratch/pipe.chain" | cmp -s - "$scratch/console.chain" ||
    fail "the console's chain is not the pipe's first 9 lines"
fi
[ "$failures" -eq 0 ] && echo "9 chain lines on a console, 257 on a pipe"
[ "$failures" -eq 0 ]
