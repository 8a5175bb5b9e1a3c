#!/bin/sh
# Builds one source tree twice, copied into two folders of different names
# and depths (one build folder inside its copy, one outside), and checks
# that both give the same programs and the same Debian packages, byte for
# byte. Only the programs, the pages and the packages are built.
#   reproducible_test.sh SOURCE_DIR [CMAKE OPTION]...
# The options go to both configurations (a cross build's --toolchain FILE).
# Exit code 77 (skipped) when the Debian tools are not installed.
set -u
source=$1
shift
options="$*"
for tool in cmake cpack dpkg-deb tar; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: reproducibility not checked"
    exit 77
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/reproducible.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
generator=
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"

# build COPY_DIR BUILD_DIR: a copy of the source, then a build and the
# packages in it.
build() {
  mkdir -p "$1" "$2/packages" || exit 1
  tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$1" -xf - || exit 1
  # shellcheck disable=SC2086
  { cmake -S "$1" -B "$2" $generator -DCHECKER_TESTS=OFF $options &&
    cmake --build "$2" -j 4 &&
    (cd "$2" && cpack -G DEB -B "$2/packages"); } >"$2.log" 2>&1 || {
    cat "$2.log"
    echo "FAIL: build in $2"
    exit 1
  }
}
build "$scratch/a/guestcheckers" "$scratch/a/guestcheckers/build"
build "$scratch/second/deeper/src" "$scratch/second/out"

failures=0
same() {
  if ! cmp "$1" "$2"; then
    echo "FAIL: $1 and $2 differ"
    failures=$((failures + 1))
  fi
}
for program in groupcheck partitioncheck; do
  same "$scratch/a/guestcheckers/build/$program/$program" "$scratch/second/out/$program/$program"
done
found=0
for deb in "$scratch"/a/guestcheckers/build/packages/*.deb; do
  found=$((found + 1))
  other=$scratch/second/out/packages/$(basename "$deb")
  [ -f "$other" ] || { echo "FAIL: no $(basename "$deb") from the second build"; failures=$((failures + 1)); continue; }
  if ! cmp -s "$deb" "$other"; then
    echo "FAIL: $(basename "$deb") differs between the builds:"
    dpkg-deb -c "$deb" >"$scratch/first.list"
    dpkg-deb -c "$other" >"$scratch/second.list"
    diff "$scratch/first.list" "$scratch/second.list"
    failures=$((failures + 1))
  fi
done
[ "$found" -eq 2 ] || { echo "FAIL: want 2 packages, got $found"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "two builds in different folders: identical programs and packages"
