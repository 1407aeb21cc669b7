/*
 * Checks that barycentric weights and the interpolation that uses them undo each other for 2D, 3D,
 * 4D and color points, and that the inside test accepts edges and corners. The weights come as a
 * Vec3 in the order of the corners a, b, c.
 */
#include <gtest/gtest.h>

#include "Render/Core/Barycentric.h"
#include "tests/support/MathPrinters.h"

using namespace KYVideoEngine::Core;

namespace {

// The point must lie in the triangle's plane, or no weights could rebuild it. In the Vec3 case z
// is 0.25 * 1 + 0.25 * 2 + 0.5 * 3 = 2.25.
template <typename T>
void expectWeightsRebuildThePoint(const T& a, const T& b, const T& c, const T& p) {
    const Vec3 w = barycentric(a, b, c, p);
    EXPECT_FLOAT_EQ(w.x() + w.y() + w.z(), 1);
    EXPECT_EQ(barycentricInterpolate(w, a, b, c), p) << ::testing::PrintToString(w);
    EXPECT_EQ(barycentric(a, b, c, a), Vec3(1, 0, 0));
    EXPECT_EQ(barycentric(a, b, c, b), Vec3(0, 1, 0));
    EXPECT_EQ(barycentric(a, b, c, c), Vec3(0, 0, 1));
}

}  // namespace

TEST(Barycentric, WeightsRebuildPointsOfEveryType) {
    expectWeightsRebuildThePoint(Vec2(0, 0), Vec2(4, 0), Vec2(0, 4), Vec2(1, 2));
    expectWeightsRebuildThePoint(Vec3(0, 0, 1), Vec3(4, 0, 2), Vec3(0, 4, 3), Vec3(1, 2, 2.25f));
    expectWeightsRebuildThePoint(Vec4(0, 0, 0, 1), Vec4(4, 0, 0, 1), Vec4(0, 4, 0, 1), Vec4(1, 2, 0, 1));
    expectWeightsRebuildThePoint(Color(0, 0, 0, 1), Color(1, 0, 0, 1), Color(0, 1, 0, 1),
                                 Color(0.25f, 0.5f, 0, 1));
    EXPECT_EQ(barycentric(Vec2(0, 0), Vec2(4, 0), Vec2(0, 4), Vec2(1, 2)), Vec3(0.25f, 0.25f, 0.5f));
}

TEST(Barycentric, InsideTestIncludesTheEdges) {
    const Vec2 a(0, 0), b(4, 0), c(0, 4);
    EXPECT_TRUE(isInsideTriangle(barycentric(a, b, c, Vec2(1, 1))));
    EXPECT_TRUE(isInsideTriangle(barycentric(a, b, c, Vec2(2, 0))));  // on an edge
    EXPECT_TRUE(isInsideTriangle(barycentric(a, b, c, c)));
    EXPECT_FALSE(isInsideTriangle(barycentric(a, b, c, Vec2(3, 3))));
    EXPECT_FALSE(isInsideTriangle(barycentric(a, b, c, Vec2(-1, 1))));
    // These weights add up to 1, so the negative one alone must decide.
    EXPECT_FALSE(isInsideTriangle(Vec3(0.5f, 0.6f, -0.1f)));
}
