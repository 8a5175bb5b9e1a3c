#!/bin/sh
# The mirror and the apt sources that scripts/fresh_machine.sh takes from a
# machine's /etc/apt: one-line files with and without options, deb822
# files with several stanzas and suites, and what it must leave out
# (comments, deb-src, a disabled stanza, suites of other releases).
#   fresh_machine_test.sh SOURCE_DIR SCRATCH_DIR
set -u
source=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/apt/sources.list.d"
failures=0

cat >"$scratch/apt/sources.list" <<'LIST'
# deb http://commented.example/debian bookworm main
deb-src http://sources.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/other.gpg] http://other.example/apt stable main
LIST
cat >"$scratch/apt/sources.list.d/a.sources" <<'DEB822'
Types: deb-src
URIs: http://sources-only.example/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://disabled.example/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb deb-src
# a comment inside the stanza
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
DEB822
cat >"$scratch/apt/sources.list.d/b.list" <<'LIST'
deb	http://mirror.example/debian   bookworm main
deb http://old.example/debian bullseye main
LIST

FRESH_APT_ETC=$scratch/apt sh "$source/scripts/fresh_machine.sh" --sources >"$scratch/out" 2>&1
status=$?
# The one-line files come first; each suite once.
cat >"$scratch/want" <<'WANT'
mirror http://mirror.example/debian
deb http://mirror.example/debian bookworm main
deb http://mirror.example/debian bookworm-updates main
deb http://mirror.example/debian-security bookworm-security main
WANT
if [ "$status" -ne 0 ] || ! cmp -s "$scratch/want" "$scratch/out"; then
  echo "FAIL: exit code $status, output:"
  cat "$scratch/out"
  echo "instead of:"
  cat "$scratch/want"
  failures=$((failures + 1))
fi

# No bookworm mirror at all: it stops, saying so.
rm "$scratch/apt/sources.list.d/a.sources" "$scratch/apt/sources.list.d/b.list"
FRESH_APT_ETC=$scratch/apt sh "$source/scripts/fresh_machine.sh" --sources >"$scratch/out" 2>&1
status=$?
if [ "$status" -ne 1 ] || ! grep -qxF "fresh_machine.sh: no Debian bookworm mirror in $scratch/apt/sources.list*" "$scratch/out"; then
  echo "FAIL: without a bookworm mirror, exit code $status:"
  cat "$scratch/out"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo ok
[ "$failures" -eq 0 ]
