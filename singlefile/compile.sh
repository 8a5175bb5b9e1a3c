#!/bin/sh
# Compiles the single-file sources with one judge's compile line exactly as
# that judge has it, and lays the programs out as the tests run them:
#
#   compile.sh LINE SOURCES OUT SOURCE_DIR [COMPILER]
#
# LINE is one of
#   problemtools  g++ -g -O2 -std=gnu++23 -static -o PROGRAM FILE -lrt
#                 -Wl,--whole-archive -lpthread -Wl,--no-whole-archive
#                 (problemtools' languages.yaml, C++)
#   domjudge      g++ -x c++ -Wall -O2 -static -pipe -o PROGRAM FILE -lm
#                 (DOMjudge's default C++ compile script)
#   polygon       g++ -O2 -std=c++17 -o PROGRAM FILE
#                 (a Polygon-style single-file checker: no -static, so
#                 Debian's g++ makes a position-independent program)
#   clang         clang++ -O2 -std=c++17 -o PROGRAM FILE
#                 (no frame pointers: the call chain comes from the
#                 unwind tables)
#   mingw         COMPILER -O2 -static -o PROGRAM.exe FILE
#                 (MinGW-w64 g++ for a Windows judge: the plain checkers,
#                 and the front-ends where their sources are)
# A compiler that writes anything (a warning) fails the step: each line
# must take the sources cleanly.
#
# g++ is the judge's own: in a cross build's tests, one that calls the
# cross compiler, first in PATH.
#
# OUT gets each checker that CHECKERS names (words separated by spaces,
# from cmake/checkers.cmake), and judge/ laid out like
# build/judge (adapters/conventions.txt: kattis/<checker>-<processor>/
# with its build, and its example problem package; cms/, exitcode/,
# ejudge/) for adapters/tests/judge_test.py. The processor, and what
# `uname -m` says there, come from CHECKER_PROCESSOR and CHECKER_MACHINES
# (words), the build's; CMAKE_COMMAND writes the build step.
set -eu
line=$1
sources=$2
out=$3
source_dir=$4
compiler=${5:-}
rm -rf "$out"
mkdir -p "$out"

compile() {  # compile SOURCE PROGRAM
  case $line in
    problemtools) g++ -g -O2 -std=gnu++23 -static -o "$2" "$1" -lrt -Wl,--whole-archive -lpthread -Wl,--no-whole-archive ;;
    domjudge) g++ -x c++ -Wall -O2 -static -pipe -o "$2" "$1" -lm ;;
    polygon) g++ -O2 -std=c++17 -o "$2" "$1" ;;
    clang) clang++ -O2 -std=c++17 -o "$2" "$1" ;;
    mingw) "$compiler" -O2 -static -o "$2" "$1" ;;
    *) echo "compile.sh: no compile line $line" >&2; exit 2 ;;
  esac >"$out/compiler.log" 2>&1 || {
    cat "$out/compiler.log"
    echo "FAIL: $line: $1 does not compile. It is the units joined as they stand: a name that"
    echo "  two units keep to themselves must lie in each one's own namespace (namespace"
    echo "  <file>_local in <file>.cc; scripts/check_local_names.py, ctest -R local_names)."
    exit 1
  }
  if [ -s "$out/compiler.log" ]; then
    cat "$out/compiler.log"
    echo "FAIL: $line: the compiler has something to say about $1"
    exit 1
  fi
}

# The conventions and their judging systems' layouts (adapters/conventions.txt).
conventions=$(sed -n 's/^\([a-z][a-z0-9]*\) .*/\1/p' "$source_dir/adapters/conventions.txt")
systems_of() {  # systems_of CONVENTION: its SYSTEM:LAYOUT words
  sed -n "s/^$1 [a-z]* //p" "$source_dir/adapters/conventions.txt"
}

if [ "$line" = mingw ]; then
  for checker in $CHECKERS; do
    compile "$sources/$checker.cpp" "$out/$checker.exe"
    for convention in $conventions; do
      if [ -f "$sources/$checker-$convention.cpp" ]; then
        compile "$sources/$checker-$convention.cpp" "$out/$checker-$convention.exe"
      fi
    done
  done
  echo "$line: compiled"
  exit 0
fi

judge=$out/judge
processor=$CHECKER_PROCESSOR
machines=$(echo "$CHECKER_MACHINES" | tr ' ' '|')
for checker in $CHECKERS; do
  compile "$sources/$checker.cpp" "$out/$checker"
  package=$checker-$processor
  for convention in $conventions; do
    for system_layout in $(systems_of "$convention"); do
      system=${system_layout%%:*}
      case ${system_layout#*:} in
        folder)
          mkdir -p "$judge/$system/$package"
          compile "$sources/$checker-$convention.cpp" "$judge/$system/$package/run"
          "$CMAKE_COMMAND" -DCHECKER="$checker" -DPROCESSOR="$processor" -DMACHINES="$machines" \
            -DBUILD_STEP="$judge/$system/$package/build" -P "$source_dir/adapters/package_build.cmake"
          # The example problem package, with this validator.
          if [ -d "$source_dir/examples/$system/$checker" ]; then
            problems=$judge/$system/problems-$processor
            mkdir -p "$problems"
            cp -R "$source_dir/examples/$system/$checker" "$problems/$checker"
            mkdir -p "$problems/$checker/output_validators"
            cp -R "$judge/$system/$package" "$problems/$checker/output_validators/$checker"
            # The validators, the single-file sources, as
            # make_packages.cmake writes them.
            for kind in input answer; do
              [ -f "$sources/$checker-$kind-validator.cpp" ] || continue
              mkdir -p "$problems/$checker/${kind}_validators"
              cp "$sources/$checker-$kind-validator.cpp" "$problems/$checker/${kind}_validators/validate.cpp"
            done
          fi
          ;;
        file)
          mkdir -p "$judge/$system"
          compile "$sources/$checker-$convention.cpp" "$judge/$system/$package"
          ;;
        zip) ;;  # the zip of a folder package: the tests take the folder
      esac
    done
  done
done
echo "$line: compiled"
