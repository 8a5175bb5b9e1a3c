#!/bin/sh
# Output validator of a problem package:
#   output_validator.sh INPUT JUDGE_ANSWER FEEDBACK_DIR [ARGUMENTS...] < CONTESTANT_OUTPUT
# Exit code 42 accepted, 43 wrong answer, 1 judge error; the checker's
# lines, in UTF-8, go to FEEDBACK_DIR/judgemessage.txt.
VERDICT_EXIT_JUDGE_ERROR=1
. "$(dirname -- "$0")/verdict_policy.sh"

if [ $# -lt 3 ]; then
  echo "usage: CHECKER=groupcheck|partitioncheck $0 INPUT JUDGE_ANSWER FEEDBACK_DIR < CONTESTANT_OUTPUT" >&2
  exit 1
fi
feedback=$3
verdict_start
# The checker reads its answer as a file, and the policy may read it twice.
if cat >"$VERDICT_DIR/answer"; then
  verdict_run "$1" "$2" "$VERDICT_DIR/answer"
else
  verdict_judge_error "the contestant's output cannot be read from standard input"
fi
cp "$VERDICT_DIR/message" "$feedback/judgemessage.txt" || exit 1
case $VERDICT in
  accepted) exit 42 ;;
  rejected | malformed) exit 43 ;;
  *) exit 1 ;;
esac
