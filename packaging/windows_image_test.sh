#!/bin/sh
# The Windows programs as graders get them: a fixed image base of 0x400000
# without a dynamic base (so the report's addresses hold over runs and
# fit in 8 digits; Wine never relocates an image, so two runs would not
# tell), no link time in the header (so one commit gives one image), and
# no DLL but KERNEL32 and the C run-time.
#   windows_image_test.sh OBJDUMP POINTER_SIZE PROGRAM.exe...
# POINTER_SIZE is 8 for 64-bit Windows, 4 for 32-bit, whose objdump
# writes the image base in 8 digits.
set -u
objdump=$1
pointer_size=$2
shift 2
want_base=0000000000400000
[ "$pointer_size" -eq 4 ] && want_base=00400000
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
for program in "$@"; do
  headers=$("$objdump" -p "$program") || { fail "$program: objdump"; continue; }
  base=$(echo "$headers" | awk '$1 == "ImageBase" { print $2 }')
  [ "$base" = "$want_base" ] || fail "$program: image base $base"
  characteristics=$(echo "$headers" | awk '$1 == "DllCharacteristics" { print $2 }')
  [ -n "$characteristics" ] || fail "$program: no DllCharacteristics"
  # IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE is 0x0040, HIGH_ENTROPY_VA 0x0020.
  [ $((0x$characteristics & 0x60)) -eq 0 ] || fail "$program: DllCharacteristics $characteristics"
  if echo "$headers" | grep -q DYNAMIC_BASE; then fail "$program: DYNAMIC_BASE"; fi
  # The COFF header's TimeDateStamp: 8 bytes past the PE header, whose
  # offset is at 0x3c.
  pe=$(od -An -t u4 -j 60 -N 4 "$program" | tr -d ' ')
  stamp=$(od -An -t u4 -j $((pe + 8)) -N 4 "$program" | tr -d ' ')
  [ "$stamp" = 0 ] || fail "$program: link time $stamp in the header"
  dlls=$(echo "$headers" | awk '/DLL Name:/ { print $3 }' | sort | tr '\n' ' ')
  [ "$dlls" = "KERNEL32.dll msvcrt.dll " ] || fail "$program: imports $dlls"
done
[ "$failures" -eq 0 ] && echo "ok: $*"
[ "$failures" -eq 0 ]
