#!/usr/bin/env python3
# Wrong: words, not numbers.
print("two groups")
