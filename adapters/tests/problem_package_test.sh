#!/bin/sh
# A Kattis problem package through the judges' own verifyproblem
# (problemtools, in ../shared/judges beside the source), which must find
# 0 errors and 0 warnings: its config, its data through the validators, its
# submissions through the output validator. (2023-07: 1 warning, the one
# problemtools gives every package of that format.)
#
#   problem_package_test.sh PACKAGE FORMAT CHECKER JUDGE_DIR SOURCE_DIR WORK_DIR
#
# PACKAGE   example: the example package as the build wrote it
#           (JUDGE_DIR/kattis/problems-<processor>/CHECKER), as it stands;
#           prebuilt or source: the example's data, statement and
#           validators with that output validator package
#           (kattis/CHECKER-<processor>/, kattis-source/CHECKER/) put in
#           place as docs/judges.md says for FORMAT.
# FORMAT    legacy (output_validators/, validation: custom) or 2023-07
#           (output_validator/, problem_format_version 2023-07-draft and no
#           validation key).
# Exit 77, with the reason, where verifyproblem cannot run here.
set -u
package=$1 format=$2 checker=$3
judge=$(cd "$4" && pwd) || exit 1
source=$(cd "$5" && pwd) || exit 1
work=$6
processor=${CHECKER_PROCESSOR:?the processor the packages are for}
verifyproblem=$source/../shared/judges/verifyproblem
skip() {
  echo "skipped: $*"
  exit 77
}
[ -x "$verifyproblem" ] || skip "no $verifyproblem (../shared is absent beside the source)"
# A prebuilt output validator (the example package holds one) serves its
# own processor, and verifyproblem runs it directly.
[ "$package" = source ] || [ -z "${CHECKER_EMULATOR:-}" ] ||
  skip "the prebuilt output validator is for $processor, which this machine runs only through an emulator"

rm -rf "$work"
mkdir -p "$work/tmp" || exit 1
built=$judge/kattis/problems-$processor/$checker
[ -d "$built" ] || { echo "FAIL: no example problem package at $built"; exit 1; }
problem=$work/$checker
cp -R "$built" "$problem" || exit 1
if [ "$package" != example ]; then
  rm -rf "$problem/output_validators"
  case $format in
    legacy) validators=output_validators ;;
    2023-07)
      validators=output_validator
      sed -i '/^validation:/d' "$problem/problem.yaml" &&
        echo "problem_format_version: 2023-07-draft" >>"$problem/problem.yaml" &&
        mv "$problem/problem_statement" "$problem/statement" || exit 1
      ;;
    *) echo "FAIL: no format $format"; exit 1 ;;
  esac
  mkdir -p "$problem/$validators"
  case $package in
    prebuilt) cp -R "$judge/kattis/$checker-$processor" "$problem/$validators/$checker" ;;
    source) cp -R "$judge/kattis-source/$checker" "$problem/$validators/$checker" ;;
    *) echo "FAIL: no package $package"; exit 1 ;;
  esac || exit 1
fi

TMPDIR=$work/tmp "$verifyproblem" -p config data validators submissions -- "$problem" >"$work/log" 2>&1
code=$?
cat "$work/log"
# For the 2023-07 format problemtools warns, whatever the package holds,
# that its support is incomplete: that warning and no other.
want="$checker tested: 0 errors, 0 warnings"
want_warnings=
if [ "$format" = 2023-07 ] && [ "$package" != example ]; then
  want="$checker tested: 0 errors, 1 warning"
  want_warnings="WARNING Support for version 2023-07-draft is very incomplete. Verification may not work as expected."
fi
last=$(tail -n 1 "$work/log")
if [ "$last" != "$want" ] || [ "$(grep -E '^(WARNING|ERROR)' "$work/log")" != "$want_warnings" ]; then
  echo "FAIL: $package $format $checker: verifyproblem ended '$last' (exit code $code), want '$want'"
  exit 1
fi
# Each wrong answer judged so, not merely run.
wrong=$(grep -c '^ *WA submission .* OK: WA' "$work/log")
[ "$wrong" -ge 4 ] || { echo "FAIL: $wrong wrong_answer submissions judged wrong, want 4 or more"; exit 1; }
echo "$package $format $checker: $last"
