#!/bin/sh
# Builds the Windows zip from a build directory and checks what it holds.
#   windows_zip_test.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zip-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G ZIP -B "$scratch/package") >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
}
zip="$scratch/package/guestcheckers-$version-windows-x86_64.zip"
[ -f "$zip" ] || { echo "FAIL: no $zip"; ls "$scratch/package"; exit 1; }
(cd "$scratch" && cmake -E tar xf "$zip") || { echo "FAIL: unpacking"; exit 1; }
top="$scratch/guestcheckers-$version-windows-x86_64"
failures=0
for file in bin/groupcheck.exe bin/partitioncheck.exe README.md groupcheck.txt partitioncheck.txt examples/input.txt; do
  [ -s "$top/$file" ] || { echo "FAIL: $file missing or empty"; failures=$((failures + 1)); }
done
# The manual pages as plain text: no formatting escapes left.
for page in groupcheck partitioncheck; do
  if grep -q "$(printf '\033')\|$(printf '\010')" "$top/$page.txt"; then
    echo "FAIL: $page.txt holds escapes"
    failures=$((failures + 1))
  fi
  grep -q "$page" "$top/$page.txt" || { echo "FAIL: $page.txt does not name $page"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] && echo "ok: $zip"
[ "$failures" -eq 0 ]
