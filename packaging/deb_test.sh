#!/bin/sh
# Builds the Debian package from a build directory, unpacks it into a
# scratch root and runs what it holds from there, on its own examples.
#   deb_test.sh BUILD_DIR VERSION
# Exit code 77 (skipped) when the Debian tools are not installed.
set -u
build=$1
version=$2
for tool in cpack dpkg-deb dpkg; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: Debian package not checked"
    exit 77
  fi
done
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
set -- "$scratch"/package/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: want one .deb, got: $*"; exit 1; }
deb=$1

[ "$(dpkg-deb -f "$deb" Package)" = guestcheckers ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"

# Exactly these files: no test program, nothing of the build.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$scratch/contents"
sort >"$scratch/want" <<'EOF'
./usr/bin/groupcheck
./usr/bin/partitioncheck
./usr/libexec/guestcheckers/groupcheck-cms
./usr/libexec/guestcheckers/groupcheck-exitcode
./usr/libexec/guestcheckers/groupcheck-validator
./usr/libexec/guestcheckers/partitioncheck-cms
./usr/libexec/guestcheckers/partitioncheck-exitcode
./usr/libexec/guestcheckers/partitioncheck-validator
./usr/share/doc/guestcheckers/adapters.md
./usr/share/doc/guestcheckers/examples/group-accepted.txt
./usr/share/doc/guestcheckers/examples/group-rejected.txt
./usr/share/doc/guestcheckers/examples/input.txt
./usr/share/doc/guestcheckers/examples/partition-accepted.txt
./usr/share/doc/guestcheckers/examples/partition-rejected.txt
./usr/share/doc/guestcheckers/examples/sample.txt
./usr/share/man/man1/groupcheck.1
./usr/share/man/man1/partitioncheck.1
EOF
if ! cmp -s "$scratch/want" "$scratch/contents"; then
  fail "package contents differ from the expected list:"
  diff "$scratch/want" "$scratch/contents"
fi

root=$scratch/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
bin=$root/usr/bin
files=$root/usr/share/doc/guestcheckers/examples

# expect_run CODE EXPECTED_OUTPUT PROGRAM ARGUMENTS...: the exact bytes
# on standard output (given as printf text) and the exit code.
expect_run() {
  want_code=$1
  want_output=$2
  shift 2
  "$@" >"$scratch/out" 2>&1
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

# The installed judge front-ends run as they are, and name the documentation
# the package really installs.
"$root/usr/libexec/guestcheckers/partitioncheck-exitcode" \
  "$files/input.txt" "$files/partition-rejected.txt" "$files/sample.txt" 2>/dev/null
code=$?
[ "$code" -eq 1 ] || fail "installed partitioncheck-exitcode: exit code $code, want 1"
"$root/usr/libexec/guestcheckers/groupcheck-cms" 2>"$scratch/usage"
grep -Fq "installed as $root/usr/share/doc/guestcheckers/adapters.md." "$scratch/usage" ||
  fail "groupcheck-cms's usage does not name /usr/share/doc/guestcheckers/adapters.md"

# The installed pages are the ones that man reads.
if command -v man >/dev/null 2>&1; then
  for page in groupcheck partitioncheck; do
    MANPATH=$root/usr/share/man MANWIDTH=80 man "$page" 2>/dev/null | grep -q "^NAME" ||
      fail "man $page does not show the installed page"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "Debian package $(basename "$deb"): all passed"
