/*
 * Builds bands along closed outlines with PolylineMesh and checks their geometry. A mesh is given
 * a width, the points and one attribute per point, and computes its output only in build(): an
 * inner and an outer point for each input point, and an interleaved strip joining them. The tests
 * cover the exact layout for a rectangle, input that must produce nothing, and outlines whose
 * corners would make a simple offset blow up. Points and attributes are handed over by address, so
 * the vectors are declared before the mesh and outlive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Render/GL/PolylineMesh.h"

using namespace KYVideoEngine::Core;

namespace {

// The first component is the point's index, so attributes can be told apart by point.
std::vector<Vec3> attributesFor(size_t n) {
    std::vector<Vec3> attributes;
    for (size_t i = 0; i < n; ++i) attributes.emplace_back(static_cast<float>(i), 0.5f, 0.0f);
    return attributes;
}

}  // namespace

TEST(PolylineMesh, RectangleBandLayout) {
    const std::vector<Vec2> corners = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    const std::vector<Vec3> attributes = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    PolylineMesh mesh;
    mesh.setWidth(1.0f);
    // A width of 1 is widened to 1.01, so each side lies 0.505 from the outline. The corner (0, 0)
    // moves to (0.505, 0.505) inside and (-0.505, -0.505) outside.
    EXPECT_FLOAT_EQ(1.01f, mesh.width());
    mesh.setPoints(&corners);
    mesh.setSecondary(&attributes);
    mesh.build();

    const std::vector<Vec2> inner = {
        {0.505f, 0.505f}, {99.495f, 0.505f}, {99.495f, 49.495f}, {0.505f, 49.495f}};
    const std::vector<Vec2> outer = {
        {-0.505f, -0.505f}, {100.505f, -0.505f}, {100.505f, 50.505f}, {-0.505f, 50.505f}};
    ASSERT_EQ(4u, mesh.vertices().size());
    ASSERT_EQ(4u, mesh.outerPoints().size());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(inner[i].x(), mesh.vertices()[i].x(), 1e-4) << i;
        EXPECT_NEAR(inner[i].y(), mesh.vertices()[i].y(), 1e-4) << i;
        EXPECT_NEAR(outer[i].x(), mesh.outerPoints()[i].x(), 1e-4) << i;
        EXPECT_NEAR(outer[i].y(), mesh.outerPoints()[i].y(), 1e-4) << i;
    }

    // Outer then inner vertex per point, then point 0 again: x, y, attribute, coverage.
    const std::vector<float>& strip = mesh.stripVertices();
    // Four points plus the repeated first make five pairs, or ten vertices of six floats each: 60.
    ASSERT_EQ(60u, strip.size());
    auto vertex = [&](size_t v) {
        return std::vector<float>(strip.begin() + 6 * v, strip.begin() + 6 * v + 6);
    };
    auto attributeOf = [&](size_t v) {
        return std::vector<float>(strip.begin() + 6 * v + 2, strip.begin() + 6 * v + 6);
    };
    // The last pair equals the first exactly, which closes the band without a seam.
    EXPECT_EQ(vertex(0), vertex(8));
    EXPECT_EQ(vertex(1), vertex(9));
    EXPECT_NEAR(-0.505f, vertex(0)[0], 1e-4);
    EXPECT_EQ((std::vector<float>{0, 1, 0, 0}), attributeOf(0));
    EXPECT_NEAR(0.505f, vertex(1)[0], 1e-4);
    EXPECT_EQ((std::vector<float>{0, 1, 0, 1}), attributeOf(1));
    // Point k has its outer vertex at 2k and its inner one at 2k + 1. Vertex 5 is thus the inner
    // side of point 2: its attribute (1, 0, 0), then coverage 1.
    EXPECT_EQ((std::vector<float>{1, 0, 0, 1}), attributeOf(5));

    // New attributes clear the attribute outputs at once; points wait for the next build.
    const std::vector<Vec3> other = attributesFor(4);
    mesh.setSecondary(&other);
    EXPECT_TRUE(mesh.innerAttributes().empty());
    EXPECT_TRUE(mesh.outerAttributes().empty());
    EXPECT_EQ(4u, mesh.vertices().size());
    EXPECT_EQ(60u, mesh.stripVertices().size());
    mesh.clear();
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_TRUE(mesh.stripVertices().empty());
}

TEST(PolylineMesh, UnusableInputBuildsNothing) {
    const std::vector<Vec2> three = {{0, 0}, {10, 0}, {0, 10}};
    const std::vector<Vec2> two = {{0, 0}, {10, 0}};
    const std::vector<Vec3> threeAttributes = attributesFor(3);
    const std::vector<Vec3> twoAttributes = attributesFor(2);
    const std::vector<Vec3> none;
    // Each case spoils one thing: a width of zero or nearly zero, fewer than three points, a
    // missing array, or attributes that do not match the points in number. The two-point case has
    // two attributes, so only the point count can reject it.
    const struct {
        float width;
        const std::vector<Vec2>* points;
        const std::vector<Vec3>* attributes;
    } cases[] = {
        {0.0f, &three, &threeAttributes},  {1e-6f, &three, &threeAttributes}, {1.0f, &two, &twoAttributes},
        {1.0f, nullptr, &threeAttributes}, {1.0f, &three, nullptr},           {1.0f, &three, &none},
        {1.0f, &three, &twoAttributes},
    };
    for (const auto& c : cases) {
        PolylineMesh mesh;
        mesh.setWidth(c.width);
        mesh.setPoints(c.points);
        mesh.setSecondary(c.attributes);
        mesh.build();
        EXPECT_TRUE(mesh.vertices().empty());
        EXPECT_TRUE(mesh.outerPoints().empty());
        EXPECT_TRUE(mesh.innerAttributes().empty());
        EXPECT_TRUE(mesh.stripVertices().empty());
    }
}

TEST(PolylineMesh, DegenerateOutlinesGiveFiniteBoundedBandsOrNone) {
    const std::vector<std::vector<Vec2>> outlines = {
        {{0, 0}, {0, 0}, {100, 0}, {100, 50}, {100, 50}, {0, 50}},  // repeated corners
        {{0, 0}, {10, 0}, {20, 0}},                                 // a line: 180-degree turns at its ends
        {{0, 0}, {10, 0}, {10, 10}, {10.001f, 0}},                  // a near reversal
        {{5, 5}, {5, 5}, {5, 5}},                                   // one point
    };
    for (size_t k = 0; k < outlines.size(); ++k) {
        const std::vector<Vec2>& points = outlines[k];
        const std::vector<Vec3> attributes = attributesFor(points.size());
        PolylineMesh mesh;
        mesh.setWidth(2.0f);
        mesh.setPoints(&points);
        mesh.setSecondary(&attributes);
        mesh.build();
        // The check goes by position, so the single-point outline must stay last in the list.
        if (k == outlines.size() - 1) {
            EXPECT_TRUE(mesh.stripVertices().empty()) << "no outline, no band";
            continue;
        }
        // Twelve floats per point and twelve for the closing pair: three points give 48. Repeated
        // corners keep their own pairs, so the first outline, with six points, gives 84.
        ASSERT_EQ(12 * points.size() + 12, mesh.stripVertices().size()) << k;
        for (float v : mesh.stripVertices()) EXPECT_TRUE(std::isfinite(v)) << k;
        const float half = mesh.width() * 0.5f;
        for (size_t i = 0; i < points.size(); ++i) {
            // A mitred corner lies at half the width divided by the cosine of half the turn, which
            // grows without limit as the turn nears 180 degrees. The band must cap this at four
            // half-widths and never come closer than one. A right angle, at about 1.41
            // half-widths, is well within the range.
            EXPECT_LE(points[i].distance(mesh.vertices()[i]), 4.0f * half + 1e-4f) << k << ":" << i;
            EXPECT_GE(points[i].distance(mesh.vertices()[i]), half - 1e-4f) << k << ":" << i;
        }
    }
}
