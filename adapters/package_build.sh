#!/bin/sh
# The validator is the program "run" beside this script, complete as it
# stands. A package whose files lost their modes on the way (a zip, an
# import) gets the mode of "run" back here; nothing is compiled. A judge
# that builds as a user who does not own the files (DOMjudge's run user)
# keeps run's mode itself, and may not change it: only a run that cannot
# be executed is touched.
case $0 in */*) cd "${0%/*}" || exit 1 ;; esac
[ -x run ] || chmod 755 run
