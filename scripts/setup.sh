#!/bin/sh
# Installs what the calling command needs, and only what of it is missing,
# saying for each package why. On Debian or Ubuntu it uses apt-get (through
# sudo unless run as root); elsewhere it names what is missing and stops.
#
#   setup.sh [NEED]... [COMMAND-OR-FILE PACKAGE]...
#
# NEED is one of
#   build      CMake 3.25 or newer, Ninja, g++ 12 or newer, the static C
#              library and python3: the two programs and every judge
#              package (scripts/examples.sh)
#   tests      build, and GoogleTest, make and binutils: the unit,
#              end-to-end and judge tests
#   packaging  the manual pages and the packages' tests: groff, man, gzip,
#              dpkg, lintian, python3
#   clang      clang++ and llvm's tools (a suite of its own; the single-file
#              sources' tests)
#   pictures   Graphviz's dot, which lays out the explain tools' pictures,
#              and Chromium, in which their tests render them
#   windows    MinGW-w64, GoogleTest's sources, script and Wine
#   aarch64    the aarch64 cross compiler, its binutils, qemu-user and
#              GoogleTest's sources
#   fresh      debootstrap and git: scripts/fresh_machine.sh
# Each pair after them is one more need: a command to find on the PATH, or
# an absolute path to a file, and the Debian package that provides it.
# Without a NEED, build is meant.
set -eu

# One at a time: suites started side by side each check their needs, and
# apt-get takes no second caller.
if [ -z "${SETUP_SH_LOCKED:-}" ] && command -v flock >/dev/null 2>&1; then
  SETUP_SH_LOCKED=1
  export SETUP_SH_LOCKED
  exec flock "${TMPDIR:-/tmp}/guestcheckers-setup.lock" sh "$0" "$@"
fi

packages=""       # to install, with recommendations
plain_packages="" # to install without them
reasons=""

add() {  # add PACKAGE WHY [plain]
  case " $packages $plain_packages " in *" $1 "*) return 0 ;; esac
  if [ "${3:-}" = plain ]; then plain_packages="$plain_packages $1"; else packages="$packages $1"; fi
  reasons="$reasons
  $1: $2"
}
have() {  # have COMMAND-OR-FILE
  case "$1" in
    /*) [ -e "$1" ] ;;
    *) command -v "$1" >/dev/null 2>&1 ;;
  esac
}
need() {  # need COMMAND-OR-FILE PACKAGE WHY [plain]
  have "$1" || add "$2" "$3" "${4:-}"
}

# version_below VERSION MINIMUM: true when VERSION (such as 3.22.1) is older.
version_below() {
  awk -v v="$1" -v m="$2" 'BEGIN {
    n = split(v, a, "."); k = split(m, b, ".")
    for (i = 1; i <= k; i++) {
      x = (i <= n) ? a[i] + 0 : 0
      if (x != b[i] + 0) exit !(x < b[i] + 0)
    }
    exit 1
  }'
}
cmake_version() { cmake --version 2>/dev/null | sed -n '1s/^cmake version \([0-9][0-9.]*\).*/\1/p'; }
compiler=${CXX:-g++}
gxx_version() { "$compiler" -dumpfullversion 2>/dev/null || "$compiler" -dumpversion 2>/dev/null; }
gxx_is_gcc() { "$compiler" -v 2>&1 | grep -q '^gcc version'; }

# Each need's checks; the versions are checked again after installing.
need_build() {
  if ! have cmake; then
    add cmake "CMake 3.25 or newer configures the build"
  elif version_below "$(cmake_version)" 3.25; then
    add cmake "CMake 3.25 or newer configures the build; $(command -v cmake) is $(cmake_version)"
  fi
  need ninja ninja-build "Ninja is the generator of the scripts' build folders"
  if ! have "$compiler"; then
    add g++ "g++ 12 or newer compiles the programs"
  elif gxx_is_gcc && version_below "$(gxx_version)" 12; then
    add g++ "g++ 12 or newer compiles the programs; $compiler is $(gxx_version)"
  fi
  # Asked of the compiler: while libc.a is missing it answers with the bare
  # name, which is then looked for as a command and not found either.
  need "$("$compiler" -print-file-name=libc.a 2>/dev/null || echo libc.a)" libc6-dev \
    "the static C library: the programs are linked statically"
  need python3 python3 "writes the single-file sources, and from them the judges' source packages"
}
need_tests() {
  need_build
  need /usr/include/gtest/gtest.h libgtest-dev "GoogleTest runs the unit and end-to-end tests"
  need make make "CMake's default generator, which the tests build with too"
  need addr2line binutils "addr2line, readelf and objcopy read the reports' addresses and the build IDs"
  need /usr/lib/python3/dist-packages/yaml python3-yaml "the judges' verifyproblem reads problem.yaml with it"
  need /usr/lib/python3/dist-packages/colorlog python3-colorlog "the judges' verifyproblem logs with it"
}
need_packaging() {
  need groff groff-base "renders the manual pages (the render test, the Windows zip's texts)"
  need man man-db "the manual pages' render test"
  need gzip gzip "compresses the manual pages and the changelog in the packages"
  need dpkg-deb dpkg "builds and reads the Debian packages"
  need lintian lintian "the Debian packages' test runs lintian on them"
  need python3 python3 "writes the zips with one time per entry"
  need objcopy binutils "splits the debug information off for the debug package"
}
need_clang() {
  need clang++ clang "the clang suite, and the single-file sources compiled as some judges do"
  # GNU addr2line shows none of the inline frames of clang's debug information.
  need llvm-addr2line llvm "llvm-addr2line names the clang build's report addresses, inline frames and all"
}
need_pictures() {
  need dot graphviz "lays out the pictures of groupcheck-explain and partitioncheck-explain (--svg)"
  need chromium chromium "renders those pictures headless in their tests"
}
need_googletest_sources() {
  need /usr/src/googletest/CMakeLists.txt googletest "GoogleTest's sources, which a cross build compiles for its target"
}
need_windows() {
  need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix "MinGW-w64 builds the Windows programs"
  need x86_64-w64-mingw32-objdump binutils-mingw-w64-x86-64 "reads the Windows programs' imports and addresses"
  need_googletest_sources
  need script bsdutils "gives a Windows program a console through a pseudo-terminal"
  # Without recommendations: wine64 recommends wine32, after which
  # /usr/bin/wine is the 32-bit loader (the 32-bit suite installs that
  # itself, scripts/setup_x86_32.sh).
  need /usr/lib/wine/wine64 wine64 "Wine runs the Windows tests" plain
  need wineboot wine "Wine's prefix and server" plain
  need wineserver wine "Wine's prefix and server" plain
}
need_fresh() {
  need debootstrap debootstrap "makes the minimal Debian 12 root of scripts/fresh_machine.sh"
  need git git "clones the repository into that root"
}
need_aarch64() {
  need aarch64-linux-gnu-g++ g++-aarch64-linux-gnu "the cross compiler for Linux on 64-bit ARM"
  need aarch64-linux-gnu-addr2line binutils-aarch64-linux-gnu "reads the ARM programs' addresses"
  need qemu-aarch64 qemu-user "runs the ARM programs"
  need_googletest_sources
}

named=""
while [ $# -gt 0 ]; do
  case "$1" in
    build | tests | packaging | clang | pictures | windows | aarch64 | fresh)
      named="$named $1"
      "need_$1"
      shift
      ;;
    *)
      if [ $# -lt 2 ]; then
        echo "setup.sh: no need named $1, and no package after it (COMMAND-OR-FILE PACKAGE)" >&2
        exit 2
      fi
      need "$1" "$2" "$1, asked for by the caller"
      shift 2
      ;;
  esac
done
[ -n "$named" ] || need_build

# check_versions: stops, saying what to do, when a tool is still too old.
check_versions() {
  case " $named " in *" build "* | *" tests "* | "  ") ;; *) return 0 ;; esac
  if have cmake && version_below "$(cmake_version)" 3.25; then
    echo "setup.sh: $(command -v cmake) is CMake $(cmake_version); the build needs 3.25 or newer." >&2
    echo "setup.sh: install a newer CMake first in PATH (Debian 12 and Ubuntu 23.04 have one), then run this again." >&2
    exit 1
  fi
  if have "$compiler" && gxx_is_gcc && version_below "$(gxx_version)" 12; then
    echo "setup.sh: $compiler is g++ $(gxx_version); the build needs g++ 12 or newer." >&2
    echo "setup.sh: install g++ 12 or newer as g++ first in PATH (or name it in CXX), then run this again." >&2
    exit 1
  fi
}

if [ -z "$packages$plain_packages" ]; then
  check_versions
  exit 0
fi
echo "setup.sh: installing$packages$plain_packages:$reasons"
if ! command -v apt-get >/dev/null 2>&1; then
  echo "setup.sh: no apt-get here: install these by hand (the names are Debian's), then run this again." >&2
  exit 1
fi
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo"
$as_root apt-get update
if [ -n "$packages" ]; then
  # shellcheck disable=SC2086
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y $packages
fi
if [ -n "$plain_packages" ]; then
  # shellcheck disable=SC2086
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $plain_packages
fi
check_versions
