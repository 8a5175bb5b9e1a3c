#!/usr/bin/env python3
# Wrong: the right number of groups, but every guest in group 1, so
# that any acquaintance pair lies inside it.
import sys

numbers = list(map(int, sys.stdin.read().split()))
n, m = numbers[0], numbers[1]
known = [set() for _ in range(n + 1)]
for i in range(m):
    a, b = numbers[2 + 2 * i], numbers[3 + 2 * i]
    known[a].add(b)
    known[b].add(a)


def divide(k):
    group = [0] * (n + 1)

    def place(g):
        if g > n:
            return True
        for x in range(1, k + 1):
            if all(group[o] != x for o in known[g]):
                group[g] = x
                if place(g + 1):
                    return True
        group[g] = 0
        return False

    return group[1:] if place(1) else None


k = 1
while divide(k) is None:
    k += 1
print(k)
print(" ".join(["1"] * n))
