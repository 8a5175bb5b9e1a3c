#!/bin/sh
# The README and its pages in the source tree: every link resolves, and
# the suites that docs/building.md lists are scripts/test.sh's, in its
# order.
#   docs_test.sh SOURCE_DIR
set -u
top=$1
failures=0
cd "$top" || exit 1
sh scripts/check_links.sh README.md docs/*.md adapters/README.md || failures=$((failures + 1))

in_script=$(sed -n 's/^  suite \([A-Za-z0-9_-]*\) .*/\1/p' scripts/test.sh | tr '\n' ' ')
in_page=$(awk '
  /^\| suite \| what \| directory \|$/ { table = 1; next }
  table && /^\| ---/ { next }
  table && /^\| `/ { name = $0; sub(/^\| `/, "", name); sub(/`.*/, "", name); printf "%s ", name; next }
  table { exit }' docs/building.md)
if [ -z "$in_script" ] || [ "$in_script" != "$in_page" ]; then
  echo "FAIL: scripts/test.sh runs the suites '$in_script', docs/building.md lists '$in_page'"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo ok
[ "$failures" -eq 0 ]
