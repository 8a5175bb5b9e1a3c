#!/bin/sh
# What scripts/setup.sh asks of the package manager, on machines made of a
# PATH of its own: the tools wanted linked in, the rest absent, and apt-get
# (and sudo) stubs that record their arguments.
#   setup_test.sh SOURCE_DIR SCRATCH_DIR
set -u
source=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# machine NAME TOOL...: a bin folder holding the shell's basic tools, the
# TOOLs given (linked to this machine's own), and the stubs.
machine() {
  bin=$scratch/$1/bin
  shift
  mkdir -p "$bin"
  for tool in sh awk sed grep id env cat dirname uname tr head "$@"; do
    real=$(command -v "$tool") || { echo "no $tool on this machine"; exit 1; }
    ln -sf "$real" "$bin/$tool"
  done
  cat >"$bin/apt-get" <<EOF
#!/bin/sh
echo "\$*" >>"$scratch/apt.log"
# An install that installs nothing, and fails where the test says so,
# so that the caller stops right after asking.
[ "\$1" != install ] || [ ! -e "$scratch/install-fails" ] || exit 100
EOF
  printf '#!/bin/sh\nexec "$@"\n' >"$bin/sudo"
  chmod +x "$bin/apt-get" "$bin/sudo"
}

# asks WHAT WANT COMMAND...: COMMAND, run on the PATH of the last machine,
# makes exactly the apt-get calls WANT (one a line; empty for none).
asks() {
  what=$1
  want=$2
  shift 2
  rm -f "$scratch/apt.log"
  : >"$scratch/apt.log"
  PATH=$bin "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
  printf '%s' "$want" >"$scratch/want"
  [ -n "$want" ] && echo >>"$scratch/want"
  if ! cmp -s "$scratch/want" "$scratch/apt.log"; then
    fail "$what: apt-get was called with"
    sed 's/^/  /' "$scratch/apt.log"
    echo "  instead of"
    sed 's/^/  /' "$scratch/want"
    sed 's/^/  | /' "$scratch/out" "$scratch/err"
  fi
}

# A machine with none of the build tools: the examples ask for the build
# tools alone (python3 writes the judges' source packages), not
# GoogleTest, lintian, groff or clang.
machine bare
: >"$scratch/install-fails"
asks "examples on a bare machine" "update
install -y cmake ninja-build g++ libc6-dev python3" sh "$source/scripts/examples.sh"
[ "$status" -ne 0 ] || fail "examples on a bare machine: went on after the failed install"

rm "$scratch/install-fails"

# The build tools there, the rest not: the examples ask for nothing; the
# tests and the packaging for their own extras.
machine built cmake ninja g++ python3
asks "setup.sh build with the build tools" "" sh "$source/scripts/setup.sh" build
[ "$status" -eq 0 ] || fail "setup.sh build with the build tools: exit code $status"
gtest=""
[ -e /usr/include/gtest/gtest.h ] || gtest=" libgtest-dev"
asks "setup.sh tests packaging" "update
install -y$gtest make binutils groff-base man-db gzip dpkg lintian" \
  sh "$source/scripts/setup.sh" tests packaging
# The clang suite reads its reports with llvm-addr2line, which clang's
# package does not bring.
asks "setup.sh clang without clang" "update
install -y clang llvm" sh "$source/scripts/setup.sh" clang
printf '#!/bin/sh\n' >"$bin/clang++"
chmod +x "$bin/clang++"
asks "setup.sh clang with clang++ alone" "update
install -y llvm" sh "$source/scripts/setup.sh" clang
rm "$bin/clang++"
asks "a caller's pair" "update
install -y hyperfine" sh "$source/scripts/setup.sh" build hyperfine hyperfine

# Versions: a cmake or g++ first in PATH that is too old is installed anew,
# and when it is still the one found, setup stops saying so.
stub_cmake() {
  rm -f "$bin/cmake"
  printf '#!/bin/sh\necho "cmake version %s"\necho\necho "CMake suite maintained and supported by Kitware (kitware.com/cmake)."\n' \
    "$1" >"$bin/cmake"
  chmod +x "$bin/cmake"
}
stub_gxx() {
  real=$real_gxx
  rm -f "$bin/g++"
  cat >"$bin/g++" <<EOF
#!/bin/sh
case "\$1" in
  -dumpfullversion | -dumpversion) echo $1 ;;
  -v) echo "gcc version $1 (Debian $1-1)" >&2 ;;
  *) exec "$real" "\$@" ;;
esac
EOF
  chmod +x "$bin/g++"
}
machine versions ninja python3
# A copy, not a link: stub_gxx writes this file.
real_gxx=$(command -v g++)
printf '#!/bin/sh\nexec %s "$@"\n' "$real_gxx" >"$bin/g++"
chmod +x "$bin/g++"
for case in "3.22.1 old" "3.24.9 old" "3.25.0 new" "3.25 new" "4.0.2 new"; do
  set -- $case
  stub_cmake "$1"
  if [ "$2" = old ]; then
    asks "cmake $1" "update
install -y cmake" sh "$source/scripts/setup.sh" build
    [ "$status" -eq 1 ] || fail "cmake $1: exit code $status, want 1"
    printf 'setup.sh: %s is CMake %s; the build needs 3.25 or newer.\n%s\n' "$bin/cmake" "$1" \
      "setup.sh: install a newer CMake first in PATH (Debian 12 and Ubuntu 23.04 have one), then run this again." \
      >"$scratch/want"
    cmp -s "$scratch/want" "$scratch/err" || { fail "cmake $1: standard error"; cat "$scratch/err"; }
    grep -qx "  cmake: CMake 3.25 or newer configures the build; $bin/cmake is $1" "$scratch/out" ||
      { fail "cmake $1: no reason given"; cat "$scratch/out"; }
  else
    asks "cmake $1" "" sh "$source/scripts/setup.sh" build
    [ "$status" -eq 0 ] || fail "cmake $1: exit code $status"
  fi
done
stub_cmake 3.25.1
for case in "11.4.0 old" "12.0.1 new" "14.2.0 new"; do
  set -- $case
  stub_gxx "$1"
  if [ "$2" = old ]; then
    asks "g++ $1" "update
install -y g++" sh "$source/scripts/setup.sh" build
    [ "$status" -eq 1 ] || fail "g++ $1: exit code $status, want 1"
    printf 'setup.sh: g++ is g++ %s; the build needs g++ 12 or newer.\n%s\n' "$1" \
      "setup.sh: install g++ 12 or newer as g++ first in PATH (or name it in CXX), then run this again." \
      >"$scratch/want"
    cmp -s "$scratch/want" "$scratch/err" || { fail "g++ $1: standard error"; cat "$scratch/err"; }
  else
    asks "g++ $1" "" sh "$source/scripts/setup.sh" build
    [ "$status" -eq 0 ] || fail "g++ $1: exit code $status"
  fi
done

[ "$failures" -eq 0 ] && echo "ok"
[ "$failures" -eq 0 ]
