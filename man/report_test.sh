#!/bin/sh
# The report example of a built manual page is, byte for byte, that of
# the program it ships with: the page's report is the one the program
# writes for a missing file (groupcheck: the answer; partitioncheck: the
# sample), and each addr2line answer the page shows is addr2line's for
# those very addresses, one less each.
#   report_test.sh PAGE PROGRAM ADDR2LINE [RUNNER...]
set -u
page=$1
program=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
addr2line=$3
shift 3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/report-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL $(basename "$page"): $*"; failures=$((failures + 1)); }

printf '4 2\n1 2\n3 4\n' >"$scratch/in.txt"
printf '2\n1 2 1 2\n' >"$scratch/ok.txt"
case "$(basename "$program")" in
  groupcheck) set -- "$@" "$program" in.txt missing.txt ;;
  *) set -- "$@" "$program" in.txt missing.txt ok.txt ;;
esac
(cd "$scratch" && "$@" </dev/null >out.txt)
code=$?
[ "$code" -eq 2 ] || fail "the program's exit code is $code, want 2 (a missing file)"
sed -n '/^Runtime error /,$p' "$scratch/out.txt" | tr -d '\r' | sed '/^$/d' >"$scratch/run.txt"

# The page's report: the lines of the .EX block after "For the report".
awk '/^For the report$/ { want = 1 } want && /^\.EX$/ { inside = 1; next }
  inside && /^\.EE$/ { exit } inside { print }' "$page" >"$scratch/page.txt"
[ -s "$scratch/page.txt" ] || fail "no report example"
cmp -s "$scratch/run.txt" "$scratch/page.txt" ||
  { fail "the page's report is not the program's:"; diff "$scratch/run.txt" "$scratch/page.txt"; }

# Each addr2line command of the page with the lines shown under it.
awk '/^\.B addr2line / { if (n++) print ""; print; next }
  /^\$ \\c$/ { next } /^\.EE$/ { if (n) exit } n { print }' "$page" >"$scratch/answers.txt"
addresses=$(sed -n 's/^\.B addr2line .*((0x\([0-9A-F]*\) \\- 1))).*/\1/p' "$scratch/answers.txt" | tr '\n' ' ')
reported=$(sed -n 's/^ *0x\([0-9A-F]*\)$/\1/p' "$scratch/run.txt" | tr '\n' ' ')
[ -n "$addresses" ] && [ "$addresses" = "$reported" ] ||
  fail "the page resolves the addresses '$addresses', the report gives '$reported'"
for address in $addresses; do
  awk -v a="$address" 'index($0, "((0x" a " \\- 1)))") { on = 1; next } /^$/ { on = 0 } on' \
    "$scratch/answers.txt" >"$scratch/shown.txt"
  "$addr2line" -i -e "$program" "$(printf '%x' $((0x$address - 1)))" >"$scratch/resolved.txt"
  cmp -s "$scratch/resolved.txt" "$scratch/shown.txt" ||
    { fail "addr2line for 0x$address:"; diff "$scratch/resolved.txt" "$scratch/shown.txt"; }
done
[ "$failures" -eq 0 ] && echo "the report example is this program's"
[ "$failures" -eq 0 ]
