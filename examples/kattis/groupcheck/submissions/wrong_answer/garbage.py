#!/usr/bin/env python3
# Wrong: words, not numbers.
print("one guest of every circle")
