#pragma once

#include <cstdint>
#include <string>

#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {

// Four floats r, g, b, a, nominally 0..1, never clamped by the arithmetic.
// A colour with any component below 0 is invalid; setInvalid (all four -1)
// is how callers mark that no colour was given.
class Color {
public:
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a) : mR(r), mG(g), mB(b), mA(a) {}
    // From 0xAARRGGBB.
    constexpr explicit Color(uint32_t argb)
        : mR(static_cast<float>((argb >> 16) & 0xFFu) / 255.0f),
          mG(static_cast<float>((argb >> 8) & 0xFFu) / 255.0f),
          mB(static_cast<float>(argb & 0xFFu) / 255.0f),
          mA(static_cast<float>((argb >> 24) & 0xFFu) / 255.0f) {}
    // From "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB" (hexadecimal, alpha first);
    // every other text gives opaque white.
    explicit Color(const std::string& text);

    constexpr void set(float r, float g, float b, float a) {
        mR = r;
        mG = g;
        mB = b;
        mA = a;
    }
    constexpr float r() const { return mR; }
    constexpr float g() const { return mG; }
    constexpr float b() const { return mB; }
    constexpr float a() const { return mA; }
    constexpr void setR(float r) { mR = r; }
    constexpr void setG(float g) { mG = g; }
    constexpr void setB(float b) { mB = b; }
    constexpr void setA(float a) { mA = a; }
    float* data() { return &mR; }
    const float* data() const { return &mR; }

    // "#RRGGBB", or "#AARRGGBB" with alpha first; upper-case digits, each
    // component times 255 truncated and held to 0..255.
    std::string toString(bool withAlpha) const;

    // Two invalid colours are equal whatever their components; otherwise all
    // four within 1e-6, inclusive.
    constexpr bool operator==(const Color& o) const {
        if (isInvalid() && o.isInvalid()) return true;
        return fuzzyEqual(mR, o.mR) && fuzzyEqual(mG, o.mG) && fuzzyEqual(mB, o.mB) && fuzzyEqual(mA, o.mA);
    }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }
    constexpr bool isInvalid() const { return mR < 0.0f || mG < 0.0f || mB < 0.0f || mA < 0.0f; }
    constexpr void setInvalid() { set(-1.0f, -1.0f, -1.0f, -1.0f); }

    constexpr Color operator+(const Color& o) const { return {mR + o.mR, mG + o.mG, mB + o.mB, mA + o.mA}; }
    constexpr Color operator-(const Color& o) const { return {mR - o.mR, mG - o.mG, mB - o.mB, mA - o.mA}; }
    constexpr Color operator*(const Color& o) const { return {mR * o.mR, mG * o.mG, mB * o.mB, mA * o.mA}; }
    constexpr Color operator*(float s) const { return {mR * s, mG * s, mB * s, mA * s}; }

    // t is clamped to [0, 1] first.
    static constexpr Color lerp(const Color& a, const Color& b, float t) {
        const float u = clamp(t, 0.0f, 1.0f);
        return {Core::lerp(a.mR, b.mR, u), Core::lerp(a.mG, b.mG, u), Core::lerp(a.mB, b.mB, u),
                Core::lerp(a.mA, b.mA, u)};
    }

private:
    float mR = 1.0f;
    float mG = 1.0f;
    float mB = 1.0f;
    float mA = 1.0f;
};

}  // namespace KYVideoEngine::Core
