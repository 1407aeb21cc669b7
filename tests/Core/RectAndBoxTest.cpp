/*
 * Covers the two bounding shapes, Rect given by corner and size and AABB given by its minimum and
 * maximum corners. The cases concentrate on borders: touching edges, results without area, boxes
 * that count as empty and input that is null or too short. The two types differ on contact, since
 * Rect::intersects rejects a shared edge while AABB::intersects accepts a shared face.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Render/Core/AABB.h"
#include "Render/Core/Rect.h"
#include "tests/support/MathPrinters.h"

using namespace KYVideoEngine::Core;

TEST(Rect, EdgesOverlapAndContainment) {
    const Rect a(0, 0, 10, 10);
    const Rect b(10, 0, 5, 5);
    EXPECT_FALSE(a.intersects(b));  // touching edges do not overlap
    EXPECT_TRUE(a.intersectsOrTouches(b));
    // The overlap runs from x = 10 to x = 10, so its width is 0, while its height is the smaller
    // one, 5.
    EXPECT_EQ(a.intersected(b), Rect(10, 0, 0, 5));
    EXPECT_TRUE(a.intersected(b).isEmpty());
    // The width is the smaller right edge minus the larger left edge, 10 - 20 = -10. Callers have
    // to test isEmpty before using such a size.
    EXPECT_EQ(a.intersected(Rect(20, 20, 5, 5)), Rect(20, 20, -10, -10));  // disjoint: negative, not clamped
    EXPECT_TRUE(a.intersects(Rect(9, 9, 5, 5)));
    EXPECT_EQ(a.united(b), Rect(0, 0, 15, 10));
    EXPECT_EQ(a.united(Vec2(-5, 20)), Rect(-5, 0, 15, 20));
    EXPECT_TRUE(a.contains(Vec2(10, 10)));  // edges included
    EXPECT_FALSE(a.contains(Vec2(10.001f, 5)));
    EXPECT_TRUE(a.contains(Rect(0, 0, 10, 10)));
    EXPECT_FALSE(a.contains(Rect(1, 1, 10, 1)));
    // Each side moves out by half the factor times the size, 10 * 2 / 2 = 10, so the width becomes
    // 10 + 2 * 10 = 30.
    EXPECT_EQ(a.inflatedByFactor(2, 2), Rect(-10, -10, 30, 30));
    EXPECT_EQ(a.inflated(1), Rect(-1, -1, 12, 12));
    EXPECT_TRUE(Rect(0, 0, 0, 5).isEmpty());
    EXPECT_FLOAT_EQ(Rect(1, 2, 3, 4).area(), 12);
}

TEST(Rect, SettersMoveOneEdgeOrTheWholeRectangle) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.right(), 40);
    EXPECT_EQ(r.bottom(), 60);
    EXPECT_EQ(r.center(), Vec2(25, 40));
    EXPECT_EQ(r.bottomRight(), Vec2(40, 60));
    r.setRight(50);  // x stays
    EXPECT_EQ(r, Rect(10, 20, 40, 40));
    r.setCenter(Vec2(0, 0));  // the size stays
    EXPECT_EQ(r, Rect(-20, -20, 40, 40));
    r.setBottom(0);
    EXPECT_EQ(r, Rect(-20, -20, 40, 20));
    Rect grow(0, 0, 1, 1);
    grow.expandToInclude(Vec2(-2, 3));
    EXPECT_EQ(grow, Rect(-2, 0, 3, 3));
    // A Rect compares per component, inclusive; the same values as a Vec4 by distance.
    EXPECT_EQ(Rect(0, 0, 0, 0), Rect(8e-7f, 8e-7f, 0, 0));
    // The casts select the Vec4 comparison. Each component is off by only 8e-7, but the distance
    // is about 1.13e-6, just over the limit that each component meets alone.
    EXPECT_NE(static_cast<const Vec4&>(Rect(0, 0, 0, 0)), static_cast<const Vec4&>(Rect(8e-7f, 8e-7f, 0, 0)));
    EXPECT_NE(Rect(0, 0, 0, 0), Rect(0, 0, 0, 1.1e-6f));
}

TEST(AABB, EmptinessAndGrowth) {
    EXPECT_TRUE(AABB().isEmpty());
    // A box of zero size at the origin counts as empty, yet one at (1, 1, 1) does not.
    EXPECT_TRUE(AABB(Vec3(0, 0, 0), Vec3(0, 0, 0)).isEmpty());
    EXPECT_FALSE(AABB(Vec3(1, 1, 1), Vec3(1, 1, 1)).isEmpty());
    AABB box;
    // The first point replaces an empty box. Merging it with the origin would leave the maximum at
    // (0, 0, 0).
    box.expandToInclude(Vec3(-5, -5, -5));
    EXPECT_EQ(box, AABB(Vec3(-5, -5, -5), Vec3(-5, -5, -5)));
    const Vec3 points[] = {{-1, -2, -3}, {-4, -5, -6}};
    box.setFromPoints(points, 2);
    EXPECT_EQ(box, AABB(Vec3(-4, -5, -6), Vec3(-1, -2, -3)));
    // A null pointer empties the box even with a count of 3, and the earlier contents are not
    // kept.
    box.setFromPoints(nullptr, 3);
    EXPECT_TRUE(box.isEmpty());
    box.setFromCenterAndSize(Vec3(1, 1, 1), Vec3(2, 4, 6));
    EXPECT_EQ(box, AABB(Vec3(0, -1, -2), Vec3(2, 3, 4)));
    EXPECT_EQ(box.center(), Vec3(1, 1, 1));
    EXPECT_EQ(box.size(), Vec3(2, 4, 6));
    // Per axis this is the offset from the minimum over the size: 2 / 2 = 1, 2 / 4 = 0.5 and 0 / 6
    // = 0.
    EXPECT_EQ(box.normalizedPosition(Vec3(2, 1, -2)), Vec3(1, 0.5f, 0));
    box.inflate(1).translate(Vec3(1, 0, 0));
    EXPECT_EQ(box, AABB(Vec3(0, -2, -3), Vec3(4, 4, 5)));
}

TEST(AABB, SetFromFloatsReadsWholeTripletsOnly) {
    const struct {
        size_t count;
        AABB expected;
    } cases[] = {
        {3, AABB(Vec3(1, 2, 3), Vec3(1, 2, 3))},  {4, AABB(Vec3(1, 2, 3), Vec3(1, 2, 3))},
        {5, AABB(Vec3(1, 2, 3), Vec3(1, 2, 3))},  {6, AABB(Vec3(-4, 2, 3), Vec3(1, 5, 6))},
        {8, AABB(Vec3(-4, 2, 3), Vec3(1, 5, 6))},
    };
    // The two values of 100 belong to an unfinished third triplet. If a count of 8 used them, the
    // maximum would jump to 100.
    const float all[] = {1, 2, 3, -4, 5, 6, 100, 100};
    for (const auto& c : cases) {
        // Exactly count floats on the heap, so that a read past them is caught by the sanitizer.
        const std::vector<float> values(all, all + c.count);
        AABB box;
        box.setFromFloats(values.data(), values.size());
        EXPECT_EQ(box, c.expected) << c.count;
    }
    AABB box;
    // Two floats make no whole triplet, so the box stays empty.
    box.setFromFloats(all, 2);
    EXPECT_TRUE(box.isEmpty());
}

TEST(AABB, ContainmentIntersectionAndDistance) {
    const AABB unit(Vec3(0, 0, 0), Vec3(1, 1, 1));
    EXPECT_TRUE(unit.containsPoint(Vec3(1, 1, 1)));  // faces included
    EXPECT_FALSE(unit.containsPoint(Vec3(1, 1, 1.01f)));
    EXPECT_TRUE(unit.containsBox(AABB(Vec3(0, 0.5f, 0), Vec3(1, 1, 1))));
    EXPECT_FALSE(unit.containsBox(AABB(Vec3(0, 0.5f, 0), Vec3(1, 1.5f, 1))));
    EXPECT_TRUE(unit.intersects(AABB(Vec3(1, 0, 0), Vec3(2, 1, 1))));  // touching faces
    EXPECT_FALSE(unit.intersects(AABB(Vec3(1.1f, 0, 0), Vec3(2, 1, 1))));
    const Vec3 outside(4, 5, 0.5f);
    EXPECT_EQ(unit.clampPoint(outside), Vec3(1, 1, 0.5f));
    EXPECT_EQ(outside, Vec3(4, 5, 0.5f));
    // The point lies 3 beyond the box in x, 4 in y and 0 in z, which gives a distance of 5.
    EXPECT_FLOAT_EQ(unit.distanceTo(outside), 5);
    EXPECT_FLOAT_EQ(unit.distanceTo(Vec3(0.5f, 0.5f, 0.5f)), 0);

    AABB common = unit;
    common.intersect(AABB(Vec3(0.5f, -1, 0), Vec3(3, 0.5f, 1)));
    EXPECT_EQ(common, AABB(Vec3(0.5f, 0, 0), Vec3(1, 0.5f, 1)));
    common.intersect(AABB(Vec3(5, 5, 5), Vec3(6, 6, 6)));
    EXPECT_EQ(common, AABB());  // an empty result is reset
    AABB all = unit;
    all.unite(AABB(Vec3(-1, 2, 0), Vec3(0, 3, 0)));
    EXPECT_EQ(all, AABB(Vec3(-1, 0, 0), Vec3(1, 3, 1)));
}
