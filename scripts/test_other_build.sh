#!/bin/sh
# Builds both checkers another way than the suite's own builds (another
# compiler, or flags a judge's own compile line may give) in BUILD_DIR and
# runs the end-to-end tests against them, writing ctest's JUnit results to
# JUNIT_FILE. The exit codes and the output must be those of the normal
# build; only a report's call chain may differ. Tests that read the
# chain's contents or the addresses' source lines, which depend on how the
# compiler lays out frames and code, are left out by EXCLUDE (a ctest
# regular expression). Exits with ctest's status.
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

sh scripts/setup.sh tests clang
# As many jobs as scripts/test.sh gives this suite; alone, one a core (8 at most).
jobs=${TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -n "${TEST_JOBS:-}" ] || [ "$jobs" -le 8 ] || jobs=8
# shellcheck disable=SC2086
sh scripts/configure.sh "$dir" -DCHECKER_WERROR=ON $options
cmake --build "$dir" --parallel "$jobs" --target end_to_end_tests
ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L end_to_end -E "$exclude" --output-junit "$junit"
