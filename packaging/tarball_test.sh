#!/bin/sh
# Builds the tarball from a build directory, unpacks it and runs what it
# holds from there, on its own examples.
#   tarball_test.sh BUILD_DIR VERSION PROCESSOR
# A cross build's programs run through the emulator in CHECKER_EMULATOR.
set -u
build=$1
version=$2
processor=$3
emulator=${CHECKER_EMULATOR:-}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarball-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

(cd "$build" && cpack -G TGZ -B "$scratch/package") >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
}
name=guestcheckers-$version-linux-$processor
tarball=$scratch/package/$name.tar.gz
[ -f "$tarball" ] || { echo "FAIL: no $name.tar.gz, got: $(ls "$scratch/package")"; exit 1; }
tar -C "$scratch" -xzf "$tarball" || { echo "FAIL: tar"; exit 1; }
top=$scratch/$name
for file in bin/groupcheck bin/partitioncheck bin/groupcheck-explain bin/partitioncheck-explain \
  share/man/man1/groupcheck-explain.1.gz share/man/man1/partitioncheck-explain.1.gz \
  libexec/guestcheckers/groupcheck-validator \
  share/man/man1/groupcheck.1.gz share/doc/guestcheckers/adapters/README.md share/doc/guestcheckers/copyright \
  share/doc/guestcheckers/README.md share/doc/guestcheckers/LICENSE share/doc/guestcheckers/docs/formats.md; do
  [ -f "$top/$file" ] || fail "no $file in the tarball"
done
examples=$top/share/doc/guestcheckers/examples
$emulator "$top/bin/groupcheck" "$examples/input.txt" "$examples/group-rejected.txt" >"$scratch/out"
code=$?
printf 'K\201lalised 2 ja 1 ei v\344i olla samas grupis\r\n' >"$scratch/want"
[ "$code" -eq 1 ] || fail "groupcheck: exit code $code, want 1"
cmp -s "$scratch/want" "$scratch/out" || fail "groupcheck: output differs"
$emulator "$top/bin/partitioncheck" "$examples/input.txt" "$examples/sample.txt" \
  "$examples/partition-accepted.txt" >"$scratch/out"
code=$?
printf 'Grupid koosk\344lalised\r\nKorras\r\n' >"$scratch/want"
[ "$code" -eq 0 ] || fail "partitioncheck: exit code $code, want 0"
cmp -s "$scratch/want" "$scratch/out" || fail "partitioncheck: output differs"
$emulator "$top/bin/partitioncheck-explain" "$examples/input.txt" "$examples/sample.txt" \
  "$examples/partition-rejected.txt" >"$scratch/out"
code=$?
[ "$code" -eq 1 ] || fail "partitioncheck-explain: exit code $code, want 1"
[ "$(head -n 1 "$scratch/out")" = "verdict: rejected (exit code 1)" ] ||
  fail "partitioncheck-explain says: $(head -n 1 "$scratch/out")"
# The front-ends find the documentation where the tarball put it.
$emulator "$top/libexec/guestcheckers/groupcheck-cms" 2>"$scratch/usage"
grep -Fq "installed as $top/share/doc/guestcheckers/adapters/README.md." "$scratch/usage" ||
  fail "groupcheck-cms's usage does not name the unpacked adapters/README.md"
# The README's and its pages' links hold in the unpacked tarball.
doc=$top/share/doc/guestcheckers
sh "$(dirname "$0")/../scripts/check_links.sh" "$doc/README.md" "$doc"/docs/*.md "$doc/adapters/README.md" ||
  fail "links that do not resolve in the unpacked documentation"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "tarball $name.tar.gz: all passed"
