#!/bin/sh
# scripts/configure.sh on a directory a grader configured by hand with
# Makefiles: it must keep that generator (cmake refuses another one), and
# give Ninja to a new directory. And a build without python3, which writes
# the judges' source packages, stops, naming it, rather than leave them out.
#   configure_test.sh SOURCE_DIR SCRATCH_DIR
set -u
source=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0

generator() {
  sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$1/CMakeCache.txt"
}

cmake -S "$source" -B "$scratch/by-hand" -G "Unix Makefiles" -DCHECKER_TESTS=OFF >/dev/null || exit 1
if ! sh "$source/scripts/configure.sh" "$scratch/by-hand" -DCHECKER_TESTS=OFF; then
  echo "FAIL configure.sh on a Makefiles directory"
  failures=$((failures + 1))
fi
[ "$(generator "$scratch/by-hand")" = "Unix Makefiles" ] || {
  echo "FAIL the Makefiles directory now has generator $(generator "$scratch/by-hand")"
  failures=$((failures + 1))
}

if command -v ninja >/dev/null 2>&1; then
  sh "$source/scripts/configure.sh" "$scratch/new" -DCHECKER_TESTS=OFF || failures=$((failures + 1))
  [ "$(generator "$scratch/new")" = "Ninja" ] || {
    echo "FAIL a new directory has generator $(generator "$scratch/new")"
    failures=$((failures + 1))
  }
fi
# A python3 that is not there, as on a machine without it.
if cmake -S "$source" -B "$scratch/no-python3" -DCHECKER_TESTS=OFF \
  -DPython3_EXECUTABLE="$scratch/none/python3" >"$scratch/no-python3.log" 2>&1; then
  echo "FAIL without python3 the build configured"
  failures=$((failures + 1))
elif ! tr '\n' ' ' <"$scratch/no-python3.log" | grep -q "python3 not found: .*build/judge/kattis-source/"; then
  echo "FAIL without python3 the build stopped without naming it:"
  cat "$scratch/no-python3.log"
  failures=$((failures + 1))
fi
rm -rf "$scratch"
[ "$failures" -eq 0 ]
