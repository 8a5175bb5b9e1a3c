#!/bin/sh
# Runs one judging system's package of one checker the way that system
# installs and calls it, on the bundled examples and the broken files in
# tests/files/, and checks the verdict and what the system reads back.
#
#   judge_test.sh SYSTEM CHECKER JUDGE_DIR SOURCE_DIR
#
# SYSTEM is kattis, domjudge, cms, exitcode or ejudge; JUDGE_DIR is
# build/judge as the judge-packages target writes it, its prebuilt
# packages named for CHECKER_PROCESSOR (<checker>-<processor>).
#
# With PACKAGE_FORM=source, Kattis's folder holds the source alone, which
# is compiled there with problemtools' C++ line, and DOMjudge's zip is the
# source zip, whose build compiles it.
#
# kattis    the output_validators/<name>/ directory copied into a problem
#           package, its build run there, then
#           run INPUT JUDGE_ANSWER FEEDBACK_DIR [flags] < ANSWER
#           from another directory; exit code, judgemessage.txt and
#           teammessage.txt read back: the bytes of each message, which
#           verifyproblem does not look at (problem_package_test.sh runs
#           the packages through it). Before that, the build on a machine
#           whose uname -m says riscv64, which it refuses.
# domjudge  the zip unpacked into a directory anyone may write, its files
#           owned by the judgedaemon's user (61001) and without a mode but
#           build's and run's; build run there as the run user (61002,
#           setpriv) under env -i PATH=/usr/bin:/bin, as root in a chroot
#           of bin, lib, lib64, usr, dev and proc with the directory as
#           /build (when the chroot is refused, outside it, the reason
#           shown; not as root, as the files' owner); then, as the run
#           user, run testdata.in testdata.ans feedback/ < program.out from
#           the test case's directory under env -i PATH=...
#           TMPDIR=(missing). Before that, the build in the chroot with a
#           uname -m that says riscv64, which it refuses.
# cms       the checker alone with input.txt, correct_output.txt and
#           user_output.txt in an empty directory, run there as
#           ./checker input.txt correct_output.txt user_output.txt; as root
#           with unshare, in a chroot holding only bin, lib, lib64, usr,
#           dev, proc and that directory as /tmp, with HOME=/tmp; again
#           with BatchAndOutput's fourth argument, batch or outputonly.
#           Standard error: the deciding line, then ADMIN_MESSAGE: lines.
# exitcode  checker INPUT CONTESTANT_OUTPUT CORRECT_OUTPUT under env -i,
#           also with --testset NAME and --group NAME among them; then
#           with a RESULT_FILE, and with RESULT_FILE -appes.
# ejudge    checker INPUT OUTPUT CORRECT under env -i (groupcheck also
#           without CORRECT), and with INFO, and INFO TGZDIR WORKDIR.
set -u
# PACKAGE_FORM=source: the Kattis and DOMjudge packages that hold the
# single-file source instead of the program (kattis-source/<checker>/,
# domjudge/<checker>-source.zip), compiled as each system compiles them.
form=${PACKAGE_FORM:-prebuilt}
system=$1
checker=$2
judge=$(cd "$3" && pwd) || exit 1
source=$(cd "$4" && pwd) || exit 1
processor=${CHECKER_PROCESSOR:?the processor the packages are for}
package=$checker-$processor
files=$source/adapters/tests/files
e=$source/examples
scratch=$(mktemp -d "${TMPDIR:-/tmp}/judge-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0
skip_reason=

fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}

# A cross build's programs run through the emulator that the build names
# (CHECKER_EMULATOR, its words separated by spaces); on their own
# processor they run by themselves.
emulator=${CHECKER_EMULATOR:-}

missing=$scratch/no-such-file.txt
path=/usr/local/bin:/usr/bin:/bin

# The judgehost's own tools, where they are not this machine's, in
# judgehost-bin/: each found first in PATH outside the chroot, bound over
# /usr/bin/<tool> in it. Its g++ (JUDGEHOST_GXX: a program that stands
# for it, such as the cross compiler of a judgehost of another
# processor), which the source zip's build finds; and, for packages that
# run through an emulator, a uname -m that says their processor, which the
# prebuilt packages' build asks.
judgehost_gxx=${JUDGEHOST_GXX:-}
build_path=/usr/bin:/bin
judgehost_tools=
mkdir "$scratch/judgehost-bin" && chmod 755 "$scratch" "$scratch/judgehost-bin" || exit 1
if [ -n "$judgehost_gxx" ]; then
  cp "$judgehost_gxx" "$scratch/judgehost-bin/g++" && chmod 755 "$scratch/judgehost-bin/g++" || exit 1
  judgehost_tools=g++
fi
# fake_uname DIR MACHINE: DIR/uname, which says MACHINE to uname -m.
fake_uname() {
  # shellcheck disable=SC2016 # the stand-in's own argument
  mkdir -p "$1" && chmod 755 "$1" &&
    printf '#!/bin/sh\ncase $1 in -m) echo %s ;; *) echo Linux ;; esac\n' "$2" >"$1/uname" &&
    chmod 755 "$1/uname"
}
if [ -n "${CHECKER_EMULATOR:-}" ]; then
  fake_uname "$scratch/judgehost-bin" "$processor" || exit 1
  judgehost_tools="$judgehost_tools uname"
fi
[ -n "$judgehost_tools" ] && build_path=$scratch/judgehost-bin:$build_path
# A judgehost of another processor than the packages': riscv64.
fake_uname "$scratch/riscv64-bin" riscv64 || exit 1
# refused_build CODE STDERR: a prebuilt package's build on riscv64 fails
# and names the processors and the source packages.
refused_build() {
  [ "$1" -ne 0 ] || fail "build on riscv64: exit code 0"
  {
    echo "build: this package holds $checker built for $processor Linux, and this machine is riscv64 (uname -m)."
    echo "build: the source package builds on every processor: kattis-source/$checker/ for Kattis, domjudge/$checker-source.zip for DOMjudge, in build/judge/."
  } >"$scratch/want_refusal"
  cmp -s "$scratch/want_refusal" "$2" || fail "build on riscv64 said '$(cat "$2")'"
}

# --- Putting each package in place, as its system does -----------------

# The output validator's folder in a problem package (both formats'
# places are verifyproblem's, problem_package_test.sh).
setup_kattis() {
  validator=$scratch/problem/output_validators/$checker
  mkdir -p "${validator%/*}"
  if [ "$form" = source ]; then
    # The folder holds the one source; problemtools compiles it with the
    # C++ line of its languages.yaml.
    cp -R "$judge/kattis-source/$checker" "$validator" || exit 1
    (cd "$validator" && PATH=$build_path:$PATH g++ -g -O2 -std=gnu++23 -static -o run ./*.cpp -lrt \
      -Wl,--whole-archive -lpthread -Wl,--no-whole-archive) ||
      fail "the output validator's source does not compile"
  else
    cp -R "$judge/kattis/$package" "$validator" || exit 1
    chmod 644 "$validator/run"
    (cd "$validator" && PATH=$scratch/riscv64-bin:$PATH ./build 2>"$scratch/refusal")
    refused_build $? "$scratch/refusal"
    [ -x "$validator/run" ] && fail "build on riscv64 gave run its mode"
    (cd "$validator" && PATH=$build_path:$PATH ./build) || fail "build of the output validator failed"
  fi
  [ -x "$validator/run" ] || fail "run is not executable after build"
}

# The judgehost's users: the judgedaemon's, who owns the executable's
# files, and the unprivileged one that builds and runs it.
owner_id=61001
run_id=61002
as_run_user=

# Leaves in skip_reason why a chroot with proc and bind mounts cannot be
# made here, or nothing when it can.
probe_chroot() {
  if [ "$(id -u)" -ne 0 ]; then
    skip_reason="not root: the chroot cannot be made"
  elif ! command -v unshare >/dev/null 2>&1; then
    skip_reason="unshare is not installed: the chroot cannot be made"
  elif ! unshare --mount true 2>/dev/null; then
    skip_reason="unshare --mount is refused here: the chroot cannot be made"
  else
    # Some containers allow the namespace but not the mounts in it.
    mkdir -p "$scratch/probe/proc" "$scratch/probe/usr"
    # shellcheck disable=SC2016 # expanded by the shell in the namespace
    if ! unshare --mount --propagation private sh -c \
        'mount -t proc proc "$1/proc" && mount --bind /usr "$1/usr"' sh "$scratch/probe" 2>/dev/null; then
      skip_reason="proc and bind mounts are refused in a mount namespace here: the chroot cannot be made"
    fi
  fi
}

# The judgehost's build step: the executable's files in a directory the
# run user may write but whose files belong to the judgedaemon's user,
# every mode lost but build's and run's, and ./build run as the run user
# under env -i PATH=/usr/bin:/bin in a chroot of bin, lib, lib64, usr,
# dev and proc with the directory as /build.
# The start of a sandbox's script, run in a mount namespace of its own
# with the chroot's folder as $1: the system's bin, lib, lib64 and usr,
# its /dev and a /proc, and nothing else (exit 90 when a mount fails).
# shellcheck disable=SC2016 # expanded by the shell in the namespace
chroot_mounts='
  root=$1
  for d in bin lib lib64 usr; do
    if [ -L "/$d" ]; then ln -sfn "$(readlink "/$d")" "$root/$d"
    elif [ -d "/$d" ]; then mkdir -p "$root/$d" && mount --bind "/$d" "$root/$d" || exit 90
    fi
  done
  mkdir -p "$root/dev" "$root/proc" || exit 90
  mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" || exit 90
'

# domjudge_build TOOLS: ./build of the unpacked zip as the judgehost runs
# it, each program in the folder TOOLS standing for the judgehost's own of
# that name: first in PATH, and bound over the system's own in the chroot.
# Its exit code in $code (90 and 91: the chroot's mounts failed, or it
# has /etc), its standard error in $scratch/build-stderr.
domjudge_build() {
  tools=$1
  if [ "$(id -u)" -ne 0 ]; then
    (cd "$validator" && env -i PATH="$tools:$build_path" ./build) 2>"$scratch/build-stderr"
    code=$?
  elif [ -z "$skip_reason" ]; then
    # shellcheck disable=SC2016 # expanded by the shell in the namespace
    unshare --mount --propagation private sh -c "$chroot_mounts"'
      for tool in $4; do
        target=/usr/bin/$tool
        [ -e "$target" ] || target=/bin/$tool
        mount --bind "$3/$tool" "$root$target" || exit 90
      done
      [ -e "$root/etc" ] && exit 91
      exec chroot "$root" /usr/bin/setpriv --reuid="$2" --regid="$2" --clear-groups \
        /usr/bin/env -i PATH=/usr/bin:/bin /bin/sh -c "cd /build && ./build"' sh "$judgehost" "$run_id" \
      "$tools" "$(ls "$tools")" 2>"$scratch/build-stderr"
    code=$?
  else
    # shellcheck disable=SC2016 # expanded by the run user's shell
    $as_run_user env -i PATH="$tools:$build_path" sh -c 'cd "$1" && ./build' sh "$validator" \
      2>"$scratch/build-stderr"
    code=$?
  fi
}

setup_domjudge() {
  probe_chroot
  judgehost=$scratch/judgehost
  validator=$judgehost/build
  mkdir -p "$validator"
  zip=$judge/domjudge/$package.zip
  [ "$form" = source ] && zip=$judge/domjudge/$checker-source.zip
  (cd "$validator" && "$CMAKE_COMMAND" -E tar xf "$zip") || exit 1
  find "$validator" -type f -exec chmod 0000 {} +
  for name in build run; do [ -e "$validator/$name" ] && chmod 0755 "$validator/$name"; done
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: build runs as the files' owner, not as another user"
  else
    as_run_user="setpriv --reuid=$run_id --regid=$run_id --clear-groups"
    chown -R "$owner_id:$owner_id" "$validator"
    chmod a+rwx "$validator"
    if [ -n "$skip_reason" ]; then
      echo "the chroot is skipped ($skip_reason); build runs as the run user outside it"
    fi
  fi
  if [ "$form" = prebuilt ]; then
    domjudge_build "$scratch/riscv64-bin"
    case $code in
      90) fail "the chroot's mounts could not be made" ;;
      91) fail "the chroot has /etc" ;;
      *) refused_build "$code" "$scratch/build-stderr" ;;
    esac
  fi
  domjudge_build "$scratch/judgehost-bin"
  case $code in
    0) ;;
    90) fail "the chroot's mounts could not be made" ;;
    91) fail "the chroot has /etc" ;;
    *) cat "$scratch/build-stderr"; fail "build of the compare script failed as the run user: exit code $code" ;;
  esac
  ${as_run_user:-env} test -x "$validator/run" || fail "run is not executable after build"
}

# The chroot of the CMS sandbox, or the reason there is none.
setup_cms() {
  [ -f "$judge/cms/$package" ] || { echo "no $judge/cms/$package"; exit 1; }
  probe_chroot
}

setup_exitcode() { :; }
setup_ejudge() { :; }

# place FROM TO: a copy of the file FROM, an empty directory for a
# directory, nothing for a missing file.
place() {
  if [ -d "$1" ]; then mkdir "$2"; elif [ -e "$1" ]; then cp "$1" "$2"; fi
}

# --- Calling each package, as its system does ---------------------------
# run_package INPUT SAMPLE ANSWER: leaves the verdict as one word in $got,
# the deciding line the contestant sees in $scratch/deciding, and what the
# jury reads in $scratch/message.

run_validator() {  # INPUT JUDGE_ANSWER ANSWER, as Kattis or DOMjudge calls it
  rm -rf "$scratch/case"
  mkdir -p "$scratch/case/feedback"
  if [ "$system" = kattis ]; then
    (cd "$scratch/case" && $emulator "$validator/run" "$1" "$2" feedback/ case_sensitive \
      space_change_sensitive <"$3" >"$scratch/stdout" 2>"$scratch/stderr")
  else
    place "$1" "$scratch/case/testdata.in"
    place "$2" "$scratch/case/testdata.ans"
    chmod a+rwx "$scratch/case/feedback"
    (cd "$scratch/case" && ${as_run_user:-env} env -i PATH="$path" TMPDIR=/nonexistent/judgehost-tmp \
      $emulator "$validator/run" testdata.in testdata.ans feedback/ <"$3" >"$scratch/stdout" 2>"$scratch/stderr")
  fi
  code=$?
  feedback=$scratch/case/feedback
  cp "$feedback/judgemessage.txt" "$scratch/message" 2>/dev/null || : >"$scratch/message"
  cp "$feedback/teammessage.txt" "$scratch/deciding" 2>/dev/null || : >"$scratch/deciding"
  case $code in
    42) got=accepted ;;
    43) got=rejected ;;
    1) got=judge ;;
    *) got="exit code $code" ;;
  esac
  [ -s "$feedback/judgemessage.txt" ] || fail "no judgemessage.txt"
  if [ "$got" = judge ]; then
    [ -e "$feedback/teammessage.txt" ] && fail "teammessage.txt for a judge error"
    head -n 1 "$scratch/stderr" >"$scratch/deciding"
  fi
  [ -s "$scratch/stdout" ] && fail "wrote to standard output"
}
run_kattis() { run_validator "$@"; }
run_domjudge() { run_validator "$@"; }

# The four files of a CMS evaluation in $1, the checker among them.
cms_box() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$judge/cms/$package" "$1/checker"
  place "$2" "$1/input.txt"
  place "$3" "$1/correct_output.txt"
  place "$4" "$1/user_output.txt"
}

run_cms() {
  if [ -z "$skip_reason" ]; then
    root=$scratch/root
    cms_box "$root/tmp" "$@"
    # Only what the sandbox mounts is there; /tmp holds the four files.
    # shellcheck disable=SC2016 # expanded by the shell in the namespace
    unshare --mount --propagation private sh -c "$chroot_mounts"'
      # Nothing is writable to the checker: not its box, not /tmp.
      mount --bind "$root/tmp" "$root/tmp" && mount -o remount,bind,ro "$root/tmp" || exit 90
      [ -e "$root/etc" ] && exit 91
      ls -A "$root" | sort | tr "\n" " " >"$2"
      ls -A "$root/tmp" | sort | tr "\n" " " >"$3"
      chroot --userspec=65534:65534 "$root" /usr/bin/env -i --chdir=/tmp HOME=/tmp PATH=/usr/bin:/bin \
        $5 ./checker input.txt correct_output.txt user_output.txt $4' sh "$root" "$scratch/root-list" \
      "$scratch/box-list" "$cms_kind" "$emulator" </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
    code=$?
    case $code in
      90) fail "the sandbox's mounts could not be made" ;;
      91) fail "the sandbox has /etc" ;;
    esac
    want_box=checker
    for name in correct_output.txt input.txt user_output.txt; do
      [ -e "$root/tmp/$name" ] && want_box="$want_box $name"
    done
    [ "$(cat "$scratch/box-list")" = "$want_box " ] ||
      fail "the box holds '$(cat "$scratch/box-list")', want '$want_box '"
    want_root="bin dev lib lib64 proc tmp usr "
    [ -e /lib64 ] || want_root="bin dev lib proc tmp usr "
    [ "$(cat "$scratch/root-list")" = "$want_root" ] ||
      fail "the sandbox's root holds '$(cat "$scratch/root-list")', want '$want_root'"
  else
    box=$scratch/box
    cms_box "$box" "$@"
    # shellcheck disable=SC2086 # no kind, or one word
    (cd "$box" && env -i HOME="$box" $emulator ./checker input.txt correct_output.txt user_output.txt $cms_kind \
      </dev/null >"$scratch/stdout" 2>"$scratch/stderr")
    code=$?
  fi
  score=$(head -n 1 "$scratch/stdout")
  head -n 1 "$scratch/stderr" >"$scratch/deciding"
  # Every later line is one of the jury's, for the administrators.
  tail -n +2 "$scratch/stderr" >"$scratch/administrators"
  [ -s "$scratch/administrators" ] || fail "no ADMIN_MESSAGE: line on standard error"
  if grep -v '^ADMIN_MESSAGE: ' "$scratch/administrators" >"$scratch/other_lines"; then
    fail "lines on standard error that CMS would warn of: $(head -n 3 "$scratch/other_lines")"
  fi
  # Each of the jury's lines ends with a full stop there, as CMS joins them.
  sed -e 's/^ADMIN_MESSAGE: //' -e 's/\.$//' "$scratch/administrators" >"$scratch/message"
  case $code:$score in
    0:1.0) got=accepted ;;
    0:0.0) got=rejected ;;
    1:) got=judge ;;
    *) got="exit code $code, score '$score'" ;;
  esac
  [ "$(wc -l <"$scratch/stdout")" -le 1 ] || fail "more than the score on standard output"
}

# The checker's own lines of a jury's message: neither empty lines nor
# the proof's, which follow them.
checker_lines() {
  grep -v -e '^$' -e '^proof: ' "$1"
}

# run_by_code ACCEPTED REJECTED MALFORMED JUDGE PROGRAM ARGUMENT...: a
# front-end that tells its verdict by the exit code, those four codes. A
# verdict ends the checker's lines; an explanation opens them.
run_by_code() {
  accepted_code=$1 rejected_code=$2 malformed_code=$3 judge_code=$4
  shift 4
  env -i PATH="$path" $emulator "$@" </dev/null >"$scratch/stdout" 2>"$scratch/message"
  code=$?
  case $code in
    "$accepted_code" | "$rejected_code") checker_lines "$scratch/message" | tail -n 1 >"$scratch/deciding" ;;
    *) head -n 1 "$scratch/message" >"$scratch/deciding" ;;
  esac
  case $code in
    "$accepted_code") got=accepted ;;
    "$rejected_code") got=rejected ;;
    "$malformed_code") got=malformed ;;
    "$judge_code") got=judge ;;
    *) got="exit code $code" ;;
  esac
  [ -s "$scratch/stdout" ] && fail "wrote to standard output"
}

cms_kind=
exitcode_program=$judge/exitcode/$package
# testlib's order: input, the contestant's output, the jury's answer; with
# the test's set and group where a system of its kind puts them, or
# anywhere (a NAME is taken whatever it looks like).
exitcode_sets=
run_exitcode() {
  case $exitcode_sets in
    "") run_by_code 0 1 2 3 "$exitcode_program" "$1" "$3" "$2" ;;
    between) run_by_code 0 1 2 3 "$exitcode_program" --testset tests "$1" "$3" --group 2 "$2" ;;
    after) run_by_code 0 1 2 3 "$exitcode_program" "$1" "$3" "$2" --group --testset --testset -appes ;;
  esac
}

ejudge_program=$judge/ejudge/$package
ejudge_correct=yes
# use_info's INFO, use_tgz's TGZDIR and WORKDIR, after the others: names
# of nothing, as they are never read.
ejudge_extra=
run_ejudge() {  # input, the contestant's output, the correct answer (with use_corr)
  # shellcheck disable=SC2086 # none, one or three words
  if [ "$ejudge_correct" = yes ]; then
    run_by_code 0 5 4 6 "$ejudge_program" "$1" "$3" "$2" $ejudge_extra
  else
    run_by_code 0 5 4 6 "$ejudge_program" "$1" "$3" $ejudge_extra
  fi
}

# What the system makes of each verdict: only 0/1/2/3 and ejudge tell a
# malformed answer from a wrong one.
expected_word() {
  case $1:$system in
    malformed:exitcode | malformed:ejudge) echo malformed ;;
    malformed:*) echo rejected ;;
    *) echo "$1" ;;
  esac
}

# check NAME INPUT SAMPLE ANSWER VERDICT DECIDING [ENGLISH]
#   VERDICT: accepted, rejected, malformed or judge
#   DECIDING: the deciding line (for judge, the jury's, as a shell pattern)
#   ENGLISH: its English, which the contestant sees in brackets after it
#   where a contestant reads the line (Kattis, DOMjudge, CMS, and ejudge,
#   whose standard error is the contestant's line alone); 0/1/2/3 shows
#   standard error, the jury's, which has the line alone
variant=
check() {
  case_name="$system$variant $checker: $1"
  "run_$system" "$2" "$3" "$4"
  want=$(expected_word "$5")
  [ "$got" = "$want" ] || fail "verdict: want $want, got $got"
  deciding=$(cat "$scratch/deciding")
  shown=$6
  case $system:$5 in
    exitcode:* | *:judge) ;;
    *) shown="$6 (${7:?the English of '$6'})" ;;
  esac
  # shellcheck disable=SC2254
  case $deciding in
    $shown) ;;
    *) fail "deciding line '$deciding', want '$shown'" ;;
  esac
  # The jury's message, in UTF-8 without CR, ends with the checker's
  # deciding line of a verdict, before any proof; the explanation of a
  # malformed answer or a judge error opens it, before the checker's
  # report.
  case $5 in
    accepted | rejected)
      line=$(checker_lines "$scratch/message" | tail -n 1) where=last ;;
    *) line=$(head -n 1 "$scratch/message") where=first ;;
  esac
  want_line=$6
  [ "$system" = ejudge ] && want_line=$shown
  [ "$5" = judge ] && want_line=$deciding
  [ "$line" = "$want_line" ] || fail "the message's $where line is '$line', not '$want_line'"
  if LC_ALL=C grep -aq "$(printf '\r')" "$scratch/message" "$scratch/deciding"; then
    fail "CR in the message"
  fi
  iconv -f UTF-8 -t UTF-8 "$scratch/message" >/dev/null 2>&1 || fail "the message is not UTF-8"
}

case_name="$system $checker: install"
"setup_$system"

verdict_table() {
f=$files
not_found='*, run-time error 2: a file does not exist'
not_readable='*, run-time error 5: a file cannot be read (access denied or a directory)'
if [ "$checker" = groupcheck ]; then
  #     name             input                  sample (.ans)             answer                    verdict   deciding line, its English
  check accepted         "$e/input.txt"         "$e/group-accepted.txt"   "$e/group-accepted.txt"   accepted  'Korras' 'accepted'
  check rejected         "$e/input.txt"         "$e/group-accepted.txt"   "$e/group-rejected.txt"   rejected  'Külalised 2 ja 1 ei või olla samas grupis' 'guests 2 and 1 may not be in the same group'
  check unreadable       "$e/input.txt"         "$e/group-accepted.txt"   "$f/answer_bad_number.txt" malformed 'Väljundfailis on loetamatu arv' 'the output file holds an unreadable number'
  check empty            "$e/input.txt"         "$e/group-accepted.txt"   "$f/empty.txt"            malformed 'Väljundfail on tühi' 'the output file is empty'
  check blank            "$e/input.txt"         "$e/group-accepted.txt"   "$f/answer_blank.txt"     malformed 'Väljundfail on tühi' 'the output file is empty'
  check blank-crlf       "$e/input.txt"         "$e/group-accepted.txt"   "$f/answer_blank_crlf.txt" malformed 'Väljundfail on tühi' 'the output file is empty'
  check input-directory  "$f"                   "$e/group-accepted.txt"   "$e/group-accepted.txt"   judge     "judge error: in the input file $not_readable"
  check input-missing    "$missing"             "$e/group-accepted.txt"   "$e/group-accepted.txt"   judge     "judge error: in the input file $not_found"
  check input-broken     "$f/input_short.txt"   "$e/group-accepted.txt"   "$e/group-accepted.txt"   judge     'judge error: in the input file *, run-time error 106: a number cannot be read'
  check input-too-large  "$f/input_too_large.txt" "$e/group-accepted.txt" "$e/group-accepted.txt"  judge     "judge error: in the input file *, run-time error 201: the input exceeds the checker's limits of 100"
  # groupcheck has no use for the jury's answer: a broken one changes nothing.
  check sample-broken    "$e/input.txt"         "$f/empty.txt"            "$e/group-accepted.txt"   accepted  'Korras' 'accepted'
else
  check accepted         "$e/input.txt"         "$e/partition-accepted.txt" "$e/partition-accepted.txt" accepted 'Korras' 'accepted'
  check rejected         "$e/input.txt"         "$e/partition-accepted.txt" "$e/partition-rejected.txt" rejected 'Külalised 1 ja 2 ei või olla samas grupis' 'guests 1 and 2 may not be in the same group'
  check group-count      "$e/input.txt"         "$e/partition-accepted.txt" "$f/partition_three_groups.txt" rejected 'Gruppide arv 3, peaks olema 2' 'number of groups 3, should be 2'
  check unreadable       "$e/input.txt"         "$e/partition-accepted.txt" "$f/answer_bad_number.txt" malformed 'Väljundfailis on loetamatu arv' 'the output file holds an unreadable number'
  check empty            "$e/input.txt"         "$e/partition-accepted.txt" "$f/empty.txt"          malformed 'Väljundfail on tühi' 'the output file is empty'
  check blank            "$e/input.txt"         "$e/partition-accepted.txt" "$f/answer_blank.txt"   malformed 'Väljundfail on tühi' 'the output file is empty'
  check blank-crlf       "$e/input.txt"         "$e/partition-accepted.txt" "$f/answer_blank_crlf.txt" malformed 'Väljundfail on tühi' 'the output file is empty'
  check input-directory  "$f"                   "$e/partition-accepted.txt" "$e/partition-accepted.txt" judge "judge error: in the input file $not_readable"
  check input-missing    "$missing"             "$e/partition-accepted.txt" "$e/partition-accepted.txt" judge "judge error: in the input file $not_found"
  check input-broken     "$f/input_short.txt"   "$e/partition-accepted.txt" "$e/partition-accepted.txt" judge 'judge error: in the input file *, run-time error 106: a number cannot be read'
  check input-too-large  "$f/input_too_large.txt" "$e/partition-accepted.txt" "$e/partition-accepted.txt" judge "judge error: in the input file *, run-time error 201: the input exceeds the checker's limits of 100"
  check sample-broken    "$e/input.txt"         "$f/empty.txt"            "$e/partition-accepted.txt" judge   "judge error: in the jury's answer file *, run-time error 106: a number cannot be read"
  check sample-missing   "$e/input.txt"         "$missing"                "$e/partition-accepted.txt" judge   "judge error: in the jury's answer file $not_found"
  # A rejected or malformed answer never opens the jury's answer.
  check rejected-sample-missing "$e/input.txt"  "$missing"                "$e/partition-rejected.txt" rejected 'Külalised 1 ja 2 ei või olla samas grupis' 'guests 1 and 2 may not be in the same group'
  check unreadable-sample-missing "$e/input.txt" "$missing"               "$f/answer_bad_number.txt" malformed 'Väljundfailis on loetamatu arv' 'the output file holds an unreadable number'
fi

# The contestant's output is a file for CMS, 0/1/2/3 and ejudge: one that
# cannot be opened (the solution wrote none, or a directory of that name)
# is the contestant's presentation error, and the jury's second line says
# what the file was and why it could not be opened.
if [ "$system" = cms ] || [ "$system" = exitcode ] || [ "$system" = ejudge ]; then
  case $checker in
    groupcheck) good=$e/group-accepted.txt ;;
    *) good=$e/partition-accepted.txt ;;
  esac
  for answer in "$missing" "$f"; do
    case $answer in
      "$missing") name=answer-missing reason='run-time error 2: a file does not exist' ;;
      *) name=answer-directory reason='run-time error 5: a file cannot be read (access denied or a directory)' ;;
    esac
    check "$name" "$e/input.txt" "$good" "$answer" malformed 'Väljundfaili ei saa avada' \
      'the output file cannot be opened'
    shown=$answer
    [ "$system" = cms ] && shown=user_output.txt
    want="the contestant's output $shown cannot be opened, $reason"
    # ejudge's contestant may read all it writes: the line alone.
    [ "$system" = ejudge ] && want=
    [ "$(sed -n 2p "$scratch/message")" = "$want" ] ||
      fail "the jury's second line is '$(sed -n 2p "$scratch/message")', want '$want'"
  done
fi
}

verdict_table
case $system in
  cms)
    # BatchAndOutput names the kind of submission; it changes nothing.
    for cms_kind in batch outputonly; do
      variant=" ($cms_kind)"
      verdict_table
    done
    cms_kind='' variant=''
    ;;
  exitcode)
    for exitcode_sets in between after; do
      variant=" (--testset and --group $exitcode_sets)"
      verdict_table
    done
    exitcode_sets='' variant=''
    ;;
  ejudge)
    # use_info and use_tgz add arguments that are not read; without
    # use_corr ejudge passes no correct answer: groupcheck needs none.
    info=$scratch/no-such-info.txt
    tgz="$scratch/no-such-tgz $scratch/no-such-work"
    for ejudge_extra in "$info" "$info $tgz"; do
      variant=" (with $(echo "$ejudge_extra" | wc -w) more)"
      verdict_table
    done
    if [ "$checker" = groupcheck ]; then
      for ejudge_extra in "" "$info" "$info $tgz"; do
        ejudge_correct=no variant=" (no CORRECT, $(echo "$ejudge_extra" | wc -w) more)"
        verdict_table
      done
    fi
    ejudge_correct=yes ejudge_extra='' variant=''
    ;;
esac

# A processor fault in the checker is the jury's, whatever file it was
# reading: the test-only checker that faults on request, behind the same
# front-end (its first argument names the fault).
if [ "$checker" = groupcheck ] && { [ "$system" = kattis ] || [ "$system" = exitcode ] ||
  [ "$system" = ejudge ]; }; then
  mkdir "$scratch/faulting"
  cp "${FAULT_VALIDATOR:?}" "$scratch/faulting/run"
  saved_validator=${validator:-}
  validator=$scratch/faulting
  exitcode_program=${FAULT_EXITCODE:?}
  ejudge_program=${FAULT_EJUDGE:?}
  check fault-null "null" "$e/sample.txt" "$e/sample.txt" judge \
    'judge error: run-time error 216: a processor fault in the checker'
  case ${CHECKER_PROCESSOR:-} in
    aarch64)
      # Integer division never traps there: an illegal instruction instead.
      check fault-illegal "illegal" "$e/sample.txt" "$e/sample.txt" judge \
        'judge error: run-time error 217: a processor fault in the checker' ;;
    *)
      check fault-division "integer-division" "$e/sample.txt" "$e/sample.txt" judge \
        'judge error: run-time error 200: a processor fault in the checker' ;;
  esac
  validator=$saved_validator
  exitcode_program=$judge/exitcode/$package
  ejudge_program=$judge/ejudge/$package
fi

# The jury's message: the checker's lines in UTF-8 with LF line ends, then
# the proof, and nothing else for a verdict.
case_name="$system $checker: message bytes"
if [ "$checker" = groupcheck ]; then
  "run_$system" "$e/input.txt" "$e/group-accepted.txt" "$e/group-rejected.txt"
  printf 'K\303\274lalised 2 ja 1 ei v\303\265i olla samas grupis\nproof: members 1 and 2 on line 2 of the answer, guests 2 and 1, are joined by the acquaintance pair 2 1 (input line 2)\n' >"$scratch/want"
  [ "$system" = ejudge ] &&
    printf 'K\303\274lalised 2 ja 1 ei v\303\265i olla samas grupis (guests 2 and 1 may not be in the same group)\n' >"$scratch/want"
else
  "run_$system" "$e/input.txt" "$e/partition-accepted.txt" "$f/partition_three_groups.txt"
  printf "Grupid koosk\\303\\265lalised\\nGruppide arv 3, peaks olema 2\\nproof: the count on line 1 of the answer states 3 groups, the jury's answer 2; the guests are in 3 groups: 1 2 3\\n" >"$scratch/want"
  [ "$system" = ejudge ] && printf 'Gruppide arv 3, peaks olema 2 (number of groups 3, should be 2)\n' >"$scratch/want"
fi
cmp -s "$scratch/want" "$scratch/message" || fail "the message is not the checker's lines in UTF-8"
if [ "$system" = cms ]; then
  # The contestant sees the first line only, the one that decides, in
  # both languages; the administrators each of the jury's lines after it.
  if [ "$checker" = groupcheck ]; then
    printf 'K\303\274lalised 2 ja 1 ei v\303\265i olla samas grupis (guests 2 and 1 may not be in the same group)\n' \
      >"$scratch/want_cms"
  else
    printf 'Gruppide arv 3, peaks olema 2 (number of groups 3, should be 2)\n' >"$scratch/want_cms"
  fi
  sed -e 's/^/ADMIN_MESSAGE: /' -e 's/$/./' "$scratch/want" >>"$scratch/want_cms"
  cmp -s "$scratch/want_cms" "$scratch/stderr" ||
    fail "standard error is not the deciding line and the ADMIN_MESSAGE: lines: '$(cat "$scratch/stderr")'"
fi

# The proof of each kind of rejection, after the checker's lines, and the
# contestant's line in both languages: each jury's text compared whole
# with the bytes spelled out here (printf formats). The jury reads
# judgemessage.txt (Kattis, DOMjudge), standard error (0/1/2/3) or CMS's
# ADMIN_MESSAGE: lines; the contestant teammessage.txt, CMS's first line
# of standard error, the 0/1/2/3 result file or ejudge's standard error.
p=$files/proof
# proof_case NAME INPUT SAMPLE ANSWER JURY CONTESTANT
proof_case() {
  case_name="$system $checker: proof, $1"
  "run_$system" "$2" "$3" "$4"
  [ "$got" = rejected ] || fail "verdict: want rejected, got $got"
  # shellcheck disable=SC2059 # the format is the point
  printf "$5" >"$scratch/want"
  printf '%s\n' "$6" >"$scratch/want_contestant"
  case $system in
    kattis | domjudge | cms | exitcode)
      cmp -s "$scratch/want" "$scratch/message" ||
        fail "the jury's text is '$(cat "$scratch/message")', want '$(cat "$scratch/want")'" ;;
  esac
  case $system in
    kattis | domjudge | cms) cp "$scratch/deciding" "$scratch/contestant" ;;
    exitcode)
      env -i PATH="$path" $emulator "$exitcode_program" "$2" "$4" "$3" "$scratch/proof_result" </dev/null \
        >/dev/null 2>&1
      cp "$scratch/proof_result" "$scratch/contestant" 2>/dev/null || : >"$scratch/contestant" ;;
    ejudge) cp "$scratch/message" "$scratch/contestant" ;;
  esac
  cmp -s "$scratch/want_contestant" "$scratch/contestant" ||
    fail "the contestant's line is '$(cat "$scratch/contestant")', want '$6'"
}
# (A command substitution drops the line end: each format gives it.)
same='K\303\274lalised %s ja %s ei v\303\265i olla samas grupis'
if [ "$checker" = groupcheck ]; then
  proof_case chain "$p/chain_input.txt" "$p/chain_answer.txt" "$p/chain_answer.txt" \
    "$(printf "$same" 1 4)\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 4, are joined by the acquaintance pairs 1 2 (input line 2), 2 3 (input line 4), 3 4 (input line 5)\n" \
    'Külalised 1 ja 4 ei või olla samas grupis (guests 1 and 4 may not be in the same group)'
  # N and M on two lines, an empty line, CR LF; the shortest chain is the
  # last pair, written the other way round.
  proof_case shortest "$p/shortcut_input.txt" "$p/shortcut_answer.txt" "$p/shortcut_answer.txt" \
    "$(printf "$same" 1 4)\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 4, are joined by the acquaintance pair 1 4 (input line 7)\n" \
    'Külalised 1 ja 4 ei või olla samas grupis (guests 1 and 4 may not be in the same group)'
  # Through a guest above N, whom the pairs may name.
  proof_case above-n "$p/above_n_input.txt" "$p/above_n_answer.txt" "$p/above_n_answer.txt" \
    "$(printf "$same" 1 2)\nproof: members 1 and 2 on line 2 of the answer, guests 1 and 2, are joined by the acquaintance pairs 1 5 (input line 2), 5 2 (input line 3)\nproof: the test's fault, beside the task's verdict: input line 2 names guest 5, above N = 3\n" \
    'Külalised 1 ja 2 ei või olla samas grupis (guests 1 and 2 may not be in the same group)'
  proof_case twice "$e/input.txt" "$p/twice_answer.txt" "$p/twice_answer.txt" \
    "$(printf "$same" 3 3)\nproof: members 1 and 2 on line 2 of the answer both name guest 3\n" \
    'Külalised 3 ja 3 ei või olla samas grupis: külaline 3 on grupis kaks korda (guest 3 is named twice in the group)'
  proof_case missing "$p/missing_input.txt" "$p/missing_answer.txt" "$p/missing_answer.txt" \
    'Grupp koosk\303\265laline\nGrupi suurus 2, peaks olema 4\nproof: the count on line 1 of the answer is 2, and the guests fall into 4 components; 2 have no member, each shown by its lowest guest: 5 6\n' \
    'Grupi suurus 2, peaks olema 4 (group size 2, should be 4)'
  proof_case no-member "$p/lonely_input.txt" "$p/empty_group_answer.txt" "$p/empty_group_answer.txt" \
    'Grupp koosk\303\265laline\nGrupi suurus 0, peaks olema 3\nproof: the count on line 1 of the answer is 0, and the guests fall into 3 components; 3 have no member, each shown by its lowest guest: 1 2 3\n' \
    'Grupi suurus 0, peaks olema 3 (group size 0, should be 3)'
  # A place in the answer for each rejection that has one.
  proof_case none "$e/input.txt" "$p/above_n_input.txt" "$p/above_n_input.txt" \
    'Liigsed s\303\274mbolid rea l\303\265pus\nLubamatu grupiliige 5\nproof: member 2 on line 2 of the answer is 5, outside 1 to N = 4\n' \
    'Lubamatu grupiliige 5 (invalid group member 5)'
  proof_case none-early-end "$e/input.txt" "$p/three_two_answer.txt" "$p/three_two_answer.txt" \
    'Enneaegne rea l\303\265pp\nproof: line 2 of the answer ends before member 3\n' 'Enneaegne rea lõpp (premature end of line)'
  proof_case none-size "$e/input.txt" "$p/size_101_answer.txt" "$p/size_101_answer.txt" \
    'Lubamatu grupi suurus 101\nproof: the count on line 1 of the answer is 101, above 100, the most guests a test has\n' 'Lubamatu grupi suurus 101 (invalid group size 101)'
else
  two=$e/partition-accepted.txt
  proof_case pair "$e/input.txt" "$two" "$p/partition_1122.txt" \
    "$(printf "$same" 1 2)\nproof: the acquaintance pair 1 2 on input line 2 lies in group 1: entries 1 and 2 on line 2 of the answer\n" \
    'Külalised 1 ja 2 ei või olla samas grupis (guests 1 and 2 may not be in the same group)'
  # The third pair, after an empty line, with CR LF.
  proof_case third-pair "$p/third_pair_input.txt" "$two" "$p/partition_1122.txt" \
    "$(printf "$same" 3 4)\nproof: the acquaintance pair 3 4 on input line 5 lies in group 2: entries 3 and 4 on line 2 of the answer\n" \
    'Külalised 3 ja 4 ei või olla samas grupis (guests 3 and 4 may not be in the same group)'
  proof_case self-pair "$p/self_pair_input.txt" "$two" "$p/partition_11.txt" \
    "$(printf "$same" 2 2)\nproof: the test's fault, beside the task's verdict: input line 2 pairs guest 2 with itself, which no answer can pass\n" \
    'Külalised 2 ja 2 ei või olla samas grupis: külaline 2 on paaris kaks korda (guest 2 is paired with itself)'
  proof_case pair-above-n "$p/pair_above_n_input.txt" "$two" "$p/partition_11.txt" \
    "$(printf "$same" 3 4)\nproof: the test's fault, beside the task's verdict: input line 2 pairs guests 3 and 4, both above N = 2, which no answer can pass\n" \
    'Külalised 3 ja 4 ei või olla samas grupis (guests 3 and 4 may not be in the same group)'
  proof_case count "$e/input.txt" "$two" "$f/partition_three_groups.txt" \
    "Grupid koosk\\303\\265lalised\\nGruppide arv 3, peaks olema 2\\nproof: the count on line 1 of the answer states 3 groups, the jury's answer 2; the guests are in 3 groups: 1 2 3\\n" \
    'Gruppide arv 3, peaks olema 2 (number of groups 3, should be 2)'
  proof_case none-group "$e/input.txt" "$two" "$p/partition_group_3.txt" \
    'Lubamatu grupp 3\nproof: entry 3 on line 2 of the answer, the group of guest 3, is 3, outside 1 to K, the count on line 1\n' 'Lubamatu grupp 3 (invalid group 3)'
  # Groups 2 and 3 hold nobody.
  proof_case count-empty-groups "$e/input.txt" "$two" "$p/partition_five_two_used.txt" \
    "Grupid koosk\\303\\265lalised\\nGruppide arv 5, peaks olema 2\\nproof: the count on line 1 of the answer states 5 groups, the jury's answer 2; the guests are in 2 groups: 1 4\\n" \
    'Gruppide arv 5, peaks olema 2 (number of groups 5, should be 2)'
fi

# The report of a jury's fault stays in the message, for the jury; ejudge,
# whose contestant may read it, writes the explanation alone.
case_name="$system $checker: report kept"
"run_$system" "$missing" "$e/sample.txt" "$e/sample.txt"
if [ "$system" = ejudge ]; then
  [ "$(wc -l <"$scratch/message")" -eq 1 ] && grep -q '^judge error: in the input file .*, run-time error 2: a file does not exist$' "$scratch/message" ||
    fail "standard error is not the explanation alone: '$(cat "$scratch/message")'"
else
# The explanation, then the report as the checker wrote it: its first
# line, the call chain, a blank line.
# shellcheck disable=SC2016 # awk's own variables
awk -v hex="[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]" \
  -v first="judge error: in the input file " -v reason=", run-time error 2: a file does not exist" '
  NR == 1 { if (index($0, first) != 1 || substr($0, length($0) - length(reason) + 1) != reason) bad = bad " 1"; next }
  NR == 2 { if ($0 !~ "^Runtime error 2 at 0x" hex "$") bad = bad " 2"; next }
  $0 ~ "^  0x" hex "$" { if (blank) bad = bad " " NR; chain++; next }
  $0 == "" && !blank { blank = 1; next }
  { bad = bad " " NR }
  END { if (NR < 2 || !chain || !blank) bad = bad " (incomplete)"; if (bad != "") { print bad; exit 1 } }
' "$scratch/message" >"$scratch/bad_lines" ||
  fail "the message is not the explanation and then the report; lines out of place:$(cat "$scratch/bad_lines")"
fi

# A wrong invocation is the judge's fault in every convention.
case_name="$system $checker: wrong invocation"
case $system in
  kattis | domjudge) want=1 program=$validator/run ;;
  cms) want=1 program=$judge/cms/$package ;;
  exitcode) want=3 program=$judge/exitcode/$package ;;
  ejudge) want=6 program=$judge/ejudge/$package ;;
esac
# wrong_invocation ARGUMENTS...: the usage line and the judge error code.
wrong_invocation() {
  env -i PATH="$path" $emulator "$program" "$@" </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq "$want" ] || fail "exit code $code, want $want"
  [ -s "$scratch/stdout" ] && fail "wrote to standard output"
  grep -q '^usage: ' "$scratch/stderr" || fail "no usage line"
  grep -Fq "adapters/README.md of the source, installed as <prefix>/share/doc/guestcheckers/adapters/README.md." \
    "$scratch/stderr" || fail "the usage does not name the documentation"
}
i=$e/input.txt s=$e/sample.txt
if [ "$system:$checker" = ejudge:groupcheck ]; then
  wrong_invocation "$i"
else
  wrong_invocation "$i" "$s"
fi
# One argument too many, or a word where the convention has its own.
case $system in
  cms)
    for extra in interactive "" Batch; do
      case_name="cms $checker: wrong invocation, fourth argument '$extra'"
      wrong_invocation "$i" "$s" "$s" "$extra"
    done
    case_name="cms $checker: wrong invocation, five arguments"
    wrong_invocation "$i" "$s" "$s" batch batch
    ;;
  exitcode)
    case_name="exitcode $checker: wrong invocation, five arguments without -appes"
    wrong_invocation "$i" "$s" "$s" "$scratch/result" -xml
    case_name="exitcode $checker: wrong invocation, six arguments"
    wrong_invocation "$i" "$s" "$s" "$scratch/result" -appes extra
    # Only the set and the group are taken out, and only with a name.
    case_name="exitcode $checker: wrong invocation, another option"
    wrong_invocation "$i" "$s" "$s" --points 5
    case_name="exitcode $checker: wrong invocation, --testset without its name"
    wrong_invocation "$i" "$s" "$s" "$scratch/result" --testset
    case_name="exitcode $checker: wrong invocation, --group without its name"
    wrong_invocation --group
    [ -e "$scratch/result" ] && fail "a wrong invocation wrote the result file"
    ;;
  ejudge)
    case_name="ejudge $checker: wrong invocation, seven arguments"
    wrong_invocation "$i" "$s" "$s" "$s" "$s" "$s" "$s"
    ;;
esac

# The system's own faults around a validator: a feedback directory that is
# not there, a standard input that is not open.
if [ "$system" = kattis ] || [ "$system" = domjudge ]; then
  case $checker in
    groupcheck) good=$e/group-accepted.txt ;;
    *) good=$e/partition-accepted.txt ;;
  esac
  case_name="$system $checker: no feedback directory"
  # shellcheck disable=SC2094 # the answer is read, never written
  env -i PATH="$path" $emulator "$validator/run" "$e/input.txt" "$good" "$scratch/no-such-dir" <"$good" \
    >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 1 ] || fail "exit code $code, want 1"
  grep -q '^judge error: cannot write judgemessage.txt' "$scratch/stderr" || fail "no judge error on standard error"
  # judgemessage.txt written, teammessage.txt not: a directory of that name
  # cannot be opened for writing, not even by root.
  case_name="$system $checker: teammessage.txt not writable"
  mkdir -p "$scratch/team/teammessage.txt"
  # shellcheck disable=SC2094 # the answer is read, never written
  env -i PATH="$path" $emulator "$validator/run" "$e/input.txt" "$good" "$scratch/team" <"$good" \
    >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 1 ] || fail "exit code $code, want 1"
  printf 'judge error: cannot write teammessage.txt in the feedback directory\n' >"$scratch/want"
  cmp -s "$scratch/want" "$scratch/stderr" || fail "standard error is not the one judge error line"
  [ -s "$scratch/team/judgemessage.txt" ] || fail "judgemessage.txt not written"
  case_name="$system $checker: standard input closed"
  mkdir -p "$scratch/closed"
  env -i PATH="$path" $emulator "$validator/run" "$e/input.txt" "$good" "$scratch/closed" <&- \
    >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 1 ] || fail "exit code $code, want 1"
  grep -q "^judge error: in the contestant's output (standard input), run-time error " \
    "$scratch/closed/judgemessage.txt" || fail "judgemessage.txt does not blame the standard input"
  # A standard input that opens but cannot be read (a directory): the
  # reader's 106 where a number is due, which the failed read explains.
  case_name="$system $checker: standard input a directory"
  mkdir -p "$scratch/directory-input"
  env -i PATH="$path" $emulator "$validator/run" "$e/input.txt" "$good" "$scratch/directory-input" <"$files" \
    >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 1 ] || fail "exit code $code, want 1"
  want="judge error: in the contestant's output (standard input), run-time error 106: a number cannot be read, after a read that failed with code 5"
  [ "$(head -n 1 "$scratch/directory-input/judgemessage.txt")" = "$want" ] ||
    fail "judgemessage.txt opens with '$(head -n 1 "$scratch/directory-input/judgemessage.txt")', want '$want'"
  [ "$(cat "$scratch/stderr")" = "$want" ] || fail "standard error '$(cat "$scratch/stderr")', want '$want'"
  # Feedback files there already, longer than these: each is emptied.
  case_name="$system $checker: feedback files there already"
  mkdir -p "$scratch/used"
  for name in judgemessage.txt teammessage.txt; do printf '%0300d\n' 0 >"$scratch/used/$name"; done
  # shellcheck disable=SC2094 # the answer is read, never written
  env -i PATH="$path" $emulator "$validator/run" "$e/input.txt" "$good" "$scratch/used" <"$good" \
    >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 42 ] || fail "exit code $code, want 42"
  case $checker in
    groupcheck) printf 'Grupp koosk\303\265laline\nKorras\n' >"$scratch/want" ;;
    *) printf 'Grupid koosk\303\265lalised\nKorras\n' >"$scratch/want" ;;
  esac
  cmp -s "$scratch/want" "$scratch/used/judgemessage.txt" ||
    fail "judgemessage.txt is '$(cat "$scratch/used/judgemessage.txt")'"
  printf 'Korras (accepted)\n' >"$scratch/want"
  cmp -s "$scratch/want" "$scratch/used/teammessage.txt" ||
    fail "teammessage.txt is '$(cat "$scratch/used/teammessage.txt")'"
fi

# 0/1/2/3 and ejudge: an interrupted check is a judge failure (3, 6),
# whatever the signal.
if [ "$system" = exitcode ] || [ "$system" = ejudge ]; then
  mkfifo "$scratch/stalled"
  interrupted=3
  [ "$system" = ejudge ] && interrupted=6
  # The running image is the program's, or the emulator's that runs it.
  image=$(readlink -f "$judge/$system/$package")
  [ -z "$emulator" ] || image=$(readlink -f "${emulator%% *}")
  for signal in TERM HUP INT; do
    case_name="$system $checker: SIG$signal"
    # The input never delivers: the checker waits in its opening.
    $emulator "$judge/$system/$package" "$scratch/stalled" "$e/sample.txt" "$e/sample.txt" 2>/dev/null &
    pid=$!
    tries=0
    until [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$image" ] &&
          grep -q '^State:.*S' "/proc/$pid/status" 2>/dev/null; do
      tries=$((tries + 1))
      [ "$tries" -lt 200 ] || break
      sleep 0.02
    done
    sleep 0.1  # past the start-up, where the handlers are set
    kill -s "$signal" "$pid"
    wait "$pid"
    code=$?
    [ "$code" -eq "$interrupted" ] || fail "exit code $code, want $interrupted"
  done
fi

# 0/1/2/3 with a result file (testlib's fourth argument): the deciding
# line and an LF; with -appes, the XML form, whose characters outside
# ASCII are numeric references. Each file is compared whole with the bytes
# spelled out here.
if [ "$system" = exitcode ]; then
  declaration='<?xml version="1.0" encoding="windows-1251"?>'
  case $checker in
    groupcheck)
      good=$e/group-accepted.txt bad=$e/group-rejected.txt
      rejected_utf8='K\303\274lalised 2 ja 1 ei v\303\265i olla samas grupis (guests 2 and 1 may not be in the same group)'
      rejected_xml='K&#252;lalised 2 ja 1 ei v&#245;i olla samas grupis (guests 2 and 1 may not be in the same group)' ;;
    *)
      good=$e/partition-accepted.txt bad=$e/partition-rejected.txt
      rejected_utf8='K\303\274lalised 1 ja 2 ei v\303\265i olla samas grupis (guests 1 and 2 may not be in the same group)'
      rejected_xml='K&#252;lalised 1 ja 2 ei v&#245;i olla samas grupis (guests 1 and 2 may not be in the same group)' ;;
  esac
  # A missing input whose name holds what XML must escape: its markup, a
  # control character, UTF-8 of two, three and four bytes, and bytes that
  # start no UTF-8 (0xFC alone, 0xC3 before an ASCII byte).
  odd_name=$(printf 'a&b<c>"d'"'"'e\001\303\274\374\342\202\254\360\237\230\200\303.in')
  odd=$scratch/$odd_name
  odd_xml="$scratch/a&amp;b&lt;c&gt;&quot;d'e?&#252;&#252;&#8364;&#128512;&#195;.in"
  # Each length of UTF-8 and each class of lead byte: the first and the
  # last character of two bytes, Cyrillic among them; three bytes after
  # E0, E1 to EC, ED and EE to EF; four after F0, F1 to F3 and F4. Then
  # what starts no character and so is Latin-1 byte by byte: C0 and C1
  # (overlong always), E0 and F0 before an overlong tail, ED before a
  # surrogate, F4 past U+10FFFF, F5 and FF, a lone continuation byte, and
  # a sequence cut short.
  leads_name=$(printf '\302\200\320\264\337\277-\340\240\200\352\260\200\355\237\277\356\200\200\357\277\275-\360\220\200\200\361\200\200\200\363\277\277\277\364\217\277\277-\300\200\301\277\340\237\277\360\217\277\277\355\240\200\364\220\200\200\365\200\377\200\342\202.in')
  leads=$scratch/$leads_name
  leads_xml="$scratch/&#128;&#1076;&#2047;-&#2048;&#44032;&#55295;&#57344;&#65533;-&#65536;&#262144;&#1048575;&#1114111;-&#192;&#128;&#193;&#191;&#224;&#159;&#191;&#240;&#143;&#191;&#191;&#237;&#160;&#128;&#244;&#144;&#128;&#128;&#245;&#128;&#255;&#128;&#226;&#130;.in"
  # A result file there already, longer than any result: it is emptied.
  result_before=
  # result_case NAME CODE WANT INPUT ANSWER [FLAG]: WANT is printf's format
  # of the whole file, its one %s the input's name.
  result_case() {
    case_name="exitcode $checker: result file, $1"
    rm -f "$scratch/result"
    [ -z "$result_before" ] || printf '%s' "$result_before" >"$scratch/result"
    # shellcheck disable=SC2059 # the format is the point
    case $3 in
      *%s*) printf "$3" "$4" >"$scratch/want" ;;
      *) printf "$3" >"$scratch/want" ;;
    esac
    env -i PATH="$path" $emulator "$exitcode_program" "$4" "$5" "$good" "$scratch/result" ${6:+"$6"} </dev/null \
      >"$scratch/stdout" 2>"$scratch/stderr"
    code=$?
    [ "$code" -eq "$2" ] || fail "exit code $code, want $2"
    cmp -s "$scratch/want" "$scratch/result" ||
      fail "result file '$(od -An -c "$scratch/result" 2>&1 | tr -s ' \n' ' ')', want '$(od -An -c "$scratch/want" | tr -s ' \n' ' ')'"
  }
  i=$e/input.txt
  result_case accepted 0 'Korras (accepted)\n' "$i" "$good"
  result_case rejected 1 "$rejected_utf8\\n" "$i" "$bad"
  result_case malformed 2 'V\303\244ljundfailis on loetamatu arv (the output file holds an unreadable number)\n' "$i" "$f/answer_bad_number.txt"
  result_case empty 2 'V\303\244ljundfail on t\303\274hi (the output file is empty)\n' "$i" "$f/empty.txt"
  # The name's bytes as they are.
  result_case judge-error 3 'judge error: in the input file %s, run-time error 2: a file does not exist\n' \
    "$odd" "$good"
  for flag in -appes -APPES; do
    result_case "accepted $flag" 0 "$declaration<result outcome = \"accepted\">Korras (accepted)</result>\\n" \
      "$i" "$good" "$flag"
  done
  result_case "rejected -appes" 1 "$declaration<result outcome = \"wrong-answer\">$rejected_xml</result>\\n" \
    "$i" "$bad" -appes
  result_case "malformed -appes" 2 \
    "$declaration<result outcome = \"presentation-error\">V&#228;ljundfailis on loetamatu arv (the output file holds an unreadable number)</result>\\n" \
    "$i" "$f/answer_bad_number.txt" -appes
  result_case "judge error -appes" 3 \
    "$declaration<result outcome = \"fail\">judge error: in the input file $odd_xml, run-time error 2: a file does not exist</result>\\n" \
    "$odd" "$good" -appes
  result_case "judge error -appes, every lead byte" 3 \
    "$declaration<result outcome = \"fail\">judge error: in the input file $leads_xml, run-time error 2: a file does not exist</result>\\n" \
    "$leads" "$good" -appes
  # No output file at all: the contestant's presentation error.
  result_case "no output" 2 'V\303\244ljundfaili ei saa avada (the output file cannot be opened)\n' "$i" "$missing"
  result_case "no output -appes" 2 \
    "$declaration<result outcome = \"presentation-error\">V&#228;ljundfaili ei saa avada (the output file cannot be opened)</result>\\n" \
    "$i" "$missing" -appes
  result_before=$(printf '%0300d' 0)
  result_case "accepted, over a longer file" 0 'Korras (accepted)\n' "$i" "$good"
  result_case "rejected -appes, over a longer file" 1 \
    "$declaration<result outcome = \"wrong-answer\">$rejected_xml</result>\\n" "$i" "$bad" -appes
  result_before=
  # The test's set and group may stand among the result file's arguments.
  case_name="exitcode $checker: result file, --testset and --group among the arguments"
  rm -f "$scratch/result"
  env -i PATH="$path" $emulator "$exitcode_program" --group g "$i" "$bad" "$good" --testset 7 "$scratch/result" \
    -appes --testset pretests </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  code=$?
  [ "$code" -eq 1 ] || fail "exit code $code, want 1"
  printf '%s<result outcome = "wrong-answer">%s</result>\n' "$declaration" "$rejected_xml" >"$scratch/want"
  cmp -s "$scratch/want" "$scratch/result" || fail "result file '$(cat "$scratch/result")'"
  # A result file that cannot be written is the checker's own failure,
  # whatever the verdict; standard error says so last.
  for where in "$scratch" "$missing/result.txt"; do
    for flag in "" -appes; do
      case_name="exitcode $checker: result file $where not writable ${flag:-plain}"
      env -i PATH="$path" $emulator "$exitcode_program" "$i" "$good" "$good" "$where" ${flag:+"$flag"} </dev/null \
        >"$scratch/stdout" 2>"$scratch/stderr"
      code=$?
      [ "$code" -eq 3 ] || fail "exit code $code, want 3"
      [ "$(tail -n 1 "$scratch/stderr")" = "judge error: cannot write the result file $where" ] ||
        fail "standard error ends with '$(tail -n 1 "$scratch/stderr")'"
      grep -qx 'Korras' "$scratch/stderr" || fail "the checker's lines are not on standard error"
    done
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$system $checker: $failures failed"
  exit 1
fi
if [ -n "$skip_reason" ]; then
  echo "$system $checker: all else passed; skipped: $skip_reason"
  exit 77
fi
echo "$system $checker: all passed"
