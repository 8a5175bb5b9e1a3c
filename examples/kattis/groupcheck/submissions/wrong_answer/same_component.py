#!/usr/bin/env python3
# Wrong: two members of one component. One guest of every component, then
# a second guest of the first component that has one; guest 1 twice when
# every guest is alone.
import sys

numbers = list(map(int, sys.stdin.read().split()))
n, m = numbers[0], numbers[1]
leader = list(range(n + 1))


def find(v):
    while leader[v] != v:
        leader[v] = leader[leader[v]]
        v = leader[v]
    return v


for i in range(m):
    a, b = find(numbers[2 + 2 * i]), find(numbers[3 + 2 * i])
    leader[max(a, b)] = min(a, b)
members = [g for g in range(1, n + 1) if find(g) == g]
others = [g for g in range(1, n + 1) if find(g) != g]
members.append(others[0] if others else 1)
print(len(members))
print(" ".join(map(str, members)))
