#pragma once

#include <cmath>
#include <limits>

// Scalar helpers under the engine's value types. Everything works on 32-bit
// floats; angles of the 2-D helpers are degrees.
namespace KYVideoEngine::Core {

inline constexpr float absf(float x) {
    return x >= 0.0f ? x : -x;
}

// The low bound is tested first, so lo wins when the bounds are crossed.
inline constexpr float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// With a not-a-number first argument minf returns it and maxf returns b.
inline constexpr float minf(float a, float b) {
    return a > b ? b : a;
}
inline constexpr float maxf(float a, float b) {
    return a > b ? a : b;
}

inline constexpr float lerp(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

inline constexpr float epsilon() {
    return 1e-6f;
}
// Closeness tolerance of Vec2::isClose, also used by shape flattening and stroking.
inline constexpr float defaultTolerance() {
    return 0.25f;
}

inline constexpr float degToRadFactor() {
    return 0.017453292f;
}
inline constexpr float degToRad(float degrees) {
    return degrees * degToRadFactor();
}
inline constexpr float radToDegFactor() {
    return 57.29578f;
}
inline constexpr float radToDeg(float radians) {
    return radians * radToDegFactor();
}

inline constexpr float pi() {
    return 3.1415927f;
}
inline constexpr float twoPi() {
    return 6.2831855f;
}
inline constexpr float halfPi() {
    return 1.5707963f;
}

// 1 for every x >= 0, -0 included; -1 otherwise, not-a-number included.
inline constexpr float sign(float x) {
    return x >= 0.0f ? 1.0f : -1.0f;
}

inline constexpr float floatMax() {
    return std::numeric_limits<float>::max();
}
// The smallest positive normal float, not the most negative one.
inline constexpr float floatMin() {
    return std::numeric_limits<float>::min();
}

// Inclusive: |a - b| <= 1e-6.
inline constexpr bool fuzzyEqual(float a, float b) {
    return absf(a - b) <= epsilon();
}
// Strict: -1e-6 < x < 1e-6.
inline constexpr bool isFuzzyZero(float x) {
    return x > -epsilon() && x < epsilon();
}

// a - b folded into (-period/2, period/2] for periodic values such as angles.
inline constexpr float wrappedDifference(float a, float b, float period) {
    const float d = a - b;
    if (d > period * 0.5f) return d - period;
    if (d < -(period * 0.5f)) return d + period;
    return d;
}

// Scales (x, y) to unit length when its length is above 1e-6; returns the
// length it had in every case.
inline float normalizeXY(float& x, float& y) {
    const float len = std::sqrt(x * x + y * y);
    if (len > epsilon()) {
        const float inv = 1.0f / len;
        x *= inv;
        y *= inv;
    }
    return len;
}

}  // namespace KYVideoEngine::Core
