#!/bin/sh
# The README's two commands on a fresh machine, as a new user meets them:
# a minimal Debian 12 root (debootstrap --variant=minbase bookworm, from
# this machine's own Debian mirror), a clean clone of HEAD in it, and
# there, as root, unattended,
# `sh scripts/examples.sh`, whose runs must be the README's run example,
# then `sh scripts/test.sh`. Exits non-zero when any step fails; the
# root's mounts are undone on every way out.
#
#   fresh_machine.sh [WORK_DIR]    the root and the logs (build-fresh); the
#                                  root is removed when every step passed
#   fresh_machine.sh --sources     only the mirror and the root's apt sources
#                                  it would take (FRESH_APT_ETC: another /etc/apt)
#
# Needs root (debootstrap, mount, chroot) and the network to the mirror;
# it takes about 6 minutes on 15 idle cores (more on fewer) and downloads
# about 580 packages.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$top/build-fresh}
case "$work" in /* | --sources) ;; *) work=$PWD/$work ;; esac
root=$work/root
say() { printf 'fresh_machine.sh: %s\n' "$*"; }
# This machine's apt configuration (another for the script's own test).
apt=${FRESH_APT_ETC:-/etc/apt}

# sources: each URI and suite of this machine's binary apt sources, one
# a line, from the one-line files and the deb822 ones.
sources() {
  for file in "$apt"/sources.list "$apt"/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    # deb [options] URI SUITE COMPONENT...
    sed -n 's/^[ \t]*deb[ \t]\{1,\}\(\[[^]]*\][ \t]*\)\{0,1\}\([^ \t]*\)[ \t]\{1,\}\([^ \t]*\).*/\2 \3/p' "$file"
  done
  for file in "$apt"/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush(   n, i, s) {
        if (types ~ /(^| )deb( |$)/ && uris != "" && enabled != "no") {
          n = split(suites, s, " ")
          for (i = 1; i <= n; i++) print uris, s[i]
        }
        types = uris = suites = enabled = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]*#/ { next }
      tolower($1) == "types:" { $1 = ""; types = $0 " " }
      tolower($1) == "uris:" { uris = $2 }
      tolower($1) == "suites:" { $1 = ""; suites = $0 }
      tolower($1) == "enabled:" { enabled = tolower($2) }
      END { flush() }' "$file"
  done
}
# The mirror: the first that has bookworm itself.
mirror=$(sources | awk '$2 == "bookworm" { print $1; exit }')
[ -n "$mirror" ] || { say "no Debian bookworm mirror in $apt/sources.list*" >&2; exit 1; }
# The root's apt sources: this machine's Debian suites for bookworm.
root_sources() {
  sources | awk '$2 ~ /^bookworm/ && !seen[$0]++ { print "deb " $1 " " $2 " main" }'
}
if [ "$work" = --sources ]; then
  echo "mirror $mirror"
  root_sources
  exit 0
fi
say "mirror $mirror"

[ "$(id -u)" -eq 0 ] || { say "needs root: it makes a Debian root with debootstrap and mounts in it" >&2; exit 1; }
sh "$top/scripts/setup.sh" fresh

mounted() { grep -q " $root[ /]" /proc/mounts 2>/dev/null || grep -q " $root\$" /proc/mounts 2>/dev/null; }
# cleanup: ends what is still running inside the root (a Wine server, say),
# by its id, then undoes every mount below it.
in_the_root() {  # the ids of the processes whose root is the root
  for entry in /proc/[0-9]*; do
    [ "$(readlink "$entry/root" 2>/dev/null)" = "$root" ] && echo "${entry#/proc/}"
  done
  return 0
}
cleanup() {
  for pid in $(in_the_root); do kill -9 "$pid" 2>/dev/null || true; done
  # Killed processes hold their mounts until they are gone.
  tries=0
  while [ -n "$(in_the_root)" ] && [ "$tries" -lt 20 ]; do sleep 0.5; tries=$((tries + 1)); done
  if mounted; then
    umount -R "$root" 2>/dev/null || umount -R -l "$root" 2>/dev/null || true
  fi
  if mounted; then say "could not undo the mounts under $root" >&2; return 1; fi
  return 0
}
trap 'status=$?; trap - EXIT; cleanup || status=1; exit $status' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A root left by an earlier run: its mounts first, never removed through them.
cleanup
rm -rf --one-file-system "$work"
mkdir -p "$work"

say "making a minimal Debian 12 root in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 30 "$work/debootstrap.log" >&2; say "debootstrap failed (its log: $work/debootstrap.log)" >&2; exit 1; }
root_sources >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The repository's HEAD, not the work tree: a clone. No ../shared beside
# it: the judges' verifyproblem there needs pydantic 2, which Debian 12
# does not package, so on a plain Debian its tests skip, saying why, as on
# any machine without ../shared; this machine's own suites run it.
head=$(git -C "$top" rev-parse HEAD)
mkdir -p "$root/src"
git clone --quiet --no-hardlinks "$top" "$root/src/guestcheckers"
git -C "$root/src/guestcheckers" checkout --quiet --detach "$head"
say "HEAD $head cloned into the root"

# The root a mount point of its own (so that unshare --mount works in it,
# as on a machine), with /proc, /dev and /sys.
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"

# in_root LOG COMMAND: a command run in the root as root, as a new user's
# shell would (a login's PATH and HOME, CI=true, no standard input), its
# output to LOG and its exit code to status. Waited for in the background,
# so that a signal to this script ends it at once (the trap kills it).
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root CI=true sh -c "cd /src/guestcheckers && $2" </dev/null >"$1" 2>&1 &
  status=0
  wait $! || status=$?
}

say "sh scripts/examples.sh"
started=$(date +%s)
in_root "$work/examples.log" "sh scripts/examples.sh"
say "  exit code $status after $(($(date +%s) - started)) s (its output: $work/examples.log)"
if [ "$status" -ne 0 ]; then tail -n 30 "$work/examples.log" >&2; exit 1; fi
# Each run of the README's example, from its "$ " line to its exit code,
# must stand in the output as it stands there.
sed -n '/^<!-- run example -->$/,/^<!-- end of the run example -->$/p' "$root/src/guestcheckers/README.md" |
  sed '1,2d;$d' | sed '$d' >"$work/readme-runs.txt"
if ! awk -v output="$work/examples.log" '
    BEGIN { while ((getline line < output) > 0) text = text line "\n" }
    /^\$ / { block = "" }
    { block = block $0 "\n" }
    /^exit code / { runs++; if (index(text, block) == 0) { printf "not in the output:\n%s", block; bad = 1 } }
    END { exit bad || runs == 0 }' "$work/readme-runs.txt"; then
  say "the examples' output is not the README's run example" >&2
  exit 1
fi
say "  the runs are the README's run example"

say "sh scripts/test.sh"
started=$(date +%s)
in_root "$work/test.log" "sh scripts/test.sh"
say "  exit code $status after $(($(date +%s) - started)) s (its output: $work/test.log)"
grep -E '^(FAILED|skipped):' "$work/test.log" | sed 's/^/  /' || true
say "  $(tail -n 1 "$work/test.log")"
[ "$status" -eq 0 ] || exit 1
# Some 8 GB: kept only when a step failed, to look into.
cleanup
rm -rf --one-file-system "$root"
say "the README's two commands pass on a fresh Debian 12"
