#!/bin/sh
# Compiles single-file sources for the Linux processors other than the
# build's own, to objects, warnings as errors: the platform files of each
# processor are in every source, behind its macro, and only a compiler for
# that processor reads them.
#
#   other_processors_test.sh OUT_DIR SOURCE...
#
# Each processor is a compiler command: aarch64-linux-gnu-g++, and g++
# -m32 for i386. Exits 77 (skipped) when one of them is missing, naming it.
set -u
out=$1
shift
mkdir -p "$out" || exit 1
printf 'int main() { return 0; }\n' >"$out/probe.cc"
status=0
for compiler in "aarch64-linux-gnu-g++" "g++ -m32"; do
  # shellcheck disable=SC2086 # the compiler and its option, as words
  if ! $compiler -c -o "$out/probe.o" "$out/probe.cc" 2>/dev/null; then
    echo "other_processors_test.sh: $compiler cannot compile here (scripts/setup.sh aarch64; gcc-multilib)"
    exit 77
  fi
  for source in "$@"; do
    name=$(basename "$source" .cpp)-$(echo "$compiler" | tr -c 'a-z0-9\n' '_')
    # shellcheck disable=SC2086
    if ! $compiler -std=c++17 -O2 -Wall -Wextra -Werror -c -o "$out/$name.o" "$source"; then
      echo "other_processors_test.sh: $source does not compile with $compiler"
      status=1
    fi
  done
done
exit "$status"
