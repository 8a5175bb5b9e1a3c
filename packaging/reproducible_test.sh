#!/bin/sh
# Builds one source tree twice, copied into two folders of different names
# and depths, once with Makefiles (the build folder inside its copy) and
# once with Ninja (outside), and checks that both give the same programs,
# Debian packages and judge packages (build/judge/), byte for byte. Then
# the first is built again later, past a second boundary, with its
# sources touched, and must still give the same bytes. Only the programs,
# the pages and the packages are built.
#   reproducible_test.sh SOURCE_DIR [CMAKE OPTION]...
# The options go to both configurations (a cross build's --toolchain FILE);
# CHECKER_PROCESSOR names the processor the packages are for.
# Exit code 77 (skipped), with the reason, when a tool is not installed.
set -u
source=$1
shift
options="$*"
for tool in cmake cpack dpkg-deb tar make ninja python3 sha256sum; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (sh scripts/setup.sh installs it): reproducibility not checked"
    exit 77
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/reproducible.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
first=$scratch/a/guestcheckers
first_build=$first/build
second=$scratch/second/deeper/src
second_build=$scratch/second/out

# run LOG COMMAND...: runs a step, its output in LOG, shown when it fails.
run() {
  log=$1
  shift
  "$@" >>"$log" 2>&1 || {
    cat "$log"
    echo "FAIL: $*"
    exit 1
  }
}

# build COPY_DIR BUILD_DIR GENERATOR: a copy of the source, then a build
# and the packages in it.
build() {
  mkdir -p "$1" "$2" || exit 1
  tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$1" -xf - || exit 1
  # shellcheck disable=SC2086 # the options are words
  run "$2.log" cmake -S "$1" -B "$2" -G "$3" -DCHECKER_TESTS=OFF $options
  package "$2"
}

# package BUILD_DIR: builds (the judge packages too) and packs the debs.
package() {
  run "$1.log" cmake --build "$1" -j 4
  rm -rf "$1/packages"
  run "$1.log" sh -c 'cd "$1" && cpack -G DEB -B "$1/packages"' sh "$1"
}

# sums BUILD_DIR: a line per file that a grader takes from the build, its
# hash and its name.
sums() {
  (cd "$1" && sha256sum groupcheck/groupcheck partitioncheck/partitioncheck &&
    find judge packages -path packages/_CPack_Packages -prune -o -type f -print | LC_ALL=C sort |
    xargs sha256sum)
}

failures=0
# compare WHAT: the first build's files against the second's.
compare() {
  sums "$first_build" >"$scratch/first.sums"
  sums "$second_build" >"$scratch/second.sums"
  p=${CHECKER_PROCESSOR:?}
  for want in packages/guestcheckers_ packages/guestcheckers-dbg_ "judge/domjudge/groupcheck-$p.zip" \
    "judge/domjudge/partitioncheck-$p.zip" "judge/cms/groupcheck-$p" "judge/kattis/partitioncheck-$p/run"; do
    grep -q " $want" "$scratch/first.sums" || {
      echo "FAIL: $1: no $want"
      failures=$((failures + 1))
    }
  done
  if ! diff "$scratch/first.sums" "$scratch/second.sums"; then
    echo "FAIL: $1: the files above differ"
    failures=$((failures + 1))
    for deb in "$first_build"/packages/*.deb; do
      other=$second_build/packages/$(basename "$deb")
      cmp -s "$deb" "$other" && continue
      dpkg-deb -c "$deb" >"$scratch/first.list"
      dpkg-deb -c "$other" >"$scratch/second.list" 2>&1
      diff "$scratch/first.list" "$scratch/second.list"
    done
  fi
}

build "$first" "$first_build" "Unix Makefiles"
build "$second" "$second_build" Ninja
compare "Makefiles in one folder, Ninja in another"

# Later, in the same tree: every file in a package has a newer time, and
# one checker's source too, so that it is compiled and linked again.
start=$(date +%s)
while [ "$(date +%s)" -eq "$start" ]; do sleep 0.2; done
find "$first" -path "$first_build" -prune -o -type f -exec touch {} +
package "$first_build"
compare "Makefiles again a second later, every source touched"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "Makefiles and Ninja in different folders, and a rebuild later: identical programs and packages"
