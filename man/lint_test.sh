#!/bin/sh
# Renders each manual page as groff and man do and fails on any warning.
#   lint_test.sh PAGE...
# Exit code 77 (skipped) when groff is not installed.
if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed: manual pages not checked"
  exit 77
fi
failures=0
for page in "$@"; do
  for device in ps utf8; do
    warnings=$(groff -ww -man -T"$device" -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
      echo "FAIL $page (groff -T$device):"
      echo "$warnings"
      failures=$((failures + 1))
    fi
  done
  if command -v man >/dev/null 2>&1; then
    # man chooses the device by the locale: UTF-8, and ASCII in C.
    for locale in C.UTF-8 C; do
      warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
      if [ -n "$warnings" ]; then
        echo "FAIL $page (man -l, $locale):"
        echo "$warnings"
        failures=$((failures + 1))
      fi
    done
  else
    echo "man is not installed: $page checked by groff only"
  fi
done
[ "$failures" -eq 0 ] && echo "manual pages render without warnings"
[ "$failures" -eq 0 ]
