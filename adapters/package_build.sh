#!/bin/sh
# The validator is the program "run" beside this script, complete as it
# stands: a Linux program for @PROCESSOR@. A judgehost of another
# processor could not run it, which is said here, when the package is
# built, rather than at the first test judged; the source package builds
# on every processor. A package whose files lost their modes on the way
# (a zip, an import) gets the mode of "run" back here; nothing is
# compiled. A judge that builds as a user who does not own the files
# (DOMjudge's run user) keeps run's mode itself, and may not change it:
# only a run that cannot be executed is touched.
case $0 in */*) cd "${0%/*}" || exit 1 ;; esac
# A machine that cannot tell its processor is not refused.
machine=$(uname -m 2>/dev/null)
case $machine in
  @MACHINE_NAMES@ | "") ;;
  *)
    echo "build: this package holds @CHECKER@ built for @PROCESSOR@ Linux, and this machine is $machine (uname -m)." >&2
    echo "build: the source package builds on every processor: kattis-source/@CHECKER@/ for Kattis, domjudge/@CHECKER@-source.zip for DOMjudge, in build/judge/." >&2
    exit 1
    ;;
esac
[ -x run ] || chmod 755 run
