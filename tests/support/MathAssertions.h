/*
 * Gives tests tolerance checks for vectors, matrices and rotations as GoogleTest results, so a
 * failed check shows both operands instead of a bare false. Vectors and matrices share one
 * template that relies on their own fuzzyEquals; rotations are compared component by component
 * once their signs agree.
 */
#pragma once

#include <gtest/gtest.h>

#include "Render/Core/Mat4.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/Vec3.h"
#include "tests/support/MathPrinters.h"

// Comparisons of math values within a tolerance that print both values when they fail.
namespace kytest {

namespace detail {
template <typename T>
::testing::AssertionResult fuzzyNear(const T& a, const T& b, float tol) {
    if (a.fuzzyEquals(b, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
}
}  // namespace detail

// These overloads keep the template in detail, so a call with a type not meant for comparison
// fails to compile here.
inline ::testing::AssertionResult near(const KYVideoEngine::Core::Vec3& a, const KYVideoEngine::Core::Vec3& b,
                                       float tol) {
    return detail::fuzzyNear(a, b, tol);
}
inline ::testing::AssertionResult near(const KYVideoEngine::Core::Mat4& a, const KYVideoEngine::Core::Mat4& b,
                                       float tol) {
    return detail::fuzzyNear(a, b, tol);
}

// q and -q are the same rotation.
inline ::testing::AssertionResult sameRotation(const KYVideoEngine::Core::Quaternion& a,
                                               const KYVideoEngine::Core::Quaternion& b, float tol) {
    using KYVideoEngine::Core::absf;
    // A negative dot product means b is nearer to a once negated: for a = (0, 0, 0, 1) and b = (0,
    // 0, 0, -1) the dot is -1, s becomes -1 and each difference is 0.
    const float s = a.dot(b) < 0 ? -1.0f : 1.0f;
    // tol bounds each component by itself, limit included; it is not an angle between the
    // rotations.
    if (absf(a.x() - s * b.x()) <= tol && absf(a.y() - s * b.y()) <= tol && absf(a.z() - s * b.z()) <= tol &&
        absf(a.w() - s * b.w()) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
}

}  // namespace kytest
