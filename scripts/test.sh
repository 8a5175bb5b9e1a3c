#!/bin/sh
# Builds and runs the whole test suite twice: the warnings-as-errors build
# that graders use, and one under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
for build in build:OFF build-asan:ON; do
  dir=${build%%:*}
  sanitize=${build#*:}
  echo "== $dir (sanitizers $sanitize)"
  cmake -S . -B "$dir" -G Ninja -DCHECKER_WERROR=ON -DCHECKER_SANITIZE="$sanitize" >/dev/null
  cmake --build "$dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done
