#!/bin/sh
# How long the jury's largest picture takes: groupcheck-explain and
# partitioncheck-explain with --svg (Graphviz's dot laying it out) and with
# --dot alone, on the densest inputs the checkers take, built as graders
# build them in build-bench/. Cases and pictures go to build-bench/explain/,
# the figures to build-bench/explain/figures.txt.
#
#   sh bench/explain.sh [RUNS]     RUNS timed runs of each (default 10)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
out=$build/explain
runs=${1:-10}
sh "$root/scripts/setup.sh" build pictures
sh "$root/scripts/configure.sh" "$build"
cmake --build "$build" --target groupcheck-explain partitioncheck-explain
mkdir -p "$out"
# groupcheck: 100 guests, guest i with i+1 ... i+50 round the table, so
# that every list holds its 100 entries (4,950 distinct pairs, 50 given
# twice); partitioncheck: its table's 100 pairs, a cycle through all
# guests, and the guests in one group, so that the first pair is rejected.
python3 - "$out" <<'PY'
import sys
out = sys.argv[1]
pairs = [(i, (i + d - 1) % 100 + 1) for i in range(1, 101) for d in range(1, 51)]
with open(f'{out}/dense_input.txt', 'w') as f:
    f.write(f'100 {len(pairs)}\n' + ''.join(f'{a} {b}\n' for a, b in pairs))
with open(f'{out}/dense_answer.txt', 'w') as f:
    f.write('1\n1\n')
cycle = [(i, i % 100 + 1) for i in range(1, 101)]
with open(f'{out}/cycle_input.txt', 'w') as f:
    f.write('100 100\n' + ''.join(f'{a} {b}\n' for a, b in cycle))
with open(f'{out}/one_group.txt', 'w') as f:
    f.write('1\n' + ' '.join(['1'] * 100) + '\n')
with open(f'{out}/sample.txt', 'w') as f:
    f.write('2\n')
PY
python3 - "$build/adapters" "$out" "$runs" <<'PY' | tee "$out/figures.txt"
import statistics, subprocess, sys, time
programs, out, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
cases = [
    ('groupcheck, 100 guests, 5,000 pairs', 'groupcheck-explain', ['dense_input.txt', 'dense_answer.txt']),
    ('partitioncheck, 100 guests, 100 pairs', 'partitioncheck-explain',
     ['cycle_input.txt', 'sample.txt', 'one_group.txt']),
]
print(f'median of {runs} runs, in ms')
for label, program, files in cases:
    for option in ('--dot', '--svg'):
        argv = [f'{programs}/{program}'] + [f'{out}/{f}' for f in files] + [option, f'{out}/{program}{option[1:]}.out']
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run(argv, stdout=subprocess.DEVNULL, check=False)
            times.append((time.perf_counter() - start) * 1000)
        print(f'{label}, {option}: {statistics.median(times):.1f}')
PY
