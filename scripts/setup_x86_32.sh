#!/bin/sh
# Installs, only when missing, what the 32-bit x86 suites need: for
# Linux i386 the 32-bit C and C++ libraries of the installed g++ (its
# -m32 multilib) and the i386 kernel headers; for Windows i686 those too
# (the suite's tests of the one-file sources compile with g++ -m32 as
# well), 32-bit MinGW-w64 and 32-bit Wine. The foreign architecture i386
# is added first. Everything without recommendations: libc6-dev-i386
# recommends gcc-multilib, which conflicts with the aarch64 cross
# compiler and would remove it.
# Exits 3, having installed nothing, on a host whose packages are not
# amd64 (or i386) Debian ones.
#
#   setup_x86_32.sh linux|windows
set -eu
cd "$(dirname "$0")/.."
what=$1
arch=$(dpkg --print-architecture 2>/dev/null || echo none)
case "$arch" in
  amd64 | i386) ;;
  *) echo "the packages of this host are for $arch, not amd64 or i386" >&2; exit 3 ;;
esac
sh scripts/setup.sh
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo"

packages=""
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <cerrno>\n#include <csignal>\n#include <cstdio>\nint main() { std::puts("32"); }\n' >"$probe/probe.cc"
if ! g++ -m32 -O2 -std=c++17 -static "$probe/probe.cc" -o "$probe/probe" >/dev/null 2>&1; then
  packages="libc6-dev-i386 g++-$(g++ -dumpversion | cut -d. -f1)-multilib linux-libc-dev:i386"
fi
if [ "$what" = windows ]; then
  command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1 || packages="$packages g++-mingw-w64-i686-posix"
  command -v i686-w64-mingw32-objdump >/dev/null 2>&1 || packages="$packages binutils-mingw-w64-i686"
  [ -e /usr/src/googletest/CMakeLists.txt ] || packages="$packages googletest"
  command -v script >/dev/null 2>&1 || packages="$packages bsdutils"
  [ -x /usr/lib/wine/wine ] || packages="$packages wine32:i386"
fi
[ -n "$packages" ] || exit 0
if [ "$arch" = amd64 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "adding the architecture i386"
  $as_root dpkg --add-architecture i386
fi
echo "installing:$packages"
$as_root apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y --no-install-recommends $packages
