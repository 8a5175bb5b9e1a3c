#!/bin/sh
# The cost of a run of the i686 Windows build under 32-bit Wine: the
# i686 groupcheck.exe on the examples' accepted answer beside minimal.c
# built the same way (static, i686 MinGW-w64), which returns at once,
# both started by the 32-bit loader in one prefix with its server kept
# running, side by side in one hyperfine run.
#
#   sh bench/wine_i686.sh           300 runs each; writes the figure into build-bench-i686/figure.txt
#   sh bench/wine_i686.sh --quick   5 runs each: keeps the script working
#
# It installs nothing: without the i686 MinGW-w64 or 32-bit Wine (which
# sh scripts/setup_x86_32.sh windows installs) it says so and ends with 0.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench-i686
quick=${1:-}
loader=/usr/lib/wine/wine
for tool in i686-w64-mingw32-g++-posix i686-w64-mingw32-gcc-posix hyperfine; do
  command -v "$tool" >/dev/null 2>&1 || { echo "wine_i686.sh: no $tool, not measured"; exit 0; }
done
[ -x "$loader" ] || { echo "wine_i686.sh: no 32-bit Wine ($loader), not measured"; exit 0; }

sh "$root/scripts/configure.sh" "$build" --toolchain cmake/windows-i686.cmake -DCHECKER_TESTS=OFF
cmake --build "$build" --target groupcheck >/dev/null
i686-w64-mingw32-gcc-posix -O2 -static -o "$build/minimal.exe" "$root/bench/minimal.c"

WINEPREFIX=$build/wine-prefix
WINEARCH=win32
WINEDEBUG=-all
WINEDLLOVERRIDES=winedbg.exe=d
export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
mkdir -p "$WINEPREFIX"
wineserver -p || true
trap 'wineserver -k 2>/dev/null || true' EXIT
"$loader" wineboot --init >/dev/null 2>&1 </dev/null || true

examples=$root/examples
program="$loader $build/groupcheck/groupcheck.exe $examples/input.txt $examples/group-accepted.txt"
minimal="$loader $build/minimal.exe"
# The checker's verdict first: a wrong one is no figure.
code=0
$program >/dev/null 2>&1 </dev/null || code=$?
[ "$code" -eq 0 ] || { echo "wine_i686.sh: groupcheck.exe gave exit code $code, want 0" >&2; exit 1; }

runs="--runs 300 --warmup 30"
[ "$quick" = --quick ] && runs="--runs 5 --warmup 1"
json=$build/hyperfine.json
# shellcheck disable=SC2086 # the runs' options, one word each
hyperfine -N -i --style none $runs --export-json "$json" "$minimal" "$program" >/dev/null
figure=$(python3 - "$json" <<'PY'
import json, sys
minimal, program = (r["median"] for r in json.load(open(sys.argv[1]))["results"])
print(f"minimal.exe {minimal * 1e3:.1f} ms, groupcheck.exe {program * 1e3:.1f} ms, ×{program / minimal:.2f}")
PY
)
echo "under 32-bit Wine (medians): $figure"
[ "$quick" = --quick ] && exit 0
# The figure moves with the machine's load: it stays in the build folder.
echo "Under 32-bit Wine, median per run: $figure ($(date -u +%Y-%m-%d), $(nproc) cores)." >"$build/figure.txt"
echo "figure written to $build/figure.txt"
