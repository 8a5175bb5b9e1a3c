#!/bin/sh
# Compiles the output validator "run" on the judgehost from the C++ source
# that follows, with DOMjudge's default C++ compile line (the source read
# from standard input): a program for the judgehost's own system and
# processor. DOMjudge runs this as its run user, in a folder that user may
# write but whose files belong to another and may have lost their modes:
# the source is part of this script, which is the one file besides run
# that keeps its mode, and only the new file run is written. Temporary
# files go to that folder too, since the judgehost's chroot may have no
# /tmp.
case $0 in */*) cd "${0%/*}" || exit 1 ;; esac
TMPDIR=$PWD
export TMPDIR
exec g++ -x c++ -Wall -O2 -static -pipe -o run - -lm <<'GUESTCHECKERS_SOURCE'
