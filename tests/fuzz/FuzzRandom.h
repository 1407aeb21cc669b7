#pragma once

#include <cstddef>
#include <cstdint>

namespace kytest {

// A small generator whose sequence is fixed by its seed on every platform
// and standard library (std::mt19937's is, but the distributions over it
// are not), so an input index always names the same input.
class FuzzRandom {
public:
    explicit FuzzRandom(uint64_t seed) : mState(seed) {}

    // splitmix64.
    uint64_t next() {
        uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // In [0, count); 0 when count is 0.
    size_t below(size_t count) { return count == 0 ? 0 : static_cast<size_t>(next() % count); }

    // True once in every count draws, on average.
    bool oneIn(size_t count) { return below(count) == 0; }

private:
    uint64_t mState;
};

}  // namespace kytest
