#!/bin/sh
# Builds the Windows zip from a build directory and checks what it holds:
# the programs, the README and the manual pages as text, these in CR LF,
# and every entry with the release's time (the caller's SOURCE_DATE_EPOCH
# left out) and nothing else, so that a second zip made later is the same.
#   windows_zip_test.sh BUILD_DIR VERSION SOURCE_DIR
# Exit code 77 (skipped), with the reason, when python3 is missing: it
# reads the zip's entry headers.
set -u
build=$1
version=$2
source=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zip-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G ZIP -B "$scratch/package") >"$scratch/cpack.log" 2>&1 || {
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

# Text for Windows: CR LF line ends, the same lines as the source's.
crlf_only() {  # FILE: every line ends in CR LF, and there are lines
  lines=$(wc -l <"$1")
  crlf=$(grep -c "$(printf '\r')\$" "$1")
  [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] && [ -z "$(tail -c 1 "$1")" ]
}
for file in README.md groupcheck.txt partitioncheck.txt; do
  [ -f "$top/$file" ] || continue
  crlf_only "$top/$file" || { echo "FAIL: $file: not every line ends in CR LF"; failures=$((failures + 1)); }
done
tr -d '\r' <"$top/README.md" | cmp -s - "$source/README.md" ||
  { echo "FAIL: README.md: other text than the source's"; failures=$((failures + 1)); }
# The examples are the checkers' input, as they are in the source.
cmp -s "$top/examples/input.txt" "$source/examples/input.txt" ||
  { echo "FAIL: examples/input.txt differs from the source's"; failures=$((failures + 1)); }

# Later: the same bytes.
start=$(date +%s)
while [ "$(date +%s)" -eq "$start" ]; do sleep 0.2; done
(cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G ZIP -B "$scratch/again") >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  echo "FAIL: cpack again"
  exit 1
}
cmp "$zip" "$scratch/again/$(basename "$zip")" || { echo "FAIL: a zip made a second later differs"; failures=$((failures + 1)); }

if ! command -v python3 >/dev/null 2>&1; then
  [ "$failures" -eq 0 ] || exit 1
  echo "python3 is not installed (sh scripts/setup.sh installs it): the zip's entry headers not checked"
  exit 77
fi
# Each entry: 2026-12-21 12:00:00, the release's date, and no extra field
# (access and creation times, owner) in its local or its central header.
python3 - "$zip" <<'CHECK' || failures=$((failures + 1))
import struct, sys, zipfile
failed = 0
with open(sys.argv[1], "rb") as raw, zipfile.ZipFile(sys.argv[1]) as z:
    for info in z.infolist():
        raw.seek(info.header_offset + 26)
        name_length, local_extra = struct.unpack("<HH", raw.read(4))
        if info.date_time != (2026, 12, 21, 12, 0, 0) or info.extra or local_extra:
            print(f"FAIL: {info.filename}: time {info.date_time}, extra fields of"
                  f" {len(info.extra)} and {local_extra} bytes")
            failed += 1
sys.exit(1 if failed else 0)
CHECK

[ "$failures" -eq 0 ] && echo "ok: $zip"
[ "$failures" -eq 0 ]
