#pragma once

#include <algorithm>

namespace KYVideoEngine::Audio {

// A closed range of values, such as the lowest and highest sample level of
// a stretch of audio. Built from two values it never ends before it starts;
// the empty range is (0, 0).
template <typename T>
struct Range {
    Range() = default;
    Range(T first, T last) : start(first), end(std::max(first, last)) {}

    // The smallest range holding both.
    Range unionWith(const Range& other) const {
        return Range(std::min(start, other.start), std::max(end, other.end));
    }
    bool operator==(const Range& other) const = default;

    T start = T();
    T end = T();
};

}  // namespace KYVideoEngine::Audio
