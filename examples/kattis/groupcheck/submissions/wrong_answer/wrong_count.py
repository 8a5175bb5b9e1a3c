#!/usr/bin/env python3
# Wrong: the right members, but a count one more than it lists.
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
print(len(members) + 1)
print(" ".join(map(str, members)))
