#!/usr/bin/env python3
"""Benchmarks both checkers against /bin/true and a lean baseline.

Writes the deterministic cases, checks each program's verdict on them,
then measures wall time (hyperfine), instructions and per-function costs
(callgrind), peak memory, heap allocations and system calls (strace).
Prints a table; never judges a time. Called by bench/run.sh.
"""
import argparse
import json
import os
import platform
import random
import re
import subprocess
import sys
import textwrap
import time
from pathlib import Path

ACCEPTED = {
    "groupcheck": b"Grupp koosk\xe4laline\r\nKorras\r\n",
    "partitioncheck": b"Grupid koosk\xe4lalised\r\nKorras\r\n",
}
REJECTED = {
    "groupcheck": b"Lubamatu grupiliige 0\r\n",
    "partitioncheck": b"Lubamatu grupp 0\r\n",
}
PROGRAMS = ("groupcheck", "partitioncheck")
CASES = ("typical", "dense", "reject-early", "long")


def components(n, pairs):
    """The lowest guest of each component among guests 1..n."""
    parent = list(range(101))

    def find(x):
        while parent[x] != x:
            parent[x] = parent[parent[x]]
            x = parent[x]
        return x

    for a, b in pairs:
        parent[find(a)] = find(b)
    lowest = {}
    for g in range(1, n + 1):
        lowest.setdefault(find(g), g)
    return sorted(lowest.values())


def input_text(n, pairs):
    return f"{n} {len(pairs)}\r\n" + "".join(f"{a} {b}\r\n" for a, b in pairs)


def write_cases(directory):
    """Every (program, case): the files, the arguments, the expected output."""
    rng = random.Random(20240521)
    n = 100
    # typical: 100 pairs. groupcheck takes any pairs; partitioncheck's
    # pairs join an odd and an even guest, so that odd/even is a correct
    # division into 2 groups.
    typical_group = [(rng.randint(1, n), rng.randint(1, n)) for _ in range(100)]
    typical_partition = [(2 * rng.randint(1, 50) - 1, 2 * rng.randint(1, 50)) for _ in range(100)]
    # dense for groupcheck: guest i with i+1 .. i+50 (round the table):
    # 5000 pairs, every list exactly 100 entries. partitioncheck holds at
    # most 100 pairs: its dense case is 100 pairs of the bipartite kind
    # with every guest of the 100 in some pair.
    dense_group = [(i, (i - 1 + d) % n + 1) for i in range(1, n + 1) for d in range(1, 51)]
    dense_partition = [(2 * k - 1, 2 * k) for k in range(1, 51)] + [
        (2 * k - 1, 2 * ((k % 50) + 1)) for k in range(1, 51)
    ]
    # long: the typical files with every number zero-padded to 255 bytes,
    # the longest token the reader takes whole.
    parity = "2\r\n" + " ".join("1" if g % 2 else "2" for g in range(1, n + 1)) + "\r\n"

    def group_answer(pairs):
        members = components(n, pairs)
        return f"{len(members)}\r\n" + " ".join(map(str, members)) + "\r\n"

    def padded(text):
        """Every number zero-padded to 255 bytes, the longest token."""
        return re.sub(r"\d+", lambda m: m.group().zfill(255), text) if case == "long" else text

    cases = {}
    for case in CASES:
        d = directory / case
        d.mkdir(parents=True, exist_ok=True)
        gpairs = dense_group if case == "dense" else typical_group
        ppairs = dense_partition if case == "dense" else typical_partition
        (d / "group-input.txt").write_text(padded(input_text(n, gpairs)), newline="")
        (d / "partition-input.txt").write_text(padded(input_text(n, ppairs)), newline="")
        (d / "sample.txt").write_text(padded("2\r\n"), newline="")
        if case == "reject-early":
            (d / "group-answer.txt").write_text(group_answer(gpairs).replace("\r\n1", "\r\n0", 1), newline="")
            (d / "partition-answer.txt").write_text("2\r\n0" + parity[4:], newline="")
        else:
            (d / "group-answer.txt").write_text(padded(group_answer(gpairs)), newline="")
            (d / "partition-answer.txt").write_text(padded(parity), newline="")
        outcome = "rejected" if case == "reject-early" else "accepted"
        cases[("groupcheck", case)] = {
            "arguments": [str(d / "group-input.txt"), str(d / "group-answer.txt")],
            "files": [d / "group-input.txt", d / "group-answer.txt"],
            "lines": f"group-{outcome}",
            "output": (REJECTED if outcome == "rejected" else ACCEPTED)["groupcheck"],
            "code": 1 if outcome == "rejected" else 0,
        }
        cases[("partitioncheck", case)] = {
            "arguments": [str(d / "partition-input.txt"), str(d / "sample.txt"), str(d / "partition-answer.txt")],
            "files": [d / "partition-input.txt", d / "partition-answer.txt", d / "sample.txt"],
            "lines": f"partition-{outcome}",
            "output": (REJECTED if outcome == "rejected" else ACCEPTED)["partitioncheck"],
            "code": 1 if outcome == "rejected" else 0,
        }
    return cases


def run_quiet(command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)


def wall_medians(commands, quick, scratch):
    """Median wall seconds of each command, measured side by side."""
    out = scratch / "hyperfine.json"
    runs = ["--runs", "5", "--warmup", "1"] if quick else ["--runs", "300", "--warmup", "30"]
    done = run_quiet(["hyperfine", "-N", "-i", "--style", "none", *runs, "--export-json", str(out),
               *[" ".join(c) for c in commands]])
    if done.returncode != 0:
        sys.exit("hyperfine failed: " + done.stderr.decode(errors="replace"))
    return [r["median"] for r in json.loads(out.read_text())["results"]]


def callgrind(command, scratch, tag, in_main=False):
    """Instructions, malloc-family calls and the costliest functions: of
    the whole run, or (in_main) of what main does, after the C library's
    start-up, which allocates in a static binary."""
    out = scratch / f"callgrind.{tag}{'.main' if in_main else ''}"
    toggle = ["--toggle-collect=main"] if in_main else []
    run_quiet(["valgrind", "--tool=callgrind", *toggle, f"--callgrind-out-file={out}", *command])
    text = out.read_text(errors="replace")
    total = int(re.search(r"^(?:summary|totals): (\d+)", text, re.M).group(1))
    names = {}
    calls = {}
    current = None
    for line in text.splitlines():
        m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line)
        if m:
            if m.group(2):
                names[m.group(1)] = m.group(2)
            if line.startswith("cfn="):
                current = m.group(1)
            continue
        m = re.match(r"calls=(\d+)", line)
        if m and current is not None:
            calls[current] = calls.get(current, 0) + int(m.group(1))
            current = None
    allocs = sum(c for i, c in calls.items()
                 if re.fullmatch(r"(__libc_)?(malloc|calloc|realloc)|operator new.*|_Zn[wa]m.*", names.get(i, "")))
    annotate = run_quiet(["callgrind_annotate", "--threshold=99", str(out)]).stdout.decode(errors="replace")
    top = [re.sub(r" \[.*\]$", "", l.strip()) for l in annotate.splitlines() if re.match(r"\s*[\d,]+ \(", l)][1:7]
    return total, allocs, top


def page_faults(command, runs):
    """Median page faults of a run (the kernel's count for the child), each
    started with posix_spawn, so that no copy of this process is charged."""
    counts = []
    for _ in range(runs):
        pid = os.posix_spawn(command[0], command, os.environ,
                             file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
        _, _, usage = os.wait4(pid, 0)
        counts.append(usage.ru_minflt + usage.ru_majflt)
    counts.sort()
    return counts[len(counts) // 2]


def peak_kib(peak, command):
    return int(run_quiet([peak, *command]).stdout)


def syscalls(command, scratch, tag):
    out = scratch / f"strace.{tag}"
    run_quiet(["strace", "-f", "-c", "-o", str(out), *command])
    counts = {}
    for line in out.read_text().splitlines():
        fields = line.split()
        if len(fields) >= 5 and fields[-1].isidentifier() and fields[-1] != "total" and fields[0][0].isdigit():
            counts[fields[-1]] = int(fields[3])
    return counts


def machine():
    """The date, the machine and the tools, for the figures' heading."""
    system = "Linux"
    try:
        for line in Path("/etc/os-release").read_text().splitlines():
            if line.startswith("PRETTY_NAME="):
                system = line.split("=", 1)[1].strip('"')
    except OSError:
        pass
    compiler = subprocess.run(["c++", "-dumpfullversion"], capture_output=True, text=True).stdout.strip()
    return (f"{time.strftime('%Y-%m-%d', time.gmtime())}, {os.cpu_count()} cores, {platform.machine()}"
            f" ({system}, g++ {compiler}, static)")


def write_figures(path, table, top, seconds):
    """The run's figures, into the build folder: a heading (with how long
    the measurement took), the table and where main's instructions go.
    They move with the machine and the code, so no tracked page gets them."""
    heading = textwrap.fill(f"{machine()}, by bench/run.sh, whose full measurement took {seconds:.0f} s:"
                            " wall times change with the machine's load, instruction and page-fault counts"
                            " do not.", 75)
    path.write_text("## Figures\n\n" + heading + "\n\n"
                    "```\n" + "\n".join(table) + "\n```\n\n"
                    "where main's instructions go (callgrind, self cost per function):\n\n"
                    "```\n" + "\n".join(top) + "\n```\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--baseline", required=True, type=Path)
    parser.add_argument("--peak", required=True)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--figures", type=Path, help="the file, in the build folder, that a full run writes its figures to")
    args = parser.parse_args()
    started = time.monotonic()

    scratch = args.build / "scratch"  # callgrind and strace files, for a closer look
    scratch.mkdir(exist_ok=True)
    cases = write_cases(args.build / "cases")
    programs = {p: str(args.build / p / p) for p in PROGRAMS}
    baseline = str(args.baseline)

    failed = False
    rows = []
    for (program, case), c in cases.items():
        command = [programs[program], *c["arguments"]]
        base = [baseline, c["lines"], *map(str, c["files"])]
        done = run_quiet(command)
        if done.stdout != c["output"] or done.returncode != c["code"]:
            print(f"{program} {case}: wrong verdict {done.returncode} {done.stdout!r}", file=sys.stderr)
            failed = True
            continue
        if run_quiet(base).stdout != c["output"]:
            print(f"baseline {case}: wrong output", file=sys.stderr)
            failed = True
        tag = f"{program}.{case}"
        true_s, base_s, prog_s = wall_medians([["/bin/true"], base, command], args.quick, scratch)
        prog_ir, _, _ = callgrind(command, scratch, tag)
        base_ir, _, _ = callgrind(base, scratch, tag + ".baseline")
        prog_main_ir, prog_allocs, top = callgrind(command, scratch, tag, in_main=True)
        base_main_ir, _, _ = callgrind(base, scratch, tag + ".baseline", in_main=True)
        sc = syscalls(command, scratch, tag)
        base_sc = syscalls(base, scratch, tag + ".baseline")
        size = sum(f.stat().st_size for f in c["files"])
        fault_runs = 5 if args.quick else 101
        rows.append({
            "program": program, "case": case, "bytes": size,
            "true_us": true_s * 1e6, "base_us": base_s * 1e6, "prog_us": prog_s * 1e6,
            "prog_ir": prog_ir, "base_ir": base_ir, "allocs": prog_allocs,
            "prog_main_ir": prog_main_ir, "base_main_ir": base_main_ir,
            "peak_kib": peak_kib(args.peak, command), "base_peak_kib": peak_kib(args.peak, base),
            "true_peak_kib": peak_kib(args.peak, ["/bin/true"]),
            "faults": page_faults(command, fault_runs), "base_faults": page_faults(base, fault_runs),
            "reads": sc.get("read", 0), "writes": sc.get("write", 0),
            "lines": c["output"].count(b"\r\n"), "syscalls": sum(sc.values()),
            "base_syscalls": sum(base_sc.values()), "top": top,
        })

    table = [f"{'program':15} {'case':13} {'true µs':>8} {'base µs':>8} {'prog µs':>8} {'×base':>6} {'×true':>6}"
             f" {'prog Ir':>9} {'base Ir':>9} {'×Ir':>5} {'main Ir':>9} {'base':>7} {'×':>5} {'allocs':>6} {'KiB':>5} {'base':>5} {'true':>5} {'pf':>4} {'base':>4} {'reads':>5} {'≥256/B':>6}"
             f" {'writes':>6} {'lines':>5} {'calls':>5} {'base':>5}"]
    for r in rows:
        table.append(f"{r['program']:15} {r['case']:13} {r['true_us']:8.0f} {r['base_us']:8.0f} {r['prog_us']:8.0f}"
                     f" {r['prog_us'] / r['base_us']:6.2f} {r['prog_us'] / r['true_us']:6.2f}"
                     f" {r['prog_ir']:9d} {r['base_ir']:9d} {r['prog_ir'] / r['base_ir']:5.2f}"
                     f" {r['prog_main_ir']:9d} {r['base_main_ir']:7d} {r['prog_main_ir'] / r['base_main_ir']:5.2f} {r['allocs']:6d}"
                     f" {r['peak_kib']:5d} {r['base_peak_kib']:5d} {r['true_peak_kib']:5d} {r['faults']:4d} {r['base_faults']:4d} {r['reads']:5d} {-(-r['bytes'] // 256):6d} {r['writes']:6d}"
                     f" {r['lines']:5d} {r['syscalls']:5d} {r['base_syscalls']:5d}")
    top = []
    for r in rows:
        top.append(f"  {r['program']} {r['case']}:")
        top += [f"    {t}" for t in r["top"]]
    print("\n".join(table))
    print("\nwhere main's instructions go (callgrind, self cost per function):")
    print("\n".join(top))
    if args.figures and not args.quick and not failed:
        write_figures(args.figures, table, top, time.monotonic() - started)
        print(f"\nfigures written to {args.figures}")
    print(f"\nscratch files: {scratch}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
