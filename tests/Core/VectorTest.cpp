/*
 * Pins the arithmetic of the small math values: float vectors, the integer vector and the memory
 * layout they share with rectangles, colours and matrices. Compile-time checks fix the layout
 * first, then the tests go through equality, lengths, angles, signs, line crossings and
 * interpolation. Most expectations compare whole vectors, so they rest on the tolerant equality
 * that the first test measures. Degenerate input such as zero vectors, NaN, division by zero and
 * integer overflow has a defined result here, and callers may depend on it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

#include "Render/Core/AABB.h"
#include "Render/Core/Affine.h"
#include "Render/Core/Color.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/Core/Vec3.h"
#include "Render/Core/Vec4.h"
#include "tests/support/MathPrinters.h"

using namespace KYVideoEngine::Core;

// Plain values with their floats side by side: arrays of them are handed to GL as float arrays.
template <typename T, size_t floats>
constexpr bool isPackedValue = std::is_trivially_copyable_v<T> && sizeof(T) == floats * sizeof(float);
// A virtual function or a padding member added to one of these types stops the build here, before
// a wrong stride can reach GL.
static_assert(isPackedValue<Vec2, 2> && isPackedValue<Vec3, 3> && isPackedValue<Vec4, 4> &&
              isPackedValue<Rect, 4>);
static_assert(isPackedValue<Color, 4> && isPackedValue<Affine, 6> && isPackedValue<Mat4, 16>);
// Vec2i holds ints and still passes, because only copyability and total size are compared.
static_assert(isPackedValue<Quaternion, 4> && isPackedValue<AABB, 6> && isPackedValue<Vec2i, 2>);

TEST(Vector, EqualityIsPerComponentExceptForVec4WhichTestsDistance) {
    // Inclusive per component for Vec2 and Vec3.
    EXPECT_EQ(Vec2(0, 0), Vec2(1e-6f, -1e-6f));
    EXPECT_NE(Vec2(0, 0), Vec2(1.1e-6f, 0));
    // Both offsets are within 1e-6, so the vectors are equal although they lie about 1.13e-6
    // apart. The same offsets make two Vec4 values differ below.
    EXPECT_EQ(Vec2(0, 0), Vec2(8e-7f, 8e-7f));
    EXPECT_EQ(Vec3(0, 0, 0), Vec3(1e-6f, -1e-6f, 1e-6f));
    EXPECT_NE(Vec3(0, 0, 0), Vec3(0, 0, 1.1e-6f));
    // Strict 4-D distance for Vec4: each component within 1e-6 is not enough.
    EXPECT_NE(Vec4(0, 0, 0, 0), Vec4(1e-6f, 0, 0, 0));
    EXPECT_NE(Vec4(0, 0, 0, 0), Vec4(8e-7f, 8e-7f, 0, 0));
    EXPECT_EQ(Vec4(0, 0, 0, 0), Vec4(9e-7f, 0, 0, 0));
    // Vec2i exact.
    EXPECT_EQ(Vec2i(3, 4), Vec2i(3, 4));
    EXPECT_NE(Vec2i(3, 4), Vec2i(3, 5));

    EXPECT_FALSE(Vec2(0, 0).isClose(Vec2(0.25f, 0)));
    // The limit applies to x and y separately: the distance here is about 0.35, yet both offsets
    // are under 0.25.
    EXPECT_TRUE(Vec2(0, 0).isClose(Vec2(0.2499f, 0.2499f)));
    EXPECT_FALSE(Vec2(0, 0).isNear(Vec2(3, 4), 5));  // strict
    EXPECT_TRUE(Vec2(0, 0).isNear(Vec2(3, 4), 5.001f));
    EXPECT_TRUE(Vec2(0, 0).fuzzyEquals(Vec2(0.5f, -0.5f), 0.5f));
    EXPECT_TRUE(Vec2(-0.0f, 0).isZero());
    EXPECT_FALSE(Vec2(std::nanf(""), 0).isZero());
    EXPECT_TRUE(Vec2(1, 2).isParallel(Vec2(-2, -4)));
    // The cross product is 1 * 4.01 - 2 * 2 = 0.01, too far from 0 to be parallel. Opposite
    // directions, as in the line before, still count as parallel.
    EXPECT_FALSE(Vec2(1, 2).isParallel(Vec2(2, 4.01f)));
}

TEST(Vector, LengthsOfZeroVectorsAndNormalisation) {
    // A zero vector has no direction, so setLength and normalize fall back to the x axis instead
    // of dividing by 0.
    EXPECT_EQ(Vec2().setLength(5), Vec2(5, 0));
    EXPECT_EQ(Vec2(3, 4).setLength(10), Vec2(6, 8));
    EXPECT_EQ(Vec3().normalize(), Vec3(1, 0, 0));
    EXPECT_EQ(Vec3(0, 3, 4).normalize(), Vec3(0, 0.6f, 0.8f));
    EXPECT_EQ(Vec4().normalize(), Vec4(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(Vec4(1, -2, 3, -4).manhattanLength(), 10);
    // Projecting onto a zero vector gives zero, not NaN.
    EXPECT_EQ(Vec2(2, 3).project(Vec2()), Vec2(0, 0));
    EXPECT_EQ(Vec2(2, 3).project(Vec2(2, 0)), Vec2(2, 0));
    EXPECT_FLOAT_EQ(Vec2(1, 1).distanceToLine(Vec2(0, 0), Vec2(2, 0)), 1);
    EXPECT_FLOAT_EQ(Vec2(5, 1).distanceToLine(Vec2(0, 0), Vec2(2, 0)), 1);  // the infinite line
    EXPECT_FLOAT_EQ(Vec2(5, 1).distanceAlongLine(Vec2(0, 0), Vec2(2, 0)), 5);
    // A line through two equal points is that point.
    EXPECT_FLOAT_EQ(Vec2(3, 4).distanceToLine(Vec2(0, 0), Vec2(0, 0)), 5);
    EXPECT_FLOAT_EQ(Vec2(3, 4).distanceAlongLine(Vec2(0, 0), Vec2(0, 0)), 0);
    // Components are compared by magnitude, and a tie goes to the later axis: (1, 1, 0) gives 1
    // and (1, 1, 1) gives 2.
    EXPECT_EQ(Vec3(1, 1, 0).dominantAxis(), 1);
    EXPECT_EQ(Vec3(1, 1, 1).dominantAxis(), 2);
    EXPECT_EQ(Vec3(-3, 1, 2).dominantAxis(), 0);
    // Vec3 answers in radians, whereas Vec2::angleTo answers in degrees.
    EXPECT_FLOAT_EQ(Vec3(1, 0, 0).angleTo(Vec3(0, 0, 2)), halfPi());
}

TEST(Vector, RotationsAndAngles) {
    Vec2 v(1, 0);
    v.rotate(90);
    EXPECT_EQ(v, Vec2(0, 1));
    // The turn is made about the given centre: (2, 1) is (1, 0) from (1, 1), becomes (0, 1) and
    // lands on (1, 2).
    EXPECT_EQ(Vec2(2, 1).rotated(90, Vec2(1, 1)), Vec2(1, 2));
    EXPECT_EQ(Vec2(2, 1).rotate(-90, Vec2(1, 1)), Vec2(1, 0));
    // An angle of exactly 0 leaves the bits alone; a full turn does not.
    const Vec2 odd(0.1f, 0.7f);
    // Comparing x and y as plain floats is exact. Vec2's own equality would let a drift of up to
    // 1e-6 pass. The copy is needed because rotate changes the vector it is called on.
    EXPECT_EQ(Vec2(odd).rotate(0).x(), odd.x());
    EXPECT_EQ(Vec2(odd).rotate(0).y(), odd.y());

    EXPECT_EQ(Vec2(1, 0).angle(), 0);
    EXPECT_EQ(Vec2(0, 0).angle(), 0);
    EXPECT_FLOAT_EQ(Vec2(-1, +0.0f).angle(), 180);
    EXPECT_FLOAT_EQ(Vec2(0, -2).angle(), -90);
    // The angle is signed, from this vector to the other, with counterclockwise positive, so
    // swapping the two flips the sign.
    EXPECT_FLOAT_EQ(Vec2(1, 0).angleTo(Vec2(0, 1)), 90);
    EXPECT_FLOAT_EQ(Vec2(0, 1).angleTo(Vec2(1, 0)), -90);
    EXPECT_EQ(Vec2(3, 4).setAngle(90), Vec2(0, 5));
    EXPECT_EQ(Vec2(1, 2).perpendicular(), Vec2(-2, 1));
    EXPECT_EQ(Vec2(1, 2).perpendicularClockwise(), Vec2(2, -1));
    EXPECT_EQ(Vec2(1, 2).rotate90(), Vec2(-2, 1));

    // Zero belongs to the positive side, so the origin is in quadrant 1 and (0, -1) in 4. A NaN x
    // does not pass as positive and is placed with the negative ones, in quadrant 2.
    const struct {
        Vec2 v;
        int quadrant;
    } quadrants[] = {{{1, 1}, 1},   {{0, 0}, 1},  {{-1, 0}, 2},
                     {{-1, -1}, 3}, {{0, -1}, 4}, {{std::nanf(""), 1}, 2}};
    for (const auto& q : quadrants) EXPECT_EQ(q.v.quadrant(), q.quadrant) << ::testing::PrintToString(q.v);
}

// One component that agrees in sign is enough to make the answer false, as y does in (1, 1)
// against (-1, 1). A zero does not stand in the way: (1, 0) and (-1, 2) are opposite. Two zero
// vectors are not.
TEST(Vector, SignHelpers) {
    const struct {
        Vec2 a, b;
        bool opposite;
    } cases[] = {
        {{1, 1}, {-1, 1}, false}, {{1, 0}, {-1, 0}, true}, {{1, 1}, {-1, -1}, true},
        {{0, 1}, {0, -1}, true},  {{1, 1}, {0, -1}, true}, {{1, 2}, {3, 4}, false},
        {{0, 0}, {0, 0}, false},  {{1, 0}, {1, 2}, false}, {{1, 0}, {-1, 2}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.hasOppositeSigns(c.b), c.opposite)
            << ::testing::PrintToString(c.a) << " " << ::testing::PrintToString(c.b);
    }
    EXPECT_EQ(Vec2(1, -2).matchSigns(Vec2(-3, -4)), Vec2(-1, -2));
    EXPECT_EQ(Vec2(0, 2).matchSigns(Vec2(0, 5)), Vec2(0, 2));  // zero counts as not positive

    Vec2 n(1, 0);
    EXPECT_TRUE(n.pointsAlong(Vec2(2, 0), Vec2(0, 0)));
    // The result tells whether the vector was turned. Here it was not, so n is still (1, 0) for
    // the next call, which does turn it.
    EXPECT_FALSE(n.orient(Vec2(2, 0), Vec2(0, 0), false));
    EXPECT_EQ(n, Vec2(1, 0));
    EXPECT_TRUE(n.orientAway(Vec2(2, 0), Vec2(0, 0)));
    EXPECT_EQ(n, Vec2(-1, 0));
    EXPECT_TRUE(Vec2::straddles(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(0, -1)));
    EXPECT_FALSE(Vec2::straddles(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(5, 2)));
}

// The crossing of the infinite lines is reported even when it lies outside a segment, and the code
// says which segment misses it. Parallel lines give (0, 0).
TEST(Vector, IntersectLinesReportsWhereThePointLies) {
    const struct {
        Vec2 a, b, c, d;
        int code;
        Vec2 point;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, Vec2::kOnBothSegments, {1, 1}},
        {{0, 0}, {1, 1}, {2, 0}, {3, 1}, Vec2::kParallel, {0, 0}},
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, Vec2::kOutsideFirst, {2, 0}},
        {{0, 0}, {2, 0}, {1, 1}, {1, 3}, Vec2::kOutsideSecond, {1, 0}},
        {{0, 0}, {1, 0}, {3, 1}, {3, 2}, Vec2::kOutsideBoth, {3, 0}},
        {{0, 0}, {2, 2}, {1, 1}, {3, 3}, Vec2::kCoincident, {1, 1}},
        {{0, 0}, {2, 0}, {2, -1}, {2, 1}, Vec2::kOnBothSegments, {2, 0}},  // an end point is inside
    };
    for (const auto& c : cases) {
        // Starting at (9, 9) shows up a case that would leave the output unwritten.
        Vec2 out(9, 9);
        EXPECT_EQ(Vec2::intersectLines(c.a, c.b, c.c, c.d, out), c.code) << ::testing::PrintToString(c.c);
        EXPECT_EQ(out, c.point) << ::testing::PrintToString(c.c);
    }
    double ua = 0, ub = 0;
    Vec2 out;
    // The lines cross at (1, 0), a quarter of the way along both: 1 / 4 on the first and (0 - -1)
    // / 4 on the second.
    Vec2::intersectLines(Vec2(0, 0), Vec2(4, 0), Vec2(1, -1), Vec2(1, 3), out, &ua, &ub);
    EXPECT_DOUBLE_EQ(ua, 0.25);
    EXPECT_DOUBLE_EQ(ub, 0.25);
}

TEST(Vector, ComponentArithmetic) {
    // The remainder takes the sign of the left operand, as fmod does: -5.5 leaves -1.5, not 0.5.
    EXPECT_EQ(Vec2(5.5f, -5.5f) % Vec2(2, 2), Vec2(1.5f, -1.5f));
    EXPECT_EQ(Vec2(1, 2) * Vec2(3, 4), Vec2(3, 8));
    EXPECT_EQ(Vec2(1, 2).componentProduct(Vec2(3, 4)), Vec2(3, 8));
    Vec2 m(1, 5);
    EXPECT_EQ(m.takeMin(Vec2(2, 3)), Vec2(1, 3));
    EXPECT_EQ(Vec2(-1, 7).clamp(Vec2(0, 0), Vec2(5, 5)), Vec2(0, 5));
    EXPECT_EQ(Vec2(1, 2).add(1).multiply(Vec2(2, 3)), Vec2(4, 9));
    EXPECT_EQ(Vec3(2, 4, 8).inverse(), Vec3(0.5f, 0.25f, 0.125f));
    // floor goes down, so -1.5 becomes -2. The integer vector truncates toward zero instead.
    EXPECT_EQ(Vec3(1.5f, -1.5f, 2).floor(), Vec3(1, -2, 2));
    EXPECT_EQ(Vec3(1, 0, 0).cross(Vec3(0, 1, 0)), Vec3(0, 0, 1));
    EXPECT_EQ(Vec3(1, 2, 3).negate(), Vec3(-1, -2, -3));
    EXPECT_EQ((Vec4(1, 2, 3, 4) += Vec4(1, 1, 1, 1)) / 2, Vec4(1, 1.5f, 2, 2.5f));
    // Centred y-up and top-left y-down coordinates convert back and forth.
    const Vec2 size(200, 100);
    // Half the size is the shift and y is flipped: x is -100 + 100 = 0 and y is 50 - 50 = 0.
    EXPECT_EQ(Vec2(-100, 50).toTopLeft(size), Vec2(0, 0));
    EXPECT_EQ(Vec2(30, 20).toTopLeft(size).toCentered(size), Vec2(30, 20));
}

TEST(Vector, IntegerVectorTruncatesWrapsAndNeverTraps) {
    EXPECT_EQ(Vec2i(7, -7) * 0.5f, Vec2i(3, -3));
    EXPECT_EQ(Vec2i(7, -7).multiply(0.5f), Vec2i(3, -3));
    EXPECT_EQ(Vec2i(7, 9) / Vec2i(2, -2), Vec2i(3, -4));
    EXPECT_EQ(Vec2i(7, -9) % Vec2i(2, 4), Vec2i(1, -1));
    // Division or remainder by zero gives 0 for that component only.
    EXPECT_EQ(Vec2i(7, 8) / Vec2i(0, 2), Vec2i(0, 4));
    EXPECT_EQ(Vec2i(7, 8) / 0, Vec2i(0, 0));
    EXPECT_EQ(Vec2i(7, 8).mod(Vec2i(3, 0)), Vec2i(1, 0));
    Vec2i d(7, 8);
    d /= 0;
    EXPECT_EQ(d, Vec2i(0, 0));
    // The one overflowing quotient wraps instead of trapping.
    EXPECT_EQ(Vec2i(INT_MIN, 5) / Vec2i(-1, -1), Vec2i(INT_MIN, -5));
    EXPECT_EQ(Vec2i(INT_MIN, 5) % Vec2i(-1, -1), Vec2i(0, 0));
    EXPECT_EQ(Vec2i(INT_MAX, 0) + 1, Vec2i(INT_MIN, 1));
    EXPECT_EQ(Vec2i(65536, 0).lengthSquared(), 0);  // 2^32 wraps
    EXPECT_EQ(Vec2i(3, 4).lengthSquared(), 25);
    EXPECT_FLOAT_EQ(Vec2i(3, 4).distance(Vec2i(0, 0)), 5);
    // Scaling by a float saturates at the int range and turns NaN into 0, while integer sums and
    // products wrap.
    EXPECT_EQ(Vec2i(1, 1) * 1e20f, Vec2i(INT_MAX, INT_MAX));
    EXPECT_EQ(Vec2i(1, 1) * std::numeric_limits<float>::quiet_NaN(), Vec2i(0, 0));
    EXPECT_EQ(Vec2i(-3, 4).toVec2(), Vec2(-3, 4));
    Vec2i s(2, 3);
    s *= 4;
    EXPECT_EQ(s, Vec2i(8, 12));
}

TEST(Vector, SlerpOfFourVectors) {
    const Vec4 a(2, 0, 0, 0);
    const Vec4 b(0, 3, 0, 0);
    const Vec4 first = Vec4::slerp(a, b, 0);
    EXPECT_EQ(first.x(), 2);  // returned as given, not normalised
    EXPECT_EQ(Vec4::slerp(a, b, 1).y(), 3);
    const float h = std::sqrt(0.5f);
    EXPECT_EQ(Vec4::slerp(Vec4(1, 0, 0, 0), Vec4(0, 1, 0, 0), 0.5f), Vec4(h, h, 0, 0));
    // The shorter arc: toward -b when b points away.
    const float r15 = degToRad(15);
    EXPECT_TRUE(Vec4::slerp(Vec4(1, 0, 0, 0), Vec4(-h, -h, 0, 0), 1.0f / 3)
                    .isNear(Vec4(std::cos(r15), std::sin(r15), 0, 0), 1e-5f));
    // Nearly parallel vectors blend linearly and come back normalised.
    const Vec4 near = Vec4::slerp(Vec4(1, 0, 0, 0), Vec4(1, 0.01f, 0, 0), 0.5f);
    EXPECT_NEAR(near.length(), 1, 1e-6);
    EXPECT_NEAR(near.y(), 0.005f, 1e-4);
}
