#pragma once

#include <algorithm>
#include <cstdint>

namespace KYVideoEngine::Core {

// A rectangle of whole pixels of a render target in GL window coordinates
// (x to the right and y upwards from the bottom-left corner): the region a
// draw can change, or a region copied or cleared. A width or height of 0 or
// less is empty.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int64_t area() const { return isEmpty() ? 0 : int64_t{width} * height; }
    int32_t right() const { return x + width; }
    int32_t top() const { return y + height; }

    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect united(const PixelRect& other) const {
        if (isEmpty()) return other;
        if (other.isEmpty()) return *this;
        const int32_t left = std::min(x, other.x), bottom = std::min(y, other.y);
        return {left, bottom, std::max(right(), other.right()) - left, std::max(top(), other.top()) - bottom};
    }
    // The part inside other (empty when none is).
    PixelRect intersected(const PixelRect& other) const {
        const int32_t left = std::max(x, other.x), bottom = std::max(y, other.y);
        const int32_t r = std::min(right(), other.right()), t = std::min(top(), other.top());
        if (r <= left || t <= bottom) return {};
        return {left, bottom, r - left, t - bottom};
    }
    bool contains(const PixelRect& other) const {
        return other.isEmpty() ||
               (other.x >= x && other.y >= y && other.right() <= right() && other.top() <= top());
    }
    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

}  // namespace KYVideoEngine::Core
