#!/bin/sh
# The validator is the program "run" beside this script, complete as it
# stands. A package whose files lost their modes on the way (a zip, an
# import) gets the mode of "run" back here; nothing is compiled.
case $0 in */*) cd "${0%/*}" || exit 1 ;; esac
chmod 755 run
