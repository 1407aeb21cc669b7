#!/usr/bin/env python3
"""Writes random_order.txt: the order in which the range selector's seeded
shuffle puts the values 0 .. count-1, computed here independently of the
engine (a plain 32-bit Mersenne Twister and the swap rule written out).
Each line: seed, count, then the resulting values."""


class Mt19937:
    def __init__(self, seed):
        self.mt = [0] * 624
        self.mt[0] = seed & 0xFFFFFFFF
        for i in range(1, 624):
            prev = self.mt[i - 1]
            self.mt[i] = (1812433253 * (prev ^ (prev >> 30)) + i) & 0xFFFFFFFF
        self.index = 624

    def next(self):
        if self.index >= 624:
            for i in range(624):
                y = (self.mt[i] & 0x80000000) | (self.mt[(i + 1) % 624] & 0x7FFFFFFF)
                v = self.mt[(i + 397) % 624] ^ (y >> 1)
                if y & 1:
                    v ^= 0x9908B0DF
                self.mt[i] = v
            self.index = 0
        y = self.mt[self.index]
        self.index += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        y ^= y >> 18
        return y & 0xFFFFFFFF


def shuffled(seed, count):
    values = list(range(count))
    rng = Mt19937(seed)
    top = 4294967295
    for i in range(1, count):
        m = i + 1
        while True:
            r = rng.next()
            if r // m < top // m or top % m == m - 1:
                break
        j = r % m
        if j != i:
            values[i], values[j] = values[j], values[i]
    return values


if __name__ == "__main__":
    cases = [(7, 10), (0, 1), (1, 2), (42, 37), (4294967295, 64), (2147483648, 700)]
    with open("random_order.txt", "w") as out:
        for seed, count in cases:
            out.write(" ".join(str(v) for v in [seed, count] + shuffled(seed, count)) + "\n")
