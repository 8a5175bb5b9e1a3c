#!/bin/sh
# Checker that prints a score:
#   score_checker.sh INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT
# Standard output's first line is 1.0 (accepted) or 0.0 (not accepted), the
# checker's lines in UTF-8 go to standard error, and the exit code is 0. A
# judge error prints no score and exits 1.
VERDICT_EXIT_JUDGE_ERROR=1
. "$(dirname -- "$0")/verdict_policy.sh"

if [ $# -ne 3 ]; then
  echo "usage: CHECKER=groupcheck|partitioncheck $0 INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT" >&2
  exit 1
fi
verdict_start
verdict_run "$1" "$2" "$3"
cat "$VERDICT_DIR/message" >&2
case $VERDICT in
  accepted) echo 1.0 ;;
  rejected | malformed) echo 0.0 ;;
  *) exit 1 ;;
esac
