# Sourced by the judge adapters: runs a checker and sorts the way its run
# ended into one verdict, by the policy of README.md beside this file.
#
#   CHECKER     the program to run, a path or a name on PATH; its file name
#               (groupcheck or partitioncheck) tells its argument order
#   VERDICT     after verdict_run: accepted, rejected, malformed (the
#               contestant's answer holds a number that cannot be read) or
#               judge_error (anything that is not the contestant's doing)
#   VERDICT_DIR the adapter's scratch directory, removed at exit
#   "$VERDICT_DIR/message"  the checker's lines in UTF-8 with LF line ends,
#               and for a judge error a last line telling why

VERDICT=
VERDICT_DIR=

# Makes the scratch directory; nothing else of the policy works without it.
verdict_start() {
  VERDICT_DIR=$(mktemp -d "${TMPDIR:-/tmp}/checker-adapter.XXXXXX") || {
    echo "judge error: cannot make a scratch directory" >&2
    exit "${VERDICT_EXIT_JUDGE_ERROR:-1}"
  }
  trap 'rm -rf "$VERDICT_DIR"' EXIT
  trap 'exit 1' HUP INT TERM
  : >"$VERDICT_DIR/message"
}

# verdict_judge_error REASON: the verdict is the judge's, and the message
# says why.
verdict_judge_error() {
  VERDICT=judge_error
  echo "judge error: $1" >>"$VERDICT_DIR/message"
}

# The checker's output as the message: code page 850 to UTF-8, CR LF to LF.
verdict_convert() {
  if ! iconv -f CP850 -t UTF-8 <"$1" | tr -d '\r' >>"$VERDICT_DIR/message"; then
    tr -d '\r' <"$1" >>"$VERDICT_DIR/message"
  fi
}

# verdict_checker INPUT SAMPLE ANSWER: runs the checker with its own
# argument order, output to "$VERDICT_DIR/output"; sets CHECKER_CODE.
# Standard input is empty, so that an empty file name reads nothing.
verdict_checker() {
  case ${CHECKER##*/} in
    partitioncheck*) set -- "$1" "$2" "$3" ;;
    *) set -- "$1" "$3" ;;
  esac
  "$CHECKER" "$@" </dev/null >"$VERDICT_DIR/output" 2>>"$VERDICT_DIR/stderr"
  CHECKER_CODE=$?
}

# What a run-time error code stands for, for the judge's message.
verdict_code_reason() {
  case $1 in
    2) echo "run-time error 2: a file does not exist" ;;
    3) echo "run-time error 3: a directory on a file's path does not exist" ;;
    5) echo "run-time error 5: a file cannot be read (access denied or a directory)" ;;
    101) echo "run-time error 101: the checker's output cannot be written" ;;
    106) echo "run-time error 106: a number cannot be read" ;;
    201) echo "run-time error 201: the input file exceeds the checker's limits of 100" ;;
    126 | 127) echo "the checker '$CHECKER' cannot be run (exit code $1)" ;;
    *) if [ "$1" -ge 200 ] && [ "$1" -le 217 ]; then
         echo "run-time error $1: a processor fault in the checker"
       else
         echo "run-time error $1"
       fi ;;
  esac
}

# verdict_run INPUT SAMPLE ANSWER: judges ANSWER and sets VERDICT. SAMPLE
# is the jury's answer; groupcheck does not use it.
verdict_run() {
  case ${CHECKER##*/} in
    groupcheck* | partitioncheck*) ;;
    '') verdict_judge_error "CHECKER is not set: it names groupcheck or partitioncheck"
        return ;;
    *) verdict_judge_error "CHECKER '$CHECKER' is neither groupcheck nor partitioncheck"
       return ;;
  esac
  verdict_checker "$1" "$2" "$3"
  first_code=$CHECKER_CODE
  verdict_convert "$VERDICT_DIR/output"
  if [ -s "$VERDICT_DIR/stderr" ]; then cat "$VERDICT_DIR/stderr" >>"$VERDICT_DIR/message"; fi
  case $first_code in
    0) VERDICT=accepted; return ;;
    1) VERDICT=rejected; return ;;
  esac
  # The checker reads the input, then the answer, and the sample only
  # after the pair check's line: an error after that line is the sample's.
  if LC_ALL=C grep -aq '^Grupid koosk.lalised' "$VERDICT_DIR/output"; then
    verdict_judge_error "in the sample file, $(verdict_code_reason "$first_code")"
    return
  fi
  if [ "$first_code" -ne 106 ]; then
    verdict_judge_error "$(verdict_code_reason "$first_code")"
    return
  fi
  # An answer that does not exist gives 2 exactly when the input was read
  # whole: then the unreadable number was the answer's.
  verdict_checker "$1" "$2" "$VERDICT_DIR/no-such-answer"
  if [ "$CHECKER_CODE" -eq 2 ]; then
    VERDICT=malformed
    echo "presentation error: a number in the contestant's output cannot be read" >>"$VERDICT_DIR/message"
  else
    verdict_judge_error "in the input file, $(verdict_code_reason 106)"
  fi
}
