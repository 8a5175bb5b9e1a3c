#!/bin/sh
# Every unit of the tree keeps its file-local names apart from every
# other's (scripts/check_local_names.py, which join_sources.py runs on the
# units it joins), so that a one-file source can be the files joined as
# they stand; and the check names each way of breaking that rule, on units
# that break it.
#   local_names_test.sh SOURCE_DIR
set -u
source=$1
failures=0

if ! out=$(python3 "$source/scripts/check_local_names.py" "$source"); then
  printf '%s\n' "$out"
  echo "FAIL: units share file-local names: each .cc file keeps its own in a namespace named after it (namespace <file>_local), never in an anonymous namespace of its own or as static"
  failures=$((failures + 1))
fi

fixtures=$source/scripts/tests/local_names
out=$(python3 "$source/scripts/check_local_names.py" "$fixtures" first.cc second.cc)
status=$?
expected="second.cc:2: first_local is first.cc's own; each unit keeps its names in a namespace no other opens
second.cc:6: an anonymous namespace; keep the names in a namespace of the unit's own
second.cc:10: a static name at namespace scope; keep it in a namespace of the unit's own"
if [ "$status" -ne 1 ] || [ "$out" != "$expected" ]; then
  echo "FAIL: the check on units that share names gave exit $status and:"
  printf '%s\n' "$out"
  failures=$((failures + 1))
fi

# A using-directive at namespace scope: a fault only in a unit to be joined.
if ! out=$(python3 "$source/scripts/check_local_names.py" "$fixtures" third.cc); then
  echo "FAIL: a unit that is not joined may hold a using-directive, but the check said:"
  printf '%s\n' "$out"
  failures=$((failures + 1))
fi
out=$(python3 "$source/scripts/check_local_names.py" --joined "$fixtures" first.cc third.cc)
status=$?
expected="third.cc:6: a using-directive at namespace scope, which would reach the units joined after it; put it inside a function"
if [ "$status" -ne 1 ] || [ "$out" != "$expected" ]; then
  echo "FAIL: the check on joined units gave exit $status and:"
  printf '%s\n' "$out"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "local names: kept apart"
[ "$failures" -eq 0 ]
