#!/bin/sh
# Runs one judge adapter the way its judging system calls it, on both
# checkers, and checks the verdict it gives and the message it leaves. The
# accepted and rejected answers are those of examples/; tests/files/ has
# the broken ones.
#
#   adapter_test.sh ADAPTER GROUPCHECK PARTITIONCHECK
#
# ADAPTER is output_validator, score_checker or exitcode_checker.
set -u
if ! command -v iconv >/dev/null 2>&1; then
  echo "iconv is not installed: the adapters cannot convert messages"
  exit 77
fi

adapter=$1
groupcheck=$2
partitioncheck=$3
here=$(cd "$(dirname -- "$0")" && pwd)
adapters=$(dirname -- "$here")
files=$here/files
examples=$(dirname -- "$adapters")/examples
scratch=$(mktemp -d "${TMPDIR:-/tmp}/adapter-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
missing=$scratch/missing.txt
failures=0

fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}

# run_adapter INPUT SAMPLE ANSWER: calls the adapter by its convention and
# leaves its verdict as one word in $got and its message in $scratch/message.
run_adapter() {
  rm -rf "$scratch/feedback" "$scratch/message"
  mkdir "$scratch/feedback"
  case $adapter in
    output_validator)
      sh "$adapters/output_validator.sh" "$1" "$2" "$scratch/feedback" <"$3" \
        >"$scratch/stdout" 2>"$scratch/stderr"
      code=$?
      cp "$scratch/feedback/judgemessage.txt" "$scratch/message" 2>/dev/null ||
        fail "no judgemessage.txt"
      case $code in
        42) got=accepted ;;
        43) got=wrong ;;
        1) got=judge_error ;;
        *) got="exit code $code" ;;
      esac ;;
    score_checker)
      sh "$adapters/score_checker.sh" "$1" "$2" "$3" >"$scratch/stdout" 2>"$scratch/message"
      code=$?
      score=$(head -n 1 "$scratch/stdout")
      case $code:$score in
        0:1.0) got=accepted ;;
        0:0.0) got=wrong ;;
        1:) got=judge_error ;;
        *) got="exit code $code, score '$score'" ;;
      esac ;;
    exitcode_checker)
      sh "$adapters/exitcode_checker.sh" "$1" "$3" "$2" >"$scratch/stdout" 2>"$scratch/message"
      code=$?
      case $code in
        0) got=accepted ;;
        1) got=wrong ;;
        2) got=presentation ;;
        3) got=judge_error ;;
        *) got="exit code $code" ;;
      esac ;;
  esac
}

# What the adapter's convention makes of each verdict of the policy.
expected_word() {
  case $1:$adapter in
    malformed:exitcode_checker) echo presentation ;;
    malformed:* | rejected:*) echo wrong ;;
    *) echo "$1" ;;
  esac
}

# check NAME PROGRAM INPUT SAMPLE ANSWER VERDICT LINE
#   VERDICT: accepted, rejected, malformed or judge_error, by the policy
#   LINE: a line, in UTF-8, that the message must hold
check() {
  case_name="$1 ($2)"
  CHECKER=$2
  export CHECKER
  run_adapter "$3" "$4" "$5"
  want=$(expected_word "$6")
  [ "$got" = "$want" ] || fail "verdict: want $want, got $got"
  grep -Fqx -- "$7" "$scratch/message" || fail "message lacks the line '$7'"
  if LC_ALL=C grep -aq "$(printf '\r')" "$scratch/message"; then fail "message has CR"; fi
  if [ "$6" = judge_error ]; then
    grep -q '^judge error: ' "$scratch/message" || fail "message does not say judge error"
  elif grep -q '^judge error: ' "$scratch/message"; then
    fail "message says judge error"
  fi
  [ -s "$scratch/stdout" ] && [ "$adapter" != score_checker ] && fail "wrote to standard output"
}

g=$groupcheck
p=$partitioncheck
f=$files
e=$examples
report106='Runtime error 106 at 0x[0-9A-F]\{8\}$'

#     name                        program input                   sample          answer                        verdict     line
check accepted                    "$g" "$e/input.txt"             "$e/sample.txt" "$e/group-accepted.txt"       accepted    Korras
check rejected                    "$g" "$e/input.txt"             "$e/sample.txt" "$e/group-rejected.txt"       rejected    'Külalised 2 ja 1 ei või olla samas grupis'
check answer-bad-number           "$g" "$e/input.txt"             "$e/sample.txt" "$f/answer_bad_number.txt"    malformed   "presentation error: a number in the contestant's output cannot be read"
check answer-empty                "$g" "$e/input.txt"             "$e/sample.txt" "$f/empty.txt"                malformed   "presentation error: a number in the contestant's output cannot be read"
check input-bad-number            "$g" "$f/input_short.txt"       "$e/sample.txt" "$e/group-accepted.txt"       judge_error 'judge error: in the input file, run-time error 106: a number cannot be read'
check input-too-large             "$g" "$f/input_too_large.txt"   "$e/sample.txt" "$e/group-accepted.txt"       judge_error "judge error: run-time error 201: the input file exceeds the checker's limits of 100"
check input-missing               "$g" "$missing"                 "$e/sample.txt" "$e/group-accepted.txt"       judge_error 'judge error: run-time error 2: a file does not exist'

check accepted                    "$p" "$e/input.txt"             "$e/sample.txt" "$e/partition-accepted.txt"   accepted    Korras
check rejected                    "$p" "$e/input.txt"             "$e/sample.txt" "$e/partition-rejected.txt"   rejected    'Külalised 1 ja 2 ei või olla samas grupis'
check group-count                 "$p" "$e/input.txt"             "$e/sample.txt" "$f/partition_three_groups.txt" rejected  'Gruppide arv 3, peaks olema 2'
check rejected-sample-missing     "$p" "$e/input.txt"             "$missing"      "$e/partition-rejected.txt"   rejected    'Külalised 1 ja 2 ei või olla samas grupis'
check answer-bad-number           "$p" "$e/input.txt"             "$e/sample.txt" "$f/answer_bad_number.txt"    malformed   "presentation error: a number in the contestant's output cannot be read"
check answer-bad-sample-missing   "$p" "$e/input.txt"             "$missing"      "$f/answer_bad_number.txt"    malformed   "presentation error: a number in the contestant's output cannot be read"
check input-bad-number            "$p" "$f/input_short.txt"       "$e/sample.txt" "$e/partition-accepted.txt"   judge_error 'judge error: in the input file, run-time error 106: a number cannot be read'
check input-too-large             "$p" "$f/input_too_large.txt"   "$e/sample.txt" "$e/partition-accepted.txt"   judge_error "judge error: run-time error 201: the input file exceeds the checker's limits of 100"
check input-missing               "$p" "$missing"                 "$e/sample.txt" "$e/partition-accepted.txt"   judge_error 'judge error: run-time error 2: a file does not exist'
check sample-missing              "$p" "$e/input.txt"             "$missing"      "$e/partition-accepted.txt"   judge_error 'judge error: in the sample file, run-time error 2: a file does not exist'
check sample-bad-number           "$p" "$e/input.txt"             "$f/empty.txt"  "$e/partition-accepted.txt"   judge_error 'judge error: in the sample file, run-time error 106: a number cannot be read'

use() { CHECKER=$1; export CHECKER; }

# The contestant's 106 keeps the checker's report in the message.
case_name="report kept"
use "$g"
run_adapter "$e/input.txt" "$e/sample.txt" "$f/answer_bad_number.txt"
grep -q "$report106" "$scratch/message" || fail "no report line in the message"

# The checker's lines exactly: UTF-8 letters, LF line ends, nothing more.
case_name="message bytes"
use "$p"
run_adapter "$e/input.txt" "$e/sample.txt" "$f/partition_three_groups.txt"
printf 'Grupid koosk\303\265lalised\nGruppide arv 3, peaks olema 2\n' >"$scratch/want"
cmp -s "$scratch/want" "$scratch/message" || fail "message is not the checker's lines in UTF-8"

# Codes that only a faulty run gives: a stand-in checker of the same name.
mkdir "$scratch/stub"
printf '#!/bin/sh\nexit "$STUB_CODE"\n' >"$scratch/stub/groupcheck"
chmod +x "$scratch/stub/groupcheck"
while read -r STUB_CODE line; do
  export STUB_CODE
  check "exit-$STUB_CODE" "$scratch/stub/groupcheck" "$e/input.txt" "$e/sample.txt" \
    "$e/group-accepted.txt" judge_error "judge error: $line"
done <<'CODES'
101 run-time error 101: the checker's output cannot be written
200 run-time error 200: a processor fault in the checker
203 run-time error 203: a processor fault in the checker
217 run-time error 217: a processor fault in the checker
255 run-time error 255
CODES

check checker-not-found "$scratch/stub/partitioncheck" "$e/input.txt" "$e/sample.txt" \
  "$e/group-accepted.txt" judge_error "judge error: the checker '$scratch/stub/partitioncheck' cannot be run (exit code 127)"
check checker-unknown "$scratch/stub/sort" "$e/input.txt" "$e/sample.txt" \
  "$e/group-accepted.txt" judge_error "judge error: CHECKER '$scratch/stub/sort' is neither groupcheck nor partitioncheck"

if [ "$adapter" != output_validator ]; then
  # The system hands over a contestant file that is not there: its fault.
  check answer-missing "$g" "$e/input.txt" "$e/sample.txt" "$missing" judge_error \
    'judge error: run-time error 2: a file does not exist'
fi

if [ "$failures" -ne 0 ]; then
  echo "$adapter: $failures failed"
  exit 1
fi
echo "$adapter: all passed"
