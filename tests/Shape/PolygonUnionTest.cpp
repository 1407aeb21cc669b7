// Union of two overlapping squares traced as one ring: the windings of the
// overlap decide whether it is filled (same direction) or a hole (opposite).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Render/Shape/Polygon.h"

using namespace KYVideoEngine::Core;

namespace {

struct Owned {
    std::vector<Polygon*> list;
    ~Owned() {
        for (Polygon* p : list) delete p;
    }
};

// Signed areas summed: a hole comes back turning the other way, so the sum
// is the covered area whether the clipper gives holes or split rings.
float netArea(const std::vector<Polygon*>& rings) {
    double sum = 0;
    for (const Polygon* ring : rings) {
        const std::vector<Vec2>& q = ring->points();
        double twice = 0;
        for (size_t i = 0; i < q.size(); ++i) {
            const Vec2& a = q[i];
            const Vec2& b = q[(i + 1) % q.size()];
            twice += static_cast<double>(a.x()) * b.y() - static_cast<double>(b.x()) * a.y();
        }
        sum += twice / 2;
    }
    return static_cast<float>(std::abs(sum));
}

// Inside the result when an odd number of its rings holds the point.
bool covers(const std::vector<Polygon*>& rings, const Vec2& point) {
    int holding = 0;
    for (const Polygon* ring : rings) holding += ring->contains(point) ? 1 : 0;
    return holding % 2 == 1;
}

}  // namespace

TEST(PolygonUnion, OverlappingSquaresInOneRing) {
    // Square A (0,0)-(10,10) then square B (5,-5)-(15,5), both joined at
    // (5, 0), which lies on both outlines, so the joint adds no area.
    const std::vector<Vec2> a = {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}};
    const std::vector<Vec2> sameWay = {{5, -5}, {15, -5}, {15, 5}, {5, 5}};
    const std::vector<Vec2> otherWay = {{5, 5}, {15, 5}, {15, -5}, {5, -5}};

    const struct {
        const char* name;
        const std::vector<Vec2>& b;
        float area;
    } cases[] = {
        {"same direction: the union", sameWay, 175.0f},               // 100 + 100 - 25
        {"opposite direction: the overlap drops", otherWay, 150.0f},  // 175 - 25
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec2> ring = a;
        ring.insert(ring.end(), c.b.begin(), c.b.end());
        Polygon both(ring);
        Owned out;
        both.unite(out.list);
        ASSERT_FALSE(out.list.empty());
        EXPECT_NEAR(netArea(out.list), c.area, 0.01f);
        // Inside the overlap only when the windings add up.
        EXPECT_EQ(covers(out.list, {7.5f, 2.5f}), c.area > 160.0f);
        EXPECT_TRUE(covers(out.list, {2.5f, 7.5f}));
        EXPECT_TRUE(covers(out.list, {12.5f, -2.5f}));
        EXPECT_FALSE(covers(out.list, {12.5f, 7.5f}));
    }

    // The union of the same-way ring is one simple outline of eight corners.
    std::vector<Vec2> ring = a;
    ring.insert(ring.end(), sameWay.begin(), sameWay.end());
    Owned out;
    Polygon(ring).unite(out.list);
    ASSERT_EQ(out.list.size(), 1u);
    EXPECT_EQ(out.list[0]->pointCount(), 8);

    // Offsetting the union grows every side: a 1-unit band around a
    // perimeter of 60 with mitred corners (6 convex, 2 concave).
    Owned grown;
    out.list[0]->offset(grown.list, 1.0f);
    ASSERT_EQ(grown.list.size(), 1u);
    EXPECT_NEAR(grown.list[0]->area(), 175.0f + 60.0f + 6.0f - 2.0f, 0.05f);  // 239
}
