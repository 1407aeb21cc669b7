#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// A start and a length of 32-bit integers; a length of kToEnd means "up to the end".
class Range {
public:
    static constexpr int32_t kToEnd = 2147483647;

    constexpr Range() = default;
    constexpr explicit Range(bool toEnd) : mLength(toEnd ? kToEnd : 0) {}
    constexpr explicit Range(int32_t start) : mStart(start) {}
    constexpr Range(int32_t start, int32_t length) : mStart(start), mLength(length) {}

    constexpr int32_t start() const { return mStart; }
    constexpr int32_t length() const { return mLength; }
    constexpr void setStart(int32_t start) { mStart = start; }
    constexpr void setLength(int32_t length) { mLength = length; }

    constexpr bool operator==(const Range& other) const = default;

private:
    int32_t mStart = 0;
    int32_t mLength = 0;
};

}  // namespace KYVideoEngine::Core
