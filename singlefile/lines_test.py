#!/usr/bin/env python3
"""Every line of a one-file source after a #line directive stands as it
is in the file the directive names, at that line and on: the source is
the files joined, nothing renamed. Between the files stand only the
generator's own lines: its choice of system or processor, and the lines
before the first file.

    lines_test.py SOURCE_DIR SOURCE...
"""

import os
import re
import sys

LINE = re.compile(r'^#line (\d+) "([^"]+)"$')
CHOICE = re.compile(r'^#(if|elif) defined\(\w+\)$|^#else$|^#endif$|^#error "guestcheckers: ')


def main():
    root = sys.argv[1]
    faults = 0
    files = {}
    for source in sys.argv[2:]:
        with open(source, encoding='utf-8') as f:
            lines = f.read().splitlines()
        at = None  # (file, line) the next line must match
        started = False
        for number, line in enumerate(lines, 1):
            match = LINE.match(line)
            if match:
                at = (match.group(2), int(match.group(1)))
                started = True
                continue
            if not started:
                continue
            name, expected_number = at if at else (None, 0)
            if name is not None:
                if name not in files:
                    with open(os.path.join(root, name), encoding='utf-8') as f:
                        files[name] = f.read().splitlines()
                original = files[name]
                if expected_number <= len(original) and original[expected_number - 1] == line:
                    at = (name, expected_number + 1)
                    continue
            if CHOICE.match(line):
                at = None
                continue
            where = f'{name}:{expected_number}' if name else 'no #line'
            print(f'FAIL: {os.path.basename(source)}:{number} is not {where} as it stands: {line!r}')
            faults += 1
            at = None
    if faults:
        sys.exit(1)
    print(f'{len(sys.argv) - 2} one-file sources: every line as in its file')


if __name__ == '__main__':
    main()
