#!/bin/sh
# The runs and the run-time error reports that the README, its pages and
# the manual pages show, taken from a build, so that the output and the
# addresses shown are the program's own.
#
#   doc_examples.sh page TEMPLATE OUTPUT PLATFORM ADDR2LINE PROGRAM [RUNNER]
#       writes the manual page TEMPLATE with its @REPORT_EXAMPLE@ line
#       replaced by the report of PROGRAM (run through RUNNER, if given)
#       and addr2line's answers; PLATFORM is linux, windows (no example can
#       be run: a report without addresses) or none (the same for Linux).
#   doc_examples.sh check PLATFORM ADDR2LINE PROGRAM [RUNNER]
#       fails, showing the difference, unless the report example for
#       PLATFORM (linux: docs/exit-codes.md, windows: docs/platforms.md;
#       DOC_EXAMPLES_PAGE names another page) has the shape of PROGRAM's:
#       the same lines but for the addresses and line numbers, which move
#       with every change of the code, so the files and the statements
#       that addr2line names for this build's addresses.
#   doc_examples.sh run BUILD_DIR
#       fails, showing the difference, unless the README's run example is
#       what the programs of BUILD_DIR write, as scripts/examples.sh
#       shows it.
#   doc_examples.sh update [BUILD_DIR [WINDOWS_BUILD_DIR]]
#       rewrites the report examples from the builds (build-test and
#       build-windows by default; the Windows one needs Wine).
#
# The report examples are those of the reference builds: the plain
# RelWithDebInfo GCC build that scripts/test.sh makes in build-test, and
# the Windows build that scripts/test_windows.sh makes in build-windows.
# The pages keep one such build's addresses; the manual pages, written by
# the build, the exact bytes of the programs they ship with.
set -eu
say() { printf "%s\n" "$*"; }
top=$(cd "$(dirname "$0")/.." && pwd)
page_of() {
  [ -z "${DOC_EXAMPLES_PAGE:-}" ] || { echo "$DOC_EXAMPLES_PAGE"; return; }
  case "$1" in
    Linux) echo "$top/docs/exit-codes.md" ;;
    Windows) echo "$top/docs/platforms.md" ;;
  esac
}

# report PROGRAM RUNNER: runs PROGRAM on a missing file (groupcheck: the
# answer; partitioncheck: the sample) and sets code, error (the error
# address) and chain (the call-chain addresses), 8 hex digits each.
report() {
  scratch=$(mktemp -d)
  printf '4 2\n1 2\n3 4\n' >"$scratch/in.txt"
  printf '2\n1 2 1 2\n' >"$scratch/ok.txt"
  case "$(basename "$1")" in
    groupcheck*) set -- "$1" "$2" in.txt missing.txt ;;
    partitioncheck*) set -- "$1" "$2" in.txt missing.txt ok.txt ;;
    *) echo "doc_examples.sh: no example for $1" >&2; exit 2 ;;
  esac
  program=$1
  runner=$2
  shift 2
  # shellcheck disable=SC2086
  (cd "$scratch" && $runner "$program" "$@" </dev/null >out.txt) || true
  text=$(sed -n '/^Runtime error /,$p' "$scratch/out.txt" | tr -d '\r')
  rm -rf "$scratch"
  code=$(printf '%s\n' "$text" | sed -n '1s/^Runtime error \([0-9]*\) at 0x\([0-9A-F]*\)$/\1/p')
  error=$(printf '%s\n' "$text" | sed -n '1s/^Runtime error \([0-9]*\) at 0x\([0-9A-F]*\)$/\2/p')
  chain=$(printf '%s\n' "$text" | sed -n '3,$s/^  0x\([0-9A-F]*\)$/\1/p' | tr '\n' ' ')
  if [ "$code" != 2 ] || [ -z "$error" ] || [ -z "$chain" ]; then
    say "doc_examples.sh: $program gave no report of a missing file:" >&2
    printf '%s\n' "$text" >&2
    exit 1
  fi
}

# minus_one HEX: the address one less, as addr2line reads it.
minus_one() { printf '%08X' $((0x$1 - 1)); }

# resolve ADDR2LINE PROGRAM HEX [PREFIX]: addr2line's inline frames.
resolve() {
  "$1" -i -e "$2" "$3" | sed "s|^|${4:-}|"
}

# statement FRAME: the source line that addr2line's FRAME names
# (/usr/src/guestcheckers/FILE:LINE, perhaps with a discriminator), as it
# reads in this tree, its indentation dropped; nothing when none is named.
statement() {
  where=${1%% (*}
  file=${where%:*}
  line=${where##*:}
  case "$file" in /usr/src/guestcheckers/*) file=$top/${file#/usr/src/guestcheckers/} ;; *) return 0 ;; esac
  case "$line" in '' | *[!0-9]*) return 0 ;; esac
  [ -f "$file" ] || return 0
  sed -n "${line}{s/^[ 	]*//;p;q;}" "$file"
}

# frames ADDR2LINE PROGRAM HEX: addr2line's inline frames as comments,
# each followed by the statement it names.
frames() {
  resolve "$1" "$2" "$3" | while IFS= read -r frame; do
    say "# $frame"
    say "#     $(statement "$frame")"
  done
}

# markdown PLATFORM ADDR2LINE PROGRAM RUNNER: the pages' example.
markdown() {
  report "$3" "$4"
  if [ "$1" = windows ]; then
    tool=x86_64-w64-mingw32-addr2line
    shown=groupcheck.exe
    file="an answer file that does not exist, under Wine"
  else
    tool=addr2line
    shown=build/groupcheck/groupcheck
    file="an answer file that does not exist"
  fi
  say "For $file, one build's report is as follows (the addresses,"
  say "and the line numbers below, are that build's: another build's differ):"
  say
  say '```'
  say "Runtime error $code at 0x$error"
  say "  0x$error"
  for address in $chain; do echo "  0x$address"; done
  say
  say '```'
  say
  say 'and the recipe gives, under each line, the statement it names:'
  say
  say '```sh'
  say "$tool -i -e $shown \$(printf %x \$((0x$error - 1)))"
  frames "$2" "$3" "$(minus_one "$error")"
  for address in $chain; do
    say "$tool -i -e $shown \$(printf %x \$((0x$address - 1)))"
    frames "$2" "$3" "$(minus_one "$address")"
  done
  say '```'
  say
  first=$(resolve "$2" "$3" "$error" | head -n 1)
  say "Taken as printed, 0x$error names \`${first#/usr/src/guestcheckers/}\`, the"
  say "statement after the call, not the check that failed."
}

# shape: the example with what moves from build to build, the addresses
# and the line numbers, put as words; what stays is the report's form,
# the files and the statements addr2line names.
shape() {
  sed 's/0x[0-9A-F]\{8\}/0xADDRESS/g; s/\(\.[a-z]*\):[0-9][0-9]*/\1:LINE/g'
}

# roff PLATFORM ADDR2LINE PROGRAM RUNNER: the manual page's example.
roff() {
  name=$(basename "$3")
  name=${name%.exe}
  case "$name" in
    groupcheck) what="a missing answer file" ;;
    *) what="a missing sample file" ;;
  esac
  if [ "$1" != linux ]; then
    say "For a report such as"
    say ".B \"Runtime error 2 at 0x\\fIaddress\\fP\""
    say "of $what, the error address is named by"
    say ".PP"
    say ".in +4n"
    say ".EX"
    say ".B addr2line \\-i \\-e $name \$(printf %x \$((0x\\fIaddress\\fP \\- 1)))"
    say ".EE"
    say ".in"
    say ".PP"
    say "(for the Windows program,"
    say ".BR x86_64\\-w64\\-mingw32\\-addr2line );"
    say "docs/exit-codes.md of the source shows the recipe on a real report."
    return
  fi
  report "$3" "$4"
  say "For the report"
  say ".PP"
  say ".in +4n"
  say ".EX"
  say "Runtime error $code at 0x$error"
  say "  0x$error"
  for address in $chain; do echo "  0x$address"; done
  say ".EE"
  say ".in"
  say ".PP"
  say "of $what, given by the program that this page came with"
  say "(the addresses move with any change of the code or the compiler):"
  say ".PP"
  say ".in +4n"
  say ".EX"
  for address in "$error" $chain; do
    say "$ \\c"
    say ".B addr2line \\-i \\-e $name \$(printf %x \$((0x$address \\- 1)))"
    resolve "$2" "$3" "$(minus_one "$address")"
  done
  say ".EE"
  say ".in"
  say ".PP"
  first=$(resolve "$2" "$3" "$error" | head -n 1)
  say "Taken as printed, 0x$error names"
  say ".BR ${first#/usr/src/guestcheckers/} ,"
  say "the statement after the call, not the check that failed."
}

# page_with PLATFORM FRAGMENT: the page of PLATFORM's example, that
# example replaced by the file FRAGMENT.
page_with() {
  awk -v begin="<!-- report example ($1) -->" -v end="<!-- end of the report example ($1) -->" \
    -v fragment="$2" '
    $0 == end { inside = 0; found++ }
    !inside { print }
    $0 == begin { inside = 1; while ((getline line < fragment) > 0) print line }
    END { if (found != 1 || inside) exit 1 }' "$(page_of "$1")"
}

# run_example BUILD_DIR: the README's run example, as the programs of
# BUILD_DIR give it: each "$ " line of the example run again from the top
# of the tree, its output shown as scripts/examples.sh shows it.
run_example() {
  output=$(mktemp)
  sed -n '/^<!-- run example -->$/,/^<!-- end of the run example -->$/p' "$top/README.md" |
    sed -n 's/^\$ build-examples\///p' | while read -r program arguments; do
    say "\$ build-examples/$program $arguments"
    status=0
    # shellcheck disable=SC2086 # the example's arguments, one word each
    (cd "$top" && "$1/$program" $arguments) >"$output" || status=$?
    iconv -f CP850 -t UTF-8 <"$output" | tr -d '\r'
    say "exit code $status"
    say
  done
  rm -f "$output"
}

platform_label() {
  case "$1" in
    linux) echo Linux ;;
    windows) echo Windows ;;
    *) echo "doc_examples.sh: no platform $1" >&2; exit 2 ;;
  esac
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
  page)
    [ $# -ge 5 ] || { echo "usage: doc_examples.sh page TEMPLATE OUTPUT PLATFORM ADDR2LINE PROGRAM [RUNNER]" >&2; exit 2; }
    fragment=$(mktemp)
    roff "$3" "$4" "$5" "${6:-}" >"$fragment"
    # Each platform's own passages: between the comment lines
    # `.\" @LINUX@` (or `@WINDOWS@`) and `.\" @END@`.
    case "$3" in windows) own=WINDOWS ;; *) own=LINUX ;; esac
    awk -v fragment="$fragment" -v own="$own" '
      $0 ~ /^\.\\" @(LINUX|WINDOWS)@$/ { block = $0; sub(/^\.\\" @/, "", block); sub(/@$/, "", block); next }
      $0 == ".\\\" @END@" { block = ""; next }
      block != "" && block != own { next }
      $0 == "@REPORT_EXAMPLE@" { while ((getline line < fragment) > 0) print line; next }
      { print }' "$1" >"$2.tmp"
    rm -f "$fragment"
    mv "$2.tmp" "$2"
    ;;
  check)
    [ $# -ge 3 ] || { echo "usage: doc_examples.sh check PLATFORM ADDR2LINE PROGRAM [RUNNER]" >&2; exit 2; }
    label=$(platform_label "$1")
    page=$(page_of "$label")
    fragment=$(mktemp)
    expected=$(mktemp)
    trap 'rm -f "$fragment" "$expected"' EXIT
    markdown "$1" "$2" "$3" "${4:-}" >"$fragment"
    page_with "$label" "$fragment" >"$expected" ||
      { echo "$page has no one example marked ($label)"; exit 1; }
    shape <"$page" >"$fragment"
    if ! shape <"$expected" | diff -u "$fragment" -; then
      say "$page: the $label report example has not the shape of this build's: sh scripts/doc_examples.sh update"
      exit 1
    fi
    say "$page: the $label report example has the shape of this build's, its files and statements"
    ;;
  run)
    [ $# -ge 1 ] || { echo "usage: doc_examples.sh run BUILD_DIR" >&2; exit 2; }
    expected=$(mktemp)
    trap 'rm -f "$expected"' EXIT
    { say "<!-- run example -->"; say '```'; run_example "$1"; say '```'; say "<!-- end of the run example -->"; } >"$expected"
    if ! sed -n '/^<!-- run example -->$/,/^<!-- end of the run example -->$/p' "$top/README.md" |
      diff -u - "$expected"; then
      say "README.md: the run example is not what these programs write"
      exit 1
    fi
    say "README.md: the run example is what these programs write"
    ;;
  update)
    build=${1:-build-test}
    windows=${2:-build-windows}
    cd "$top"
    fragment=$(mktemp)
    new=$(mktemp)
    trap 'rm -f "$fragment" "$new"' EXIT
    markdown linux addr2line "$PWD/$build/groupcheck/groupcheck" "" >"$fragment"
    page_with Linux "$fragment" >"$new"
    cp "$new" "$(page_of Linux)"
    if [ -f "$windows/groupcheck/groupcheck.exe" ]; then
      WINEPREFIX=$PWD/$windows/wine-prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d
      export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
      wine=/usr/lib/wine/wine64
      [ -x "$wine" ] || wine=wine64
      markdown windows x86_64-w64-mingw32-addr2line "$PWD/$windows/groupcheck/groupcheck.exe" "$wine" >"$fragment"
      page_with Windows "$fragment" >"$new"
      cp "$new" "$(page_of Windows)"
    else
      say "no $windows/groupcheck/groupcheck.exe: the Windows example is left as it is"
    fi
    say "docs/exit-codes.md and docs/platforms.md: the report examples rewritten from $build and $windows"
    ;;
  *)
    say "usage: doc_examples.sh page|check|update ..." >&2
    exit 2
    ;;
esac
