#!/bin/sh
# What `doc_examples.sh check` lets move and what not, on copies of
# docs/exit-codes.md: other addresses and line numbers pass (another
# build's), while another statement, another file, a line of the report
# more or less, or an address not of eight digits fails.
#   doc_examples_test.sh SOURCE_DIR ADDR2LINE PROGRAM SCRATCH_DIR
set -u
source=$1
addr2line=$2
program=$3
scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
page=$source/docs/exit-codes.md

# case WHAT WANT SED-SCRIPT: the page changed by SED-SCRIPT, checked; WANT
# is pass or fail.
case_of() {
  sed "$3" "$page" >"$scratch/page.md"
  if cmp -s "$page" "$scratch/page.md" && [ -n "$3" ]; then
    echo "FAIL $1: the change did not apply"
    failures=$((failures + 1))
    return
  fi
  got=fail
  DOC_EXAMPLES_PAGE=$scratch/page.md sh "$source/scripts/doc_examples.sh" check linux "$addr2line" "$program" \
    >"$scratch/out" 2>&1 && got=pass
  if [ "$got" != "$2" ]; then
    echo "FAIL $1: $got, want $2"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
}

case_of "the page as it is" pass ""
case_of "other addresses" pass 's/0x00\([0-9A-F]\{6\}\)/0x7F\1/g'
case_of "other line numbers" pass 's/\(\.[hc]c*\):\([0-9]\)/\1:1\2/g'
case_of "another statement" fail 's/^#     checker_main();$/#     finish();/'
case_of "another file" fail '/^# \/usr\/src\/guestcheckers\/support\/startup.cc/s/startup.cc/termination.cc/'
case_of "a frame more" fail '/^# \/usr\/src\/guestcheckers\/support\/startup.cc/{p;n;p;}'
case_of "a call-chain line fewer" fail '/<!-- report example (Linux) -->/,/<!-- end/{/^  0x[0-9A-F]*$/{x;s/^/./;/^\.\.$/{x;d;};x;};}'
case_of "an address of seven digits" fail '/<!-- report example (Linux) -->/,/<!-- end/s/^Runtime error 2 at 0x0/Runtime error 2 at 0x/'
[ "$failures" -eq 0 ] && echo ok
[ "$failures" -eq 0 ]
