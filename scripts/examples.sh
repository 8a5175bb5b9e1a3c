#!/bin/sh
# Builds the two checkers (in build-examples, a build directory of its own)
# and runs each on the bundled examples, showing what it writes (turned
# from the DOS code page into UTF-8) and its exit code.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh build
build=build-examples
sh scripts/configure.sh "$build" -DCHECKER_TESTS=OFF
cmake --build "$build" --target groupcheck partitioncheck

output=$(mktemp)
trap 'rm -f "$output"' EXIT

show() {
  echo "\$ $*"
  status=0
  "$@" >"$output" || status=$?
  iconv -f CP850 -t UTF-8 <"$output" | tr -d '\r'
  echo "exit code $status"
  echo
}

e=examples
g=$build/groupcheck/groupcheck
p=$build/partitioncheck/partitioncheck
show "$g" $e/input.txt $e/group-accepted.txt
show "$g" $e/input.txt $e/group-rejected.txt
show "$p" $e/input.txt $e/sample.txt $e/partition-accepted.txt
show "$p" $e/input.txt $e/sample.txt $e/partition-rejected.txt
echo "The last run names an answer file that does not exist: a deliberate"
echo "run-time error (exit code 2, a missing file), with its report."
echo
show "$g" $e/input.txt $e/no-such-answer.txt
