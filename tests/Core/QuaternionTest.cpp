#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Render/Core/EulerAngles.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Quaternion.h"
#include "tests/support/MathAssertions.h"

using namespace KYVideoEngine::Core;
using kytest::near;
using kytest::sameRotation;

namespace {

Quaternion randomRotation(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1, 1);
    Quaternion q(unit(rng), unit(rng), unit(rng), unit(rng));
    return q.normalize();
}

Mat4 rotationOf(const Quaternion& q) {
    return Mat4().setRotationFromQuaternion(q);
}

// The rotation of an order, written as the product of its axis rotations in
// the order's letters: XYZ is Rx * Ry * Rz.
Mat4 eulerProduct(const EulerAngles& e) {
    static const char* const kLetters[] = {"", "XYZ", "YZX", "ZXY", "XZY", "YXZ", "ZYX"};
    Mat4 m;
    for (const char* p = kLetters[e.order()]; *p; ++p) {
        if (*p == 'X') m.rotateX(e.x());
        if (*p == 'Y') m.rotateY(e.y());
        if (*p == 'Z') m.rotateZ(e.z());
    }
    return m;
}

}  // namespace

TEST(Quaternion, EulerOrdersMatchTheirAxisProductsAndRoundTrip) {
    std::mt19937 rng(1104);
    std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
    // The middle angle (the order's second letter) stays clear of +/-90
    // degrees, where the next test takes over.
    std::uniform_real_distribution<float> middle(-1.4f, 1.4f);
    static const char kMiddle[] = "?YZXZXY";
    for (int order = 1; order <= 6; ++order) {
        for (int i = 0; i < 200; ++i) {
            const char m = kMiddle[order];
            const float x = m == 'X' ? middle(rng) : angle(rng);
            const float y = m == 'Y' ? middle(rng) : angle(rng);
            const float z = m == 'Z' ? middle(rng) : angle(rng);
            const EulerAngles e(x, y, z, order);
            Quaternion q;
            q.setFromEuler(e);
            ASSERT_TRUE(rotationOf(q).fuzzyEquals(eulerProduct(e), 1e-5f)) << ::testing::PrintToString(e);

            EulerAngles back;
            back.setFromQuaternion(q, order);
            EXPECT_EQ(back.order(), order);
            Quaternion again;
            again.setFromEuler(back);
            EXPECT_TRUE(sameRotation(again, q, 1e-5f)) << ::testing::PrintToString(e);
        }
    }
}

TEST(Quaternion, EulerExtractionAtAndBeyondTheGimbalLimit) {
    // About Y by more than 90 degrees: x and z come out near +/-pi and rebuild the same matrix.
    const Mat4 aboutY = Mat4().setToRotationY(2.5f);
    EulerAngles e;
    e.setFromRotationMatrix(aboutY, EulerAngles::kKeepOrder);
    EXPECT_EQ(e.order(), EulerAngles::kXYZ);
    EXPECT_NEAR(absf(e.x()), pi(), 1e-5);
    EXPECT_NEAR(absf(e.z()), pi(), 1e-5);
    EXPECT_TRUE(eulerProduct(e).fuzzyEquals(aboutY, 1e-5f));

    // The middle angle at +/-90 degrees takes the fallback of each order; the
    // rotation still rebuilds (asin is steep there, hence the wider tolerance).
    for (int order = 1; order <= 6; ++order) {
        for (float middle : {halfPi(), -halfPi()}) {
            EulerAngles in(0.4f, 0.4f, 0.4f, order);
            if (order == EulerAngles::kXYZ || order == EulerAngles::kZYX) in.set(0.3f, middle, 0.7f);
            if (order == EulerAngles::kYZX || order == EulerAngles::kXZY) in.set(0.3f, 0.7f, middle);
            if (order == EulerAngles::kZXY || order == EulerAngles::kYXZ) in.set(middle, 0.3f, 0.7f);
            EulerAngles out;
            out.setFromRotationMatrix(eulerProduct(in), order);
            EXPECT_TRUE(eulerProduct(out).fuzzyEquals(eulerProduct(in), 2e-3f))
                << ::testing::PrintToString(in);
        }
    }
}

TEST(Quaternion, EulerOrderZeroAndUnknownOrders) {
    Quaternion q(0.1f, 0.2f, 0.3f, 0.4f);
    q.setFromEuler(EulerAngles());
    EXPECT_EQ(q, Quaternion());
    q.setFromEuler(EulerAngles(0.5f, 0.5f, 0.5f, 0));
    EXPECT_EQ(q, Quaternion(0, 0, 0, 0));
    for (int order : {7, -1}) {
        Quaternion kept(0.1f, 0.2f, 0.3f, 0.4f);
        kept.setFromEuler(EulerAngles(0.5f, 0.5f, 0.5f, order));
        EXPECT_EQ(kept, Quaternion(0.1f, 0.2f, 0.3f, 0.4f)) << order;
    }
    EulerAngles e(1, 2, 3, EulerAngles::kZYX);
    e.set(4, 5, 6);  // order 0 keeps the order
    EXPECT_EQ(e, EulerAngles(4, 5, 6, EulerAngles::kZYX));
    EXPECT_NE(e, EulerAngles(4, 5, 6, EulerAngles::kXYZ));
}

TEST(Quaternion, FromMatrixCoversEveryBranch) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        const Quaternion q = randomRotation(rng);
        EXPECT_TRUE(sameRotation(Quaternion().setFromRotationMatrix(rotationOf(q)), q, 1e-5f));
    }
    // Half turns have trace -1 and take the three diagonal branches.
    const Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (const Vec3& axis : axes) {
        Quaternion q;
        q.setFromAxisAngle(axis, pi());
        EXPECT_TRUE(sameRotation(Quaternion().setFromRotationMatrix(rotationOf(q)), q, 1e-5f))
            << ::testing::PrintToString(axis);
    }
}

TEST(Quaternion, AxisAngleProductsAndVectorRotation) {
    Quaternion q;
    q.setFromAxisAngle(Vec3(0, 0, 2), 1.0f);  // the axis is normalised
    EXPECT_FLOAT_EQ(q.angle(), radToDeg(1.0f));
    EXPECT_TRUE(near(q.axis(), Vec3(0, 0, 1), 1e-6f));
    EXPECT_EQ(Quaternion().axis(), Vec3(0, 0, 1));
    EXPECT_EQ(Quaternion().angle(), 0);
    const Quaternion raw(Vec3(0, 0, 2), 1.0f);  // the constructor takes the axis as given
    EXPECT_FLOAT_EQ(raw.z(), 2 * std::sin(0.5f));

    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 100; ++i) {
        const Quaternion a = randomRotation(rng);
        const Quaternion b = randomRotation(rng);
        const Vec3 v(unit(rng), unit(rng), unit(rng));
        // The three ways of rotating a vector agree.
        EXPECT_TRUE(near(a.rotate(v), Vec3(v).applyQuaternion(a), 1e-5f));
        EXPECT_TRUE(near(a.rotate(v), rotationOf(a).transformPoint(v), 1e-5f));
        // a x b applies b first.
        EXPECT_TRUE(near(Quaternion(a).multiply(b).rotate(v), a.rotate(b.rotate(v)), 1e-5f));
        EXPECT_TRUE(near(Quaternion(a).premultiply(b).rotate(v), b.rotate(a.rotate(v)), 1e-5f));
        EXPECT_TRUE(sameRotation(Quaternion(a).multiply(Quaternion(a).inverse()), Quaternion(), 1e-6f));
        // The shortest rotation between two unit vectors takes one onto the other.
        const Vec3 from = Vec3(v).normalize();
        const Vec3 to = Vec3(unit(rng), unit(rng), unit(rng)).normalize();
        EXPECT_TRUE(near(Quaternion(from, to).rotate(from), to, 1e-5f));
    }
    // Opposite vectors get a half turn about a perpendicular axis.
    for (const Vec3& from : {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0.6f, 0, 0.8f)}) {
        const Quaternion half(from, -from);
        EXPECT_TRUE(near(half.rotate(from), -from, 1e-6f)) << ::testing::PrintToString(from);
        EXPECT_NEAR(half.length(), 1, 1e-6);
    }
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalize(), Quaternion());
}

TEST(Quaternion, Slerp) {
    const Quaternion a(Vec3(0, 0, 1), 0.3f);
    for (float t : {0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_EQ(Quaternion::slerp(a, a, t), a) << t;
    const Quaternion b(Vec3(1, 0, 0), 1.2f);
    EXPECT_EQ(Quaternion(a).slerpTo(b, 0), a);
    EXPECT_EQ(Quaternion(a).slerpTo(b, 1), b);

    const Quaternion quarter(Vec3(0, 0, 1), halfPi());
    EXPECT_TRUE(sameRotation(Quaternion::slerp(Quaternion(), quarter, 0.5f),
                             Quaternion(Vec3(0, 0, 1), halfPi() / 2), 1e-6f));
    // Toward -q the short way: the same 45 degrees, not 135.
    const Quaternion negated(-quarter.x(), -quarter.y(), -quarter.z(), -quarter.w());
    const Quaternion mid = Quaternion::slerp(Quaternion(), negated, 0.5f);
    EXPECT_TRUE(sameRotation(mid, Quaternion(Vec3(0, 0, 1), halfPi() / 2), 1e-6f));
    EXPECT_GT(mid.w(), 0);
    // Rotations 0.0005 radians apart on the sphere of quaternions (0.001 as
    // rotations) give the component-wise average, whatever t.
    const Quaternion close(Vec3(0, 0, 1), 0.301f);
    const Quaternion avg = Quaternion::slerp(a, close, 0.9f);
    EXPECT_FLOAT_EQ(avg.z(), 0.5f * (a.z() + close.z()));
    EXPECT_FLOAT_EQ(avg.w(), 0.5f * (a.w() + close.w()));
}
