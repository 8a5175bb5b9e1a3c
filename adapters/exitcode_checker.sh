#!/bin/sh
# Checker with the exit-code verdicts:
#   exitcode_checker.sh INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT [ARGUMENTS...]
# Exit code 0 accepted, 1 wrong answer, 2 presentation error, 3 judge
# failure; the checker's lines, in UTF-8, go to standard error.
VERDICT_EXIT_JUDGE_ERROR=3
. "$(dirname -- "$0")/verdict_policy.sh"

if [ $# -lt 3 ]; then
  echo "usage: CHECKER=groupcheck|partitioncheck $0 INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT" >&2
  exit 3
fi
verdict_start
verdict_run "$1" "$3" "$2"
cat "$VERDICT_DIR/message" >&2
case $VERDICT in
  accepted) exit 0 ;;
  rejected) exit 1 ;;
  malformed) exit 2 ;;
  *) exit 3 ;;
esac
