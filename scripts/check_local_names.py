#!/usr/bin/env python3
"""Checks that every unit keeps its own names apart from every other's.

    check_local_names.py [--joined] ROOT [FILE...]

A one-file source is the project's units joined as they stand, so a name
that one .cc file keeps to itself must not be one that another keeps: each
unit keeps its own names in a namespace of its own, named after it and
ending in _local (text_reader_local in text_reader.cc), which no other
file opens. An anonymous namespace is taken only right inside that one,
where it keeps the names internal (so the compiler may inline a routine
and drop it) without letting them meet another unit's; elsewhere, and a
static name at namespace scope, it is refused: joined, two such names of
different units would meet.

A unit that is joined into a one-file source (--joined; what
join_sources.py asks for the units it joins) may not hold a
using-directive at namespace scope either: it would reach every unit after
it. The tests, never joined, may.

The FILEs (relative to ROOT) are every .cc file under the project's
source folders when none are given. Prints each fault and exits 1.
"""

import os
import re
import sys

FOLDERS = ('support', 'groupcheck', 'partitioncheck', 'adapters', 'testing', 'fuzz')
ANONYMOUS = re.compile(r'^\s*namespace\s*\{')
STATIC = re.compile(r'^static\b')
USING = re.compile(r'^using\s+namespace\b')
LOCAL = re.compile(r'^\s*namespace\s+(\w+_local)\s*\{')


def units(root):
    found = []
    for folder in FOLDERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            found += [os.path.relpath(os.path.join(base, n), root) for n in names if n.endswith('.cc')]
    return sorted(found)


def faults_of(root, files, joined=False):
    """Each fault of the FILEs (relative to root), as the lines it prints."""
    faults = []
    opened_by = {}  # namespace -> the first file that opens it
    for name in files:
        name = name.replace(os.sep, '/')
        with open(os.path.join(root, name), encoding='utf-8') as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            where = f'{name}:{number}'
            if ANONYMOUS.match(line) and not (number > 1 and LOCAL.match(lines[number - 2])):
                faults.append(f'{where}: an anonymous namespace; keep the names in a namespace of the unit\'s own')
            elif STATIC.match(line):
                faults.append(f'{where}: a static name at namespace scope; keep it in a namespace of the unit\'s own')
            elif joined and USING.match(line):
                faults.append(f'{where}: a using-directive at namespace scope, which would reach the units '
                              f'joined after it; put it inside a function')
            match = LOCAL.match(line)
            if match:
                namespace = match.group(1)
                first = opened_by.setdefault(namespace, name)
                if first != name:
                    faults.append(f'{where}: {namespace} is {first}\'s own; each unit keeps its names in a '
                                  f'namespace no other opens')
    return faults


def main():
    arguments = sys.argv[1:]
    joined = arguments[:1] == ['--joined']
    if joined:
        arguments = arguments[1:]
    root = arguments[0]
    faults = faults_of(root, arguments[1:] or units(root), joined)
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == '__main__':
    main()
