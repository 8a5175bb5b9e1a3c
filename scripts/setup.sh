#!/bin/sh
# Installs what building and testing need, and only what is missing.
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
need g++ g++
need addr2line binutils
need iconv libc-bin
need /usr/lib/x86_64-linux-gnu/libc.a libc6-dev
need /usr/include/gtest/gtest.h libgtest-dev
# The manual pages' render test and the Debian package test.
need groff groff-base
need man man-db
need dpkg-deb dpkg
for extra in "$@"; do need "${extra%%=*}" "${extra#*=}"; done

if [ -n "$packages" ]; then
  echo "installing:$packages"
  as_root=""
  [ "$(id -u)" -eq 0 ] || as_root="sudo"
  $as_root apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y $packages
fi
