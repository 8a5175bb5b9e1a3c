#!/bin/sh
# Builds both checkers and runs each on the bundled examples, showing what
# it writes (turned from the DOS code page into UTF-8) and its exit code.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build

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
show build/groupcheck/groupcheck $e/input.txt $e/group-accepted.txt
show build/groupcheck/groupcheck $e/input.txt $e/group-rejected.txt
show build/partitioncheck/partitioncheck $e/input.txt $e/sample.txt $e/partition-accepted.txt
show build/partitioncheck/partitioncheck $e/input.txt $e/sample.txt $e/partition-rejected.txt
show build/groupcheck/groupcheck $e/input.txt $e/no-such-answer.txt
