#!/bin/sh
# Configures a build directory of the tree, with Ninja when it is new and
# with whatever generator it already has otherwise, so that a directory a
# grader configured by hand (with Makefiles, say) is used as it is.
#
#   configure.sh BUILD_DIR [CMAKE OPTION]...
set -eu
cd "$(dirname "$0")/.."
dir=$1
shift
if [ -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "$@" >/dev/null
else
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
fi
