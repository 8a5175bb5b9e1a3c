#!/bin/sh
# Builds both checkers another way than the suite's own builds (another
# compiler, or flags a judge's own compile line may give) in BUILD_DIR and
# runs the end-to-end tests against them, writing ctest's JUnit results to
# JUNIT_FILE. The exit codes and the output must be those of the normal
# build, the report's shape included; tests that cannot hold for such a
# build are left out by EXCLUDE (a ctest regular expression; empty: none).
# Exits with ctest's status.
#
#   test_other_build.sh BUILD_DIR EXCLUDE [CMAKE OPTION]... JUNIT_FILE
set -eu
cd "$(dirname "$0")/.."
dir=$1
exclude=$2
shift 2
options=""
junit=""
for argument in "$@"; do
  [ -z "$junit" ] || options="$options $junit"
  junit=$argument
done
case "$junit" in
  /*) ;;
  *) junit=$PWD/$junit ;;
esac

sh scripts/setup.sh clang++ clang
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
# shellcheck disable=SC2086
sh scripts/configure.sh "$dir" -DCHECKER_WERROR=ON $options
cmake --build "$dir" --parallel "$jobs" --target end_to_end_tests
if [ -n "$exclude" ]; then
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L end_to_end -E "$exclude" --output-junit "$junit"
else
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L end_to_end --output-junit "$junit"
fi
