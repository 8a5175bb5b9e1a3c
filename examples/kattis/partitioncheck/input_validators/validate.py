#!/usr/bin/env python3
# Input validator: exit code 42 for a valid test input, 43 otherwise.
# First line N M (1 <= N <= 10, 0 <= M <= 45), then M lines a b with
# 1 <= a, b <= N and a != b; single blanks, LF line ends, nothing more.
import re
import sys


def valid(text):
    lines = text.split("\n")
    if lines[-1] != "":
        return False
    lines = lines[:-1]
    number = r"(0|[1-9][0-9]*)"
    pair = re.compile(number + " " + number + r"\Z")
    if not lines or not pair.match(lines[0]):
        return False
    n, m = map(int, lines[0].split())
    if not (1 <= n <= 10 and 0 <= m <= 45 and len(lines) == m + 1):
        return False
    for line in lines[1:]:
        if not pair.match(line):
            return False
        a, b = map(int, line.split())
        if not (1 <= a <= n and 1 <= b <= n and a != b):
            return False
    return True


sys.exit(42 if valid(sys.stdin.read()) else 43)
