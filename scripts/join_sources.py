#!/usr/bin/env python3
"""One self-contained C++ source file: the project's own files joined.

    join_sources.py --root SOURCE_DIR --platforms JSON --output FILE
                    --title TEXT [--define NAME=VALUE]... [--front-end]
                    UNIT...

The UNITs (.cc files relative to SOURCE_DIR) come first, in the order
given, then the platform files of every system and processor in JSON
(cmake/platforms.txt as the build read it, written by cmake/checkers.cmake),
each system's behind its macro and each processor's behind its own inside
that; --front-end adds the judge front-ends' platform files of each
system.

Each project header ("...", beside the including file or under
SOURCE_DIR) is inlined where it is first included and left out where it
is met again, so #pragma once holds; a header that more than one system
or processor includes comes before their choice. The system headers
(<...>) outside any #if go to the top, each under the choice of the
systems and processors whose files include it. Nothing else changes:
every line after a #line directive stands as it is in the file that
directive names.

This holds only because every unit keeps its own names in a namespace
named after it: the units that break that rule, as scripts/check_local_names.py
checks it for joined units, are refused.
"""

import argparse
import json
import os
import re
import sys

import check_local_names

INCLUDE_PROJECT = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
INCLUDE_SYSTEM = re.compile(r'^\s*#\s*include\s*<[^>]+>')
PRAGMA_ONCE = re.compile(r'^\s*#\s*pragma\s+once\b')
CONDITION_OPEN = re.compile(r'^\s*#\s*if(n?def)?\b')
CONDITION_CLOSE = re.compile(r'^\s*#\s*endif\b')


def read_platforms(path):
    """[(system, macro, [file...], [front-end file...], [(processor, macro)...])],
    [(processor macro, target option)] of the leaf-frames rows."""
    with open(path, encoding='utf-8') as f:
        platforms = json.load(f)
    systems = [(s['name'], s['macro'], s['files'], s['front_end_files'],
                [(p['name'], p['macro']) for p in s['processors']]) for s in platforms['systems']]
    macros = {p: m for *_, processors in systems for p, m in processors}
    leaf_frames = [(macros[row['processor']], row['target']) for row in platforms['leaf_frames']]
    return systems, leaf_frames


class Joiner:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.seen = set()
        self.out = []
        self.position = None  # (file, line) the next line out stands at

    def relative(self, path):
        return os.path.relpath(path, self.root).replace(os.sep, '/')

    def path(self, unit):
        return os.path.realpath(os.path.join(self.root, unit))

    def resolve(self, name, including):
        for base in (os.path.dirname(including), self.root):
            candidate = os.path.realpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                return candidate
        sys.exit(f'join_sources: {name}, included by {self.relative(including)}, not found')

    @staticmethod
    def lines_of(path):
        with open(path, encoding='utf-8') as f:
            return f.read().splitlines()

    def headers_of(self, path, found=None):
        """Every project header the file includes, directly or not."""
        found = set() if found is None else found
        for line in self.lines_of(path):
            match = INCLUDE_PROJECT.match(line)
            if match:
                header = self.resolve(match.group(1), path)
                if header not in found:
                    found.add(header)
                    self.headers_of(header, found)
        return found

    def system_headers_of(self, paths):
        """The system includes outside any #if of the files, in order."""
        found = []
        for path in paths:
            depth = 0
            for line in self.lines_of(path):
                if CONDITION_OPEN.match(line):
                    depth += 1
                elif CONDITION_CLOSE.match(line):
                    depth -= 1
                elif depth == 0 and INCLUDE_SYSTEM.match(line):
                    include = line.strip()
                    if include not in found:
                        found.append(include)
        return found

    def files_of(self, units):
        """The units and every project header they include."""
        files = set(units)
        for unit in units:
            self.headers_of(unit, files)
        return sorted(files)

    def raw(self, line):
        self.out.append(line + '\n')
        self.position = None

    def emit(self, path):
        self.seen.add(path)
        name = self.relative(path)
        depth = 0
        for number, line in enumerate(self.lines_of(path), 1):
            if CONDITION_OPEN.match(line):
                depth += 1
            elif CONDITION_CLOSE.match(line):
                depth -= 1
            match = INCLUDE_PROJECT.match(line)
            if match:
                header = self.resolve(match.group(1), path)
                if header not in self.seen:
                    self.emit(header)
                continue
            if PRAGMA_ONCE.match(line) or (depth == 0 and INCLUDE_SYSTEM.match(line)):
                continue
            if self.position != (name, number):
                self.out.append(f'#line {number} "{name}"\n')
            self.out.append(line + '\n')
            self.position = (name, number + 1)

    def emit_shared_headers(self, alternatives):
        """The headers not yet out that more than one alternative includes."""
        counts = {}
        for units in alternatives:
            for header in self.files_of(units):
                if header not in units and header not in self.seen:
                    counts[header] = counts.get(header, 0) + 1
        for header in sorted(counts):
            if counts[header] > 1 and header not in self.seen:
                self.emit(header)

    def choice(self, alternatives, emit_one, refusal=None):
        """#if defined(MACRO) ... #elif ... #else #error #endif: each
        alternative (macro, units, what) given to emit_one, which sees the
        headers that were out before the choice; the headers that more
        than one alternative includes come before it. Without a refusal,
        no #else; a choice that puts out nothing is left out."""
        self.emit_shared_headers([units for _, units, _ in alternatives])
        start = len(self.out)
        before = set(self.seen)
        for number, (macro, _, what) in enumerate(alternatives):
            self.raw(f'#{"if" if number == 0 else "elif"} defined({macro})')
            self.seen = set(before)
            emit_one(what)
        self.seen = before
        if refusal is None:
            if all(line.startswith(('#if ', '#elif ')) for line in self.out[start:]):
                del self.out[start:]
                return
        else:
            self.raw('#else')
            self.raw(f'#error "{refusal}"')
        self.raw('#endif')


class System:
    def __init__(self, joiner, name, macro, files, processors):
        slot = [i for i, file in enumerate(files) if 'PROCESSOR' in file]
        if len(slot) != 1:
            sys.exit(f'join_sources: system {name} needs one file that each processor has')
        i = slot[0]
        self.name = name
        self.macro = macro
        self.before = [joiner.path(f) for f in files[:i]]
        self.after = [joiner.path(f) for f in files[i + 1:]]
        self.processors = [(m, joiner.path(files[i].replace('PROCESSOR', p))) for p, m in processors]
        self.refusal = (f'guestcheckers: this source builds for {" or ".join(p for p, _ in processors)} '
                        f'on {name} only')

    def units(self):
        return self.before + [f for _, f in self.processors] + self.after


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--platforms', required=True)
    parser.add_argument('--output', required=True)
    parser.add_argument('--title', required=True)
    parser.add_argument('--define', action='append', default=[])
    parser.add_argument('--front-end', action='store_true')
    parser.add_argument('units', nargs='+')
    args = parser.parse_args()

    joiner = Joiner(args.root)
    units = [joiner.path(u) for u in args.units]
    platforms, leaf_frames = read_platforms(args.platforms)
    systems = [System(joiner, name, macro, files + (front_end if args.front_end else []), processors)
               for name, macro, files, front_end, processors in platforms]
    joined = [joiner.relative(u) for u in units + [u for system in systems for u in system.units()]]
    faults = check_local_names.faults_of(joiner.root, joined, joined=True)
    if faults:
        sys.exit('join_sources: units whose names would meet those of the units joined after them:\n'
                 + '\n'.join(faults))
    refusal = f'guestcheckers: this source builds for {" or ".join(s.name for s in systems)} only'

    out = joiner.out
    joiner.raw(f'// {args.title}')
    joiner.raw('// Generated by scripts/join_sources.py from the sources of guestcheckers:')
    joiner.raw('// do not edit, edit those and build again. #line names each original file.')
    # The report's call chain is walked by frame links and each failing
    # call keeps a site of its own; a judge's compile line asks for
    # neither, so GCC is asked here. Before any header: a function with
    # other options than its caller's is not inlined.
    # clang++ has no such pragma: its chain comes from the unwind tables.
    joiner.raw('#if defined(__GNUC__) && !defined(__clang__)')
    joiner.raw('#pragma GCC optimize("no-omit-frame-pointer", "no-crossjumping", "no-tree-tail-merge")')
    # Where GCC drops the frame record of routines that call none, a fault
    # in one would leave its caller out of the chain: kept too.
    for macro, target in leaf_frames:
        joiner.raw(f'#if defined({macro})')
        joiner.raw(f'#pragma GCC target("{target}")')
        joiner.raw('#endif')
    joiner.raw('#else')
    joiner.raw('#define CHECKER_NO_FRAME_LINKS')
    joiner.raw('#endif')

    # The system headers, each under the choice of the files that include it.
    common = joiner.system_headers_of(joiner.files_of(units))
    for include in common:
        joiner.raw(include)

    def headers_of_system(system):
        own = [i for i in joiner.system_headers_of(joiner.files_of(system.before + system.after))
               if i not in common]
        for include in own:
            joiner.raw(include)

        def headers_of_processor(file):
            for include in joiner.system_headers_of(joiner.files_of([file])):
                if include not in common and include not in own:
                    joiner.raw(include)
        joiner.choice([(m, [], f) for m, f in system.processors], headers_of_processor)
    joiner.choice([(s.macro, [], s) for s in systems], headers_of_system)

    for definition in args.define:
        name, _, value = definition.partition('=')
        joiner.raw(f'#define {name} {value}')
    for unit in units:
        joiner.emit(unit)

    def units_of_system(system):
        for unit in system.before:
            joiner.emit(unit)
        joiner.choice([(m, [f], f) for m, f in system.processors], joiner.emit, system.refusal)
        for unit in system.after:
            joiner.emit(unit)
    joiner.choice([(s.macro, s.units(), s) for s in systems], units_of_system, refusal)

    text = ''.join(out)
    if os.path.exists(args.output):
        with open(args.output, encoding='utf-8') as f:
            if f.read() == text:
                return
    with open(args.output, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


if __name__ == '__main__':
    main()
