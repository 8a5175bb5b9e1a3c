#!/bin/sh
# Each page's date (the third field of .TH) is the release's date, which
# the packaging gives the changelog as CHECKER_RELEASE_DATE.
#   date_test.sh PACKAGING_CMAKELISTS PAGE...
set -u
release=$(sed -n 's/^set(CHECKER_RELEASE_DATE "\(.*\)")$/\1/p' "$1")
shift
day=$(date -u -d "$release" +%Y-%m-%d) || { echo "FAIL: no release date in the packaging"; exit 1; }
failures=0
for page in "$@"; do
  got=$(awk '$1 == ".TH" { print $4; exit }' "$page")
  if [ "$got" != "$day" ]; then
    echo "FAIL: $page is dated '$got', the release $day"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "every page is dated $day"
[ "$failures" -eq 0 ]
