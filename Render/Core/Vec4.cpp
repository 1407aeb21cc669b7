/*
 * Holds the two Vec4 methods that need branching: rescaling, and interpolation between directions.
 */
#include "Render/Core/Vec4.h"

namespace KYVideoEngine::Core {

Vec4& Vec4::setLength(float len) {
    if (isZero()) {
        mX = len;
        return *this;
    }
    return multiply(len / length());
}

Vec4 Vec4::slerp(const Vec4& a, const Vec4& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    const float cosine = a.dot(b) / (a.length() * b.length());
    // Negating b makes the cosine positive, so this recurses at most once.
    if (cosine < 0.0f) return slerp(a, -b, t);
    float wa = 1.0f - t;
    float wb = t;
    // Nearly parallel: a linear blend avoids dividing by a vanishing sine.
    if (!(static_cast<double>(1.0f - cosine) < static_cast<double>(0.01f))) {
        const float theta = std::acos(cosine);
        const float s = std::sin(theta);
        wa = std::sin(theta * (1.0f - t)) / s;
        wb = std::sin(theta * t) / s;
    }
    // Linear weights do not keep unit length, and the inputs may have other lengths, so the blend
    // is normalised.
    return (a * wa + b * wb).normalize();
}

}  // namespace KYVideoEngine::Core
