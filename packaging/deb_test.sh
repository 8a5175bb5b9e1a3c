#!/bin/sh
# Builds the Debian packages from a build directory, checks them with
# lintian, unpacks them into a scratch root and runs what they hold from
# there, on their own examples.
#   deb_test.sh BUILD_DIR VERSION [ARCHITECTURE [ADDR2LINE [READELF]]]
# ARCHITECTURE is the packages' (this machine's by default); ADDR2LINE and
# READELF are the build's binutils. A cross build's programs run through
# the emulator in CHECKER_EMULATOR (its words separated by spaces).
# CHECKERS and CONVENTIONS name the checkers and the judging conventions
# (cmake/checkers.cmake, adapters/conventions.txt), words separated by
# spaces: the package holds each checker and its front-end of each.
# Exit code 77 (skipped) when the Debian tools are not installed.
set -u
build=$1
version=$2
architecture=${3:-$(dpkg --print-architecture)}
addr2line=${4:-addr2line}
readelf=${5:-readelf}
emulator=${CHECKER_EMULATOR:-}
source=$(cd "$(dirname "$0")/.." && pwd)
for tool in cpack dpkg-deb dpkg; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: Debian package not checked"
    exit 77
  fi
done
# lintian's verdict is part of the test (scripts/setup.sh installs it).
if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed: run sh scripts/setup.sh"
  exit 1
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/deb-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

(cd "$build" && cpack -G DEB -B "$scratch/package") >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
}
deb=$scratch/package/guestcheckers_${version}_${architecture}.deb
dbg=$scratch/package/guestcheckers-dbg_${version}_${architecture}.deb
set -- "$scratch"/package/*.deb
[ $# -eq 2 ] && [ -f "$deb" ] && [ -f "$dbg" ] || { echo "FAIL: want $deb and $dbg, got: $*"; exit 1; }

# Errors and warnings fail; the override for the static programs says why
# they are static.
lintian --fail-on error,warning "$deb" "$dbg" >"$scratch/lintian" 2>&1 || {
  cat "$scratch/lintian"
  fail "lintian"
}

[ "$(dpkg-deb -f "$deb" Package)" = guestcheckers ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$architecture" ] || fail "architecture is not $architecture"
[ "$(dpkg-deb -f "$dbg" Architecture)" = "$architecture" ] || fail "debug package's architecture is not $architecture"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
case $maintainer in
  *@*.invalid\>* | *@example.* | "") fail "maintainer is a placeholder: $maintainer" ;;
esac
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
[ "$(dpkg-deb -f "$dbg" Package)" = guestcheckers-dbg ] || fail "debug package name"
[ "$(dpkg-deb -f "$dbg" Depends)" = "guestcheckers (= $version)" ] || fail "debug package depends"

# Each program under usr/, relative to it: the checkers, their front-ends
# and the jury's tools (adapters/tools.txt); and each manual page.
[ -n "${CHECKERS:-}" ] && [ -n "${CONVENTIONS:-}" ] || { echo "FAIL: CHECKERS and CONVENTIONS are not given"; exit 1; }
programs=
pages=
for checker in $CHECKERS; do
  programs="$programs bin/$checker"
  pages="$pages $checker"
  for convention in $CONVENTIONS; do
    programs="$programs libexec/guestcheckers/$checker-$convention"
  done
  for tool in $(sed -n 's/^\([a-z][a-z0-9]*\) .*/\1/p' "$source/adapters/tools.txt"); do
    programs="$programs bin/$checker-$tool"
    pages="$pages $checker-$tool"
  done
done

# Exactly these files: no test program, nothing of the build.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$scratch/contents"
{
  for program in $programs; do echo "./usr/$program"; done
  for page in $pages; do echo "./usr/share/man/man1/$page.1.gz"; done
  cat <<'EOF'
./usr/share/doc/guestcheckers/LICENSE
./usr/share/doc/guestcheckers/README.md
./usr/share/doc/guestcheckers/adapters/README.md
./usr/share/doc/guestcheckers/changelog.gz
./usr/share/doc/guestcheckers/copyright
./usr/share/doc/guestcheckers/docs/building.md
./usr/share/doc/guestcheckers/docs/exit-codes.md
./usr/share/doc/guestcheckers/docs/faults.md
./usr/share/doc/guestcheckers/docs/formats.md
./usr/share/doc/guestcheckers/docs/judges.md
./usr/share/doc/guestcheckers/docs/platforms.md
./usr/share/doc/guestcheckers/examples/group-accepted.txt
./usr/share/doc/guestcheckers/examples/group-rejected.txt
./usr/share/doc/guestcheckers/examples/input.txt
./usr/share/doc/guestcheckers/examples/partition-accepted.txt
./usr/share/doc/guestcheckers/examples/partition-rejected.txt
./usr/share/doc/guestcheckers/examples/sample.txt
./usr/share/lintian/overrides/guestcheckers
EOF
} | sort >"$scratch/want"
if ! cmp -s "$scratch/want" "$scratch/contents"; then
  fail "package contents differ from the expected list:"
  diff "$scratch/want" "$scratch/contents"
fi

root=$scratch/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
dpkg -x "$dbg" "$root" || { echo "FAIL: dpkg -x debug package"; exit 1; }
bin=$root/usr/bin
files=$root/usr/share/doc/guestcheckers/examples

# The debug package: the papers, and one debug file for each program and
# judge front-end, named by its build ID.
dpkg-deb -c "$dbg" | awk '$1 !~ /^d/ { print $6 }' | sort >"$scratch/dbg_contents"
for program in $programs; do
  id=$("$readelf" -n "$root/usr/$program" | sed -n 's/^ *Build ID: //p')
  [ -n "$id" ] || fail "$program has no build ID"
  echo "./usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug"
done >"$scratch/dbg_want"
printf '%s\n' ./usr/share/doc/guestcheckers-dbg/changelog.gz \
  ./usr/share/doc/guestcheckers-dbg/copyright >>"$scratch/dbg_want"
sort -o "$scratch/dbg_want" "$scratch/dbg_want"
if ! cmp -s "$scratch/dbg_want" "$scratch/dbg_contents"; then
  fail "debug package contents differ from the expected list:"
  diff "$scratch/dbg_want" "$scratch/dbg_contents"
fi

# The programs are stripped, and a report of the installed program, whose
# addresses are those of the build, resolves by the README's recipe
# (error address minus one) against its debug file.
for program in $CHECKERS; do
  installed=$bin/$program
  "$readelf" -S "$installed" | grep -q -e '\.symtab' -e '\.debug_' && fail "$program is not stripped"
  id=$("$readelf" -n "$installed" | sed -n 's/^ *Build ID: //p')
  debug=$root/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug
  set -- "$scratch/no-such-input" x
  [ "$program" = partitioncheck ] && set -- "$@" y
  report=$($emulator "$installed" "$@" | head -n 1 | tr -d '\r')
  built=$($emulator "$build/$program/$program" "$@" | head -n 1 | tr -d '\r')
  [ "$report" = "$built" ] || fail "$program: installed report '$report', built '$built'"
  address=${report##*0x}
  case $address in
    [0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]) ;;
    *) fail "$program: no report address in '$report'"; continue ;;
  esac
  lines=$("$addr2line" -i -e "$debug" "$(printf '0x%x' $((0x$address - 1)))")
  echo "$lines" | tail -n 1 | grep -q "/$program/$program\.cc:[0-9]" ||
    fail "$program: addr2line on the debug file says: $lines"
done

# expect_run CODE EXPECTED_OUTPUT PROGRAM ARGUMENTS...: the exact bytes
# on standard output (given as printf text) and the exit code.
expect_run() {
  want_code=$1
  want_output=$2
  shift 2
  $emulator "$@" >"$scratch/out" 2>&1
  code=$?
  printf "$want_output" >"$scratch/want_out"
  [ "$code" -eq "$want_code" ] || fail "$*: exit code $code, want $want_code"
  cmp -s "$scratch/want_out" "$scratch/out" || fail "$*: output differs"
}

expect_run 0 'Grupp koosk\344laline\r\nKorras\r\n' \
  "$bin/groupcheck" "$files/input.txt" "$files/group-accepted.txt"
expect_run 1 'K\201lalised 2 ja 1 ei v\344i olla samas grupis\r\n' \
  "$bin/groupcheck" "$files/input.txt" "$files/group-rejected.txt"
expect_run 0 'Grupid koosk\344lalised\r\nKorras\r\n' \
  "$bin/partitioncheck" "$files/input.txt" "$files/sample.txt" "$files/partition-accepted.txt"
expect_run 1 'K\201lalised 1 ja 2 ei v\344i olla samas grupis\r\n' \
  "$bin/partitioncheck" "$files/input.txt" "$files/sample.txt" "$files/partition-rejected.txt"

# The installed jury's tools explain a verdict, and draw it without dot.
$emulator "$bin/groupcheck-explain" "$files/input.txt" "$files/group-rejected.txt" \
  --dot "$scratch/explained.dot" >"$scratch/explained" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "installed groupcheck-explain: exit code $code, want 1"
[ "$(head -n 1 "$scratch/explained")" = "verdict: rejected (exit code 1)" ] ||
  fail "installed groupcheck-explain says: $(head -n 1 "$scratch/explained")"
grep -q '^graph explain {' "$scratch/explained.dot" || fail "installed groupcheck-explain wrote no graph"
$emulator "$bin/partitioncheck-explain" "$files/input.txt" "$files/sample.txt" "$files/partition-accepted.txt" \
  >/dev/null 2>&1
code=$?
[ "$code" -eq 0 ] || fail "installed partitioncheck-explain: exit code $code, want 0"

# The installed judge front-ends run as they are, and name the documentation
# the package really installs.
$emulator "$root/usr/libexec/guestcheckers/partitioncheck-exitcode" \
  "$files/input.txt" "$files/partition-rejected.txt" "$files/sample.txt" 2>/dev/null
code=$?
[ "$code" -eq 1 ] || fail "installed partitioncheck-exitcode: exit code $code, want 1"
$emulator "$root/usr/libexec/guestcheckers/groupcheck-cms" 2>"$scratch/usage"
grep -Fq "installed as $root/usr/share/doc/guestcheckers/adapters/README.md." "$scratch/usage" ||
  fail "groupcheck-cms's usage does not name /usr/share/doc/guestcheckers/adapters/README.md"
# The README's and its pages' links hold where the package puts them.
doc=$root/usr/share/doc/guestcheckers
sh "$(dirname "$0")/../scripts/check_links.sh" "$doc/README.md" "$doc"/docs/*.md "$doc/adapters/README.md" ||
  fail "links that do not resolve in the installed documentation"

# The installed pages are the ones that man reads.
if command -v man >/dev/null 2>&1; then
  for page in $pages; do
    MANPATH=$root/usr/share/man MANWIDTH=80 man "$page" 2>/dev/null | grep -q "^NAME" ||
      fail "man $page does not show the installed page"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "Debian packages $(basename "$deb") and $(basename "$dbg"): all passed"
