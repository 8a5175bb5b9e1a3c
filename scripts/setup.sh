#!/bin/sh
# Installs what building and testing need, and only what is missing.
#
#   setup.sh [COMMAND-OR-FILE PACKAGE]...
#
# Each extra pair is one more need: a command to find on the PATH, or an
# absolute path to a file, and the Debian package that provides it.
set -eu

packages=""
need() {  # need COMMAND-OR-FILE PACKAGE
  case "$1" in
    /*) [ -e "$1" ] || packages="$packages $2" ;;
    *) command -v "$1" >/dev/null 2>&1 || packages="$packages $2" ;;
  esac
}
need cmake cmake
need ninja ninja-build
# cmake's default generator; the tests build with it too.
need make make
need g++ g++
need addr2line binutils
need iconv libc-bin
# The static C library, for the statically linked programs. Asked of the
# compiler: while it is missing, the compiler answers with the bare name,
# which is then looked for as a command and not found either.
need "$(g++ -print-file-name=libc.a 2>/dev/null || echo libc.a)" libc6-dev
need /usr/include/gtest/gtest.h libgtest-dev
# The manual pages' render test and the Debian package test, which runs
# lintian on the packages.
need groff groff-base
need man man-db
need dpkg-deb dpkg
need lintian lintian
need gzip gzip
# The zips written with fixed times, and the example Kattis package's
# validator and submission.
need python3 python3
# The single-file sources are compiled with clang++ too, as some judges do.
need clang++ clang
if [ $(($# % 2)) -ne 0 ]; then
  echo "setup.sh: the extra arguments go in pairs: COMMAND-OR-FILE PACKAGE" >&2
  exit 2
fi
while [ $# -gt 0 ]; do
  need "$1" "$2"
  shift 2
done

if [ -n "$packages" ]; then
  echo "installing:$packages"
  as_root=""
  [ "$(id -u)" -eq 0 ] || as_root="sudo"
  $as_root apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y $packages
fi
