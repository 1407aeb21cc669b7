/*
 * Checks the 2D affine matrix by mapping points and comparing with results worked out by hand or
 * by a second route. Fixed matrices pin down the storage layout, the order of composition and the
 * limit for inversion. Seeded random ones compare inversion and layer placement with the identity
 * and the 4x4 matrix, within tolerances.
 */
#include <gtest/gtest.h>

#include <random>

#include "Render/Core/Affine.h"
#include "Render/Core/Mat4.h"
#include "tests/support/MathPrinters.h"

using namespace KYVideoEngine::Core;

TEST(Affine, ConstructorOrderDiffersFromStorageOrder) {
    // The arguments go in column by column, giving x' = 1x + 3y + 5 and y' = 2x + 4y + 6, while
    // data() holds them row by row. The point (1, 1) therefore maps to (9, 12).
    const Affine m(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(m.map(Vec2(0, 0)), Vec2(5, 6));
    EXPECT_EQ(m.map(Vec2(1, 0)), Vec2(6, 8));
    EXPECT_EQ(m.map(Vec2(0, 1)), Vec2(8, 10));
    const float stored[] = {1, 3, 5, 2, 4, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.data()[i], stored[i]) << i;
    float x = 1, y = 1;
    m.mapInPlace(x, y);
    EXPECT_EQ(Vec2(x, y), Vec2(9, 12));
    Vec2 p(1, 1);
    m.applyTo(p);
    EXPECT_EQ(p, Vec2(9, 12));
    EXPECT_EQ(Affine(false), Affine(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(Affine(), Affine(1, 0, 0, 1, 0, 0));
}

TEST(Affine, InvertRefusesANearZeroDeterminant) {
    const Affine flat(5e-7f, 0, 0, 1, 3, 4);  // determinant 5e-7
    Affine out(1, 2, 3, 4, 5, 6);
    EXPECT_FALSE(flat.invert(out));
    EXPECT_EQ(out, Affine(1, 2, 3, 4, 5, 6));  // untouched
    // With no inverse to give, inverted() returns the identity, so only invert() tells the caller
    // of the failure.
    EXPECT_EQ(flat.inverted(), Affine());
    EXPECT_TRUE(Affine(2e-6f, 0, 0, 1, 0, 0).invert(out));  // just above the limit

    std::mt19937 rng(9);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 100; ++i) {
        // The diagonal lies between 1 and 3 and the other two terms within 1 of zero, so the
        // determinant cannot be negative.
        const Affine m(2 + unit(rng), unit(rng), unit(rng), 2 + unit(rng), 10 * unit(rng), 10 * unit(rng));
        const Vec2 p(unit(rng) * 100, unit(rng) * 100);
        ASSERT_TRUE(m.invert(out));
        EXPECT_TRUE(out.map(m.map(p)).fuzzyEquals(p, 1e-4f));
        EXPECT_TRUE(Affine(m).concat(out).inverted().map(p).fuzzyEquals(p, 1e-4f));
    }
}

TEST(Affine, ConcatOrderAndPreOperations) {
    const Affine a(2, 0, 0, 3, 1, 1);  // scale (2, 3), then move by (1, 1)
    const Affine b = Affine().setRotation(90);
    const Vec2 p(1, 2);
    // The order matters: a takes (1, 2) to (3, 7) and b turns that into (-7, 3), whereas b first
    // gives (-2, 1) and then a gives (-3, 4). Each check changes a fresh copy of a.
    EXPECT_EQ(Affine(a).concat(b).map(p), b.map(a.map(p)));     // a first, then b
    EXPECT_EQ(Affine(a).preConcat(b).map(p), a.map(b.map(p)));  // b first
    EXPECT_EQ(Affine(a).preTranslate(1, 1).map(p), a.map(Vec2(2, 3)));
    EXPECT_EQ(Affine(a).preScale(2, 2).map(p), a.map(Vec2(2, 4)));
    // rotate belongs with the pre operations although its name lacks the prefix: the point is
    // turned first and then mapped by a.
    EXPECT_EQ(Affine(a).rotate(90).map(p), a.map(Vec2(-2, 1)));
    EXPECT_EQ(Affine().setSkewX(45).map(Vec2(0, 1)), Vec2(1, 1));
    EXPECT_EQ(Affine().setSkewY(45).map(Vec2(1, 0)), Vec2(1, 1));
    EXPECT_EQ(Affine(a).preSkewX(45).map(p), a.map(Vec2(3, 2)));
    EXPECT_EQ(Affine(a).preSkewY(45).map(p), a.map(Vec2(1, 3)));
    EXPECT_EQ(Affine().makeTranslation(3, 4).map(p), Vec2(4, 6));
    EXPECT_EQ(Affine().makeScale(3, 4).map(p), Vec2(3, 8));
}

TEST(Affine, LayerPlacementMatchesTheMatrixForm) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 100; ++i) {
        const Vec2 anchor(unit(rng) * 50, unit(rng) * 50);
        const Vec2 position(unit(rng) * 100, unit(rng) * 100);
        const Vec2 scale(unit(rng) * 3, unit(rng) * 3);
        const float degrees = unit(rng) * 360;
        Affine m;
        m.setTransform(anchor, position, scale, degrees);
        // position + R * S * (p - anchor)
        const Vec2 p(unit(rng) * 50, unit(rng) * 50);
        // The anchor is subtracted first, so the scale and rotation act about it, and it ends up
        // at position.
        const Vec2 expected = (((p - anchor) * scale).rotate(degrees)) + position;
        EXPECT_TRUE(m.map(p).fuzzyEquals(expected, 1e-3f));
        // The same placement as a 4x4 layer matrix about z.
        Mat4 layer;
        // The quaternion takes radians, while setTransform takes degrees.
        layer.composeWithAnchor(Vec3(anchor, 0), Vec3(position, 0),
                                Quaternion(Vec3(0, 0, 1), degToRad(degrees)), Vec3(scale, 1));
        const Affine fromLayer = layer.toAffine();
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(fromLayer.data()[k], m.data()[k], 2e-4) << k;
    }
}

TEST(Affine, AverageScaleRoundsToFourDecimals) {
    EXPECT_EQ(Affine().averageScale(), 1.0f);
    EXPECT_EQ(Affine().makeScale(1.23456f, 1.23456f).averageScale(), 1.2346f);
    EXPECT_EQ(Affine().makeScale(2, 4).averageScale(), 3.0f);
    // Only the size of each axis counts: the mirrored -2 adds as 2, and the rotation has no
    // effect. Summing signed scales would give 0.
    EXPECT_EQ(Affine().setTransform(Vec2(), Vec2(), Vec2(-2, 2), 30).averageScale(), 2.0f);
}
