#!/bin/sh
# Builds the Windows zip from a build directory and checks what it holds:
# the programs, the judge front-ends, the README with its pages, the
# front-ends' README, the licence and the manual pages as text, these in
# CR LF, their links resolving in the unpacked zip, and every entry with the release's
# time (the caller's SOURCE_DATE_EPOCH left out) and nothing else, so that
# a second zip made later is the same. With WINE, a front-end run from the
# unpacked zip as a judge calls it, and its usage naming the zip's
# adapters\README.md.
#   windows_zip_test.sh BUILD_DIR VERSION SOURCE_DIR SYSTEM [WINE]
# CHECKERS names the checkers (words separated by spaces, from
# cmake/checkers.cmake).
# SYSTEM names the zip's processor: windows-x86_64 or windows-i686.
# Exit code 77 (skipped), with the reason, when python3 is missing: it
# reads the zip's entry headers.
set -u
build=$1
version=$2
source=$3
system=$4
wine=${5:-}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zip-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G ZIP -B "$scratch/package") >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
}
zip="$scratch/package/guestcheckers-$version-$system.zip"
[ -f "$zip" ] || { echo "FAIL: no $zip"; ls "$scratch/package"; exit 1; }
(cd "$scratch" && cmake -E tar xf "$zip") || { echo "FAIL: unpacking"; exit 1; }
top="$scratch/guestcheckers-$version-$system"
failures=0
programs=
pages=
frontends=
for checker in $CHECKERS; do
  programs="$programs bin/$checker.exe"
  pages="$pages $checker.txt"
  for convention in $(sed -n 's/^\([a-z][a-z0-9]*\) .*/\1/p' "$source/adapters/conventions.txt"); do
    frontends="$frontends judge/$checker-$convention.exe"
  done
done
# The jury's tools and their pages (adapters/tools.txt).
tools=
tool_pages=
for checker in $CHECKERS; do
  for tool in $(sed -n 's/^\([a-z][a-z0-9]*\) .*/\1/p' "$source/adapters/tools.txt"); do
    tools="$tools bin/$checker-$tool.exe"
    tool_pages="$tool_pages $checker-$tool.txt"
  done
done
# shellcheck disable=SC2086 # the programs' names, one word each
for file in $programs $frontends $tools $tool_pages README.md LICENSE adapters/README.md docs/formats.md $pages examples/input.txt; do
  [ -s "$top/$file" ] || { echo "FAIL: $file missing or empty"; failures=$((failures + 1)); }
done
# Nothing else in judge\: the eight front-ends, and no test program.
found=$(cd "$top" && find judge -type f | sort | tr '\n' ' ')
# shellcheck disable=SC2086 # the front-ends' names, one word each
[ "$found" = "$(printf '%s\n' $frontends | sort | tr '\n' ' ')" ] ||
  { echo "FAIL: judge holds $found"; failures=$((failures + 1)); }
# The manual pages as plain text: no formatting escapes left.
for page in $CHECKERS; do
  if grep -q "$(printf '\033')\|$(printf '\010')" "$top/$page.txt"; then
    echo "FAIL: $page.txt holds escapes"
    failures=$((failures + 1))
  fi
  grep -q "$page" "$top/$page.txt" || { echo "FAIL: $page.txt does not name $page"; failures=$((failures + 1)); }
  # The Windows programs' own page: their codes, not Linux's debug
  # package or /proc.
  # Its words joined again where groff broke them (a hyphen, U+2010, at a
  # line's end).
  flat=$(tr '\r\n' '  ' <"$top/$page.txt" | sed "s/$(printf '\342\200\220') *//g" | tr -s ' ')
  case "$flat" in
    *"On Windows an error of the system is given by its Windows number"*) ;;
    *) echo "FAIL: $page.txt has no Windows codes"; failures=$((failures + 1)) ;;
  esac
  case "$flat" in
    *guestcheckers-dbg* | */proc/self/mem*) echo "FAIL: $page.txt holds the Linux passages"; failures=$((failures + 1)) ;;
  esac
done

# Text for Windows: CR LF line ends, the same lines as the source's.
crlf_only() {  # FILE: every line ends in CR LF, and there are lines
  lines=$(wc -l <"$1")
  crlf=$(grep -c "$(printf '\r')\$" "$1")
  [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] && [ -z "$(tail -c 1 "$1")" ]
}
texts="README.md LICENSE adapters/README.md $(cd "$source" && ls docs/*.md | tr '\n' ' ')"
for file in $texts $pages; do
  [ -f "$top/$file" ] || { echo "FAIL: no $file"; failures=$((failures + 1)); continue; }
  crlf_only "$top/$file" || { echo "FAIL: $file: not every line ends in CR LF"; failures=$((failures + 1)); }
done
for file in $texts; do
  [ -f "$top/$file" ] || continue
  tr -d '\r' <"$top/$file" | cmp -s - "$source/$file" ||
    { echo "FAIL: $file: other text than the source's"; failures=$((failures + 1)); }
done
# shellcheck disable=SC2086 # the pages' names, one word each
(cd "$top" && sh "$source/scripts/check_links.sh" README.md docs/*.md adapters/README.md) ||
  { echo "FAIL: links that do not resolve in the unpacked zip"; failures=$((failures + 1)); }

# A front-end from the zip, where a Windows judge finds it. Wine shows the
# Linux root as drive Z:.
if [ -n "$wine" ]; then
  windows_name() { printf 'Z:%s' "$1" | tr / '\\'; }
  exitcode=$top/judge/groupcheck-exitcode.exe
  ex=$top/examples
  "$wine" "$exitcode" "$(windows_name "$ex/input.txt")" "$(windows_name "$ex/group-rejected.txt")" \
    "$(windows_name "$ex/group-accepted.txt")" "$(windows_name "$scratch/result.txt")" -appes \
    </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 1 ] || { echo "FAIL: judge/groupcheck-exitcode.exe: exit code $code, want 1"; failures=$((failures + 1)); }
  printf '<?xml version="1.0" encoding="windows-1251"?><result outcome = "wrong-answer">K&#252;lalised 2 ja 1 ei v&#245;i olla samas grupis (guests 2 and 1 may not be in the same group)</result>\n' \
    >"$scratch/want"
  cmp -s "$scratch/want" "$scratch/result.txt" ||
    { echo "FAIL: judge/groupcheck-exitcode.exe: result file '$(cat "$scratch/result.txt")'"; failures=$((failures + 1)); }
  printf 'K\303\274lalised 2 ja 1 ei v\303\265i olla samas grupis\nproof: members 1 and 2 on line 2 of the answer, guests 2 and 1, are joined by the acquaintance pair 2 1 (input line 2)\n' >"$scratch/want"
  cmp -s "$scratch/want" "$scratch/stderr" ||
    { echo "FAIL: judge/groupcheck-exitcode.exe: standard error '$(cat "$scratch/stderr")'"; failures=$((failures + 1)); }
  # The jury's tool from bin\: the report, the graph without dot, and the
  # one line and code of --svg where no dot.exe is on PATH.
  explain=$top/bin/groupcheck-explain.exe
  "$wine" "$explain" "$(windows_name "$ex/input.txt")" "$(windows_name "$ex/group-rejected.txt")" \
    --dot "$(windows_name "$scratch/explained.dot")" </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 1 ] || { echo "FAIL: bin/groupcheck-explain.exe: exit code $code, want 1"; failures=$((failures + 1)); }
  [ "$(head -n 1 "$scratch/stdout")" = "verdict: rejected (exit code 1)" ] ||
    { echo "FAIL: bin/groupcheck-explain.exe says '$(cat "$scratch/stdout")'"; failures=$((failures + 1)); }
  grep -q '^graph explain {' "$scratch/explained.dot" 2>/dev/null ||
    { echo "FAIL: bin/groupcheck-explain.exe wrote no graph"; failures=$((failures + 1)); }
  "$wine" "$explain" "$(windows_name "$ex/input.txt")" "$(windows_name "$ex/group-rejected.txt")" \
    --svg "$(windows_name "$scratch/explained.svg")" </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 251 ] && [ "$(wc -l <"$scratch/stderr")" -eq 1 ] ||
    { echo "FAIL: --svg without dot.exe: exit code $code, '$(cat "$scratch/stderr")'"; failures=$((failures + 1)); }
  # The usage names the documentation beside the front-ends' folder.
  "$wine" "$exitcode" </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 3 ] || { echo "FAIL: usage: exit code $code, want 3"; failures=$((failures + 1)); }
  {
    printf 'usage: %s INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [RESULT_FILE [-appes]]\n' "$(windows_name "$exitcode")"
    printf "The judging systems' packages: adapters/README.md of the source, installed as %s.\n" \
      "$(windows_name "$top/adapters/README.md")"
  } >"$scratch/want"
  cmp -s "$scratch/want" "$scratch/stderr" ||
    { echo "FAIL: usage '$(cat "$scratch/stderr")', want '$(cat "$scratch/want")'"; failures=$((failures + 1)); }
fi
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
