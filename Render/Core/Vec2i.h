/*
 * Holds a pair of signed 32-bit integers and does component-wise arithmetic that has a defined
 * result for every input. The operators build new values from the private helpers, which wrap,
 * guard division and saturate floats. The named arithmetic methods and the compound operators
 * assign such a result back to the object and return it, so calls can be chained. Nearly
 * everything is constexpr; the exceptions go through float scaling or a square root.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

// Two 32-bit integers x, y. Sums and products wrap on overflow; a division or
// remainder by zero gives 0 for that component instead of trapping.
class Vec2i {
public:
    constexpr Vec2i() = default;
    constexpr Vec2i(int32_t x, int32_t y) : mX(x), mY(y) {}

    constexpr void set(int32_t x, int32_t y) {
        mX = x;
        mY = y;
    }
    constexpr void set(const Vec2i& other) { *this = other; }
    constexpr void setZero() { set(0, 0); }
    // The index counts integers, not pairs, so the second pair of a packed array is at index 2. A
    // null array leaves the vector unchanged; the caller must guarantee that index + 1 is in
    // range.
    constexpr void setFromArray(const int32_t* values, int index) {
        if (values) set(values[index], values[index + 1]);
    }

    constexpr int32_t x() const { return mX; }
    constexpr int32_t y() const { return mY; }
    constexpr void setX(int32_t x) { mX = x; }
    constexpr void setY(int32_t y) { mY = y; }

    constexpr bool operator==(const Vec2i& other) const { return mX == other.mX && mY == other.mY; }
    constexpr bool operator!=(const Vec2i& other) const { return !(*this == other); }
    constexpr bool isZero() const { return mX == 0 && mY == 0; }

    constexpr Vec2i operator+(const Vec2i& o) const { return {wrapAdd(mX, o.mX), wrapAdd(mY, o.mY)}; }
    constexpr Vec2i operator-(const Vec2i& o) const { return {wrapSub(mX, o.mX), wrapSub(mY, o.mY)}; }
    constexpr Vec2i operator*(const Vec2i& o) const { return {wrapMul(mX, o.mX), wrapMul(mY, o.mY)}; }
    constexpr Vec2i operator/(const Vec2i& o) const { return {safeDiv(mX, o.mX), safeDiv(mY, o.mY)}; }
    constexpr Vec2i operator+(int32_t s) const { return *this + Vec2i(s, s); }
    constexpr Vec2i operator-(int32_t s) const { return *this - Vec2i(s, s); }
    constexpr Vec2i operator/(int32_t s) const { return *this / Vec2i(s, s); }
    // Products truncated toward zero (saturated to the int32 range, NaN gives 0).
    Vec2i operator*(float s) const { return {truncate(mX * s), truncate(mY * s)}; }
    constexpr Vec2i operator%(const Vec2i& o) const { return mod(o); }
    // The remainder takes the sign of the dividend, so -7 by 3 gives -1, not 2.
    constexpr Vec2i mod(const Vec2i& o) const { return {safeRem(mX, o.mX), safeRem(mY, o.mY)}; }

    constexpr Vec2i& operator+=(const Vec2i& o) { return add(o); }
    constexpr Vec2i& operator-=(const Vec2i& o) { return subtract(o); }
    constexpr Vec2i& operator*=(const Vec2i& o) { return multiply(o); }
    constexpr Vec2i& operator/=(const Vec2i& o) { return divide(o); }
    constexpr Vec2i& operator+=(int32_t s) { return add(s); }
    constexpr Vec2i& operator-=(int32_t s) { return subtract(s); }
    // Multiplies as integers, exact up to the wrap, where multiply(float) can round components
    // above 2^24.
    constexpr Vec2i& operator*=(int32_t s) { return *this = *this * Vec2i(s, s); }
    constexpr Vec2i& operator/=(int32_t s) { return divide(s); }
    constexpr Vec2i& add(const Vec2i& o) { return *this = *this + o; }
    constexpr Vec2i& subtract(const Vec2i& o) { return *this = *this - o; }
    constexpr Vec2i& multiply(const Vec2i& o) { return *this = *this * o; }
    constexpr Vec2i& divide(const Vec2i& o) { return *this = *this / o; }
    constexpr Vec2i& add(int32_t s) { return *this = *this + s; }
    constexpr Vec2i& subtract(int32_t s) { return *this = *this - s; }
    Vec2i& multiply(float s) { return *this = *this * s; }
    constexpr Vec2i& divide(int32_t s) { return *this = *this / s; }

    // x * x + y * y in int32, wrapping on overflow.
    constexpr int32_t lengthSquared() const { return wrapAdd(wrapMul(mX, mX), wrapMul(mY, mY)); }
    // Meaningful only while the sum of squares fits in int32, which holds for components up to
    // 32767 in magnitude: 2 * 32767 * 32767 = 2147352578.
    float length() const { return std::sqrt(static_cast<float>(lengthSquared())); }
    float distance(const Vec2i& o) const { return (*this - o).length(); }
    constexpr Vec2 toVec2() const { return {static_cast<float>(mX), static_cast<float>(mY)}; }

private:
    // Signed overflow is undefined, so the sum is taken modulo 2^32 in unsigned arithmetic:
    // INT32_MAX + 1 becomes INT32_MIN.
    static constexpr int32_t wrapAdd(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    static constexpr int32_t wrapSub(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    static constexpr int32_t wrapMul(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    }
    // INT32_MIN / -1 wraps to INT32_MIN rather than trapping.
    static constexpr int32_t safeDiv(int32_t a, int32_t b) {
        if (b == 0) return 0;
        if (b == -1) return wrapSub(0, a);
        return a / b;
    }
    // A remainder by -1 is 0 anyway, and answering early avoids the undefined INT32_MIN % -1.
    static constexpr int32_t safeRem(int32_t a, int32_t b) { return (b == 0 || b == -1) ? 0 : a % b; }
    static int32_t truncate(float v) {
        // Only NaN differs from itself; it would slip past both range checks below into an
        // undefined conversion.
        if (!(v == v)) return 0;
        // 2^31 is the first float beyond the range, as INT32_MAX has no exact float; the largest
        // float below it, 2147483520, still fits.
        if (v >= 2147483648.0f) return INT32_MAX;
        if (v <= -2147483648.0f) return INT32_MIN;
        return static_cast<int32_t>(v);
    }

    int32_t mX = 0;
    int32_t mY = 0;
};

}  // namespace KYVideoEngine::Core
