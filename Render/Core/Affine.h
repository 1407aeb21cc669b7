#pragma once

#include "Render/Core/MathUtils.h"
#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

// A 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// Stored row by row as [a, c, tx, b, d, ty] (data() exposes that order) while
// the six-value constructor and set() take (a, b, c, d, tx, ty). Angles are
// in degrees.
class Affine {
public:
    constexpr Affine() : Affine(true) {}
    // The identity when true, all six zero when false.
    constexpr explicit Affine(bool identity)
        : mM{identity ? 1.0f : 0.0f, 0, 0, 0, identity ? 1.0f : 0.0f, 0} {}
    constexpr Affine(float a, float b, float c, float d, float tx, float ty) : mM{a, c, tx, b, d, ty} {}

    constexpr void set(float a, float b, float c, float d, float tx, float ty) {
        *this = Affine(a, b, c, d, tx, ty);
    }

    constexpr float a() const { return mM[0]; }
    constexpr float b() const { return mM[3]; }
    constexpr float c() const { return mM[1]; }
    constexpr float d() const { return mM[4]; }
    constexpr float tx() const { return mM[2]; }
    constexpr float ty() const { return mM[5]; }
    // [a, c, tx, b, d, ty]
    float* data() { return mM; }
    const float* data() const { return mM; }

    // All six within 1e-6, inclusive.
    constexpr bool operator==(const Affine& o) const {
        for (int i = 0; i < 6; ++i) {
            if (!fuzzyEqual(mM[i], o.mM[i])) return false;
        }
        return true;
    }
    constexpr bool operator!=(const Affine& o) const { return !(*this == o); }

    // The layer placement: a point p maps to position + R * S * (p - anchor).
    Affine& setTransform(const Vec2& anchor, const Vec2& position, const Vec2& scale, float degrees);
    constexpr Affine& makeTranslation(float tx, float ty) { return *this = Affine(1, 0, 0, 1, tx, ty); }
    constexpr Affine& makeScale(float sx, float sy) { return *this = Affine(sx, 0, 0, sy, 0, 0); }
    Affine& setSkewX(float degrees);
    Affine& setSkewY(float degrees);
    Affine& setRotation(float degrees);

    // this = other x this: this applies first, then other.
    Affine& concat(const Affine& other);
    // this = this x other: other applies first.
    Affine& preConcat(const Affine& other);
    Affine& preTranslate(float tx, float ty);
    Affine& preScale(float sx, float sy);
    Affine& preSkewX(float degrees);
    Affine& preSkewY(float degrees);
    Affine& rotate(float degrees);

    // Writes the inverse into out and returns true; returns false and leaves
    // out untouched when |determinant| < 1e-6.
    bool invert(Affine& out) const;
    // The inverse, or the identity under the same determinant test.
    Affine inverted() const;

    // The mean length of the two axes, rounded to 4 decimals.
    float averageScale() const;

    constexpr void applyTo(Vec2& p) const { p = map(p); }
    constexpr Vec2 map(const Vec2& p) const {
        return {mM[0] * p.x() + mM[1] * p.y() + mM[2], mM[3] * p.x() + mM[4] * p.y() + mM[5]};
    }
    constexpr void mapXY(float x, float y, float& outX, float& outY) const {
        outX = mM[0] * x + mM[1] * y + mM[2];
        outY = mM[3] * x + mM[4] * y + mM[5];
    }
    constexpr void mapInPlace(float& x, float& y) const { mapXY(x, y, x, y); }

private:
    float mM[6];
};

}  // namespace KYVideoEngine::Core
