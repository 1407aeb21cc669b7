/*
 * Checks polygons and their integer clipping: area and containment, union and offset, refused
 * input, and conversion to and from shapes. Points are kept both as floats and as an integer path
 * in hundredths, so clipped results land on two decimals. unite() and offset() append new polygons
 * to a list that the caller must free. Input that the clipper cannot take leaves that list empty
 * and logs a message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Render/Shape/Path.h"
#include "Render/Shape/Polygon.h"
#include "Render/Shape/Shape.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// Frees the result polygons when the scope ends, also when a failed ASSERT returns early.
struct Owned {
    std::vector<Polygon*> list;
    ~Owned() {
        for (Polygon* p : list) delete p;
    }
};

// Needs at least one point: the box starts with no size at the first point and grows from there.
Rect boxOf(const Polygon& p) {
    Rect box(p.points()[0], Vec2());
    for (const Vec2& q : p.points()) box.expandToInclude(q);
    return box;
}

// A multiple of 0.01 is rarely exact as a float, so a deviation of 1e-3 after scaling by 100 is
// accepted.
bool twoDecimals(float v) {
    const double scaled = static_cast<double>(v) * 100.0;
    return std::abs(scaled - std::round(scaled)) < 1e-3;
}

}  // namespace

TEST(Polygon, AreaContainsAndIntegerPath) {
    Polygon square({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Polygon reversed({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    EXPECT_FLOAT_EQ(square.area(), 1.0f);
    // The area has no sign: both directions give 1.
    EXPECT_FLOAT_EQ(reversed.area(), 1.0f);
    EXPECT_EQ(Polygon().area(), 0.0f);
    EXPECT_TRUE(square.contains({0.5f, 0.5f}));
    EXPECT_FALSE(square.contains({1.5f, 0.5f}));
    EXPECT_FALSE(square.contains({0, 0.5f}));  // on the left edge
    EXPECT_TRUE(square.contains({1, 0.5f}));   // on the right edge
    EXPECT_FALSE(Polygon().contains({0, 0}));

    Polygon p;
    p.addPoint(0.123f, 4.567f);
    ASSERT_EQ(p.clipperPath()->size(), 1u);
    // Scaling by 100 truncates instead of rounding: 12.3 becomes 12 and 456.7 becomes 456.
    EXPECT_EQ((*p.clipperPath())[0].X, 12);
    EXPECT_EQ((*p.clipperPath())[0].Y, 456);
    p.clear();
    EXPECT_EQ(p.pointCount(), 0);
    EXPECT_TRUE(p.clipperPath()->empty());
}

TEST(Polygon, UnionAndOffset) {
    Polygon square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Owned grown;
    square.offset(grown.list, 1.0f);
    ASSERT_EQ(grown.list.size(), 1u);
    EXPECT_EQ(boxOf(*grown.list[0]), Rect(-1, -1, 12, 12));
    EXPECT_NEAR(grown.list[0]->area(), 144.0f, 0.01f);  // mitred corners stay square
    Owned gone;
    // Moving each side in by 6 leaves nothing of a square only 5 from centre to side.
    square.offset(gone.list, -6.0f);
    EXPECT_TRUE(gone.list.empty());

    // A figure eight crossing itself at (5, 5) comes back as two simple rings.
    Polygon eight({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    Owned rings;
    eight.unite(rings.list);
    ASSERT_EQ(rings.list.size(), 2u);
    for (const Polygon* ring : rings.list) {
        // Each ring is a triangle with base 10 and height 5, so 25.
        EXPECT_NEAR(ring->area(), 25.0f, 0.01f);
        for (const Vec2& q : ring->points()) EXPECT_TRUE(twoDecimals(q.x()) && twoDecimals(q.y()));
    }

    // Two overlapping squares as one ring through both: their union.
    Polygon odd({{0.333f, 0}, {10, 0}, {10, 10.777f}, {0.333f, 10.777f}});
    Owned one;
    odd.unite(one.list);
    ASSERT_EQ(one.list.size(), 1u);
    for (const Vec2& q : one.list[0]->points()) EXPECT_TRUE(twoDecimals(q.x()) && twoDecimals(q.y()));
}

TEST(Polygon, OutOfRangePointsGiveNoResult) {
    kytest::LogCapture log;
    // Converting such a float to an integer it cannot fit is undefined in C++, so these points
    // have to be refused before the conversion. NaN also fails every ordered comparison, which a
    // range check must allow for.
    for (float far : {1e30f, -1e30f, std::nanf(""), INFINITY}) {
        Polygon polygon({{0, 0}, {far, 0}, {10, 10}});
        Owned out;
        EXPECT_NO_THROW(polygon.unite(out.list));
        EXPECT_NO_THROW(polygon.offset(out.list, 2.0f));
        EXPECT_TRUE(out.list.empty()) << far;
    }
    Polygon square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Owned out;
    // The distance is checked too, even when the ring itself is fine.
    square.offset(out.list, 1e30f);
    EXPECT_TRUE(out.list.empty());
    EXPECT_TRUE(log.contains("outside the range of the polygon clipper"));
}

TEST(Polygon, RingsPastThePointLimitAreNotClipped) {
    kytest::LogCapture log;
    // A circle of exactly the limit is clipped; one point more is refused.
    for (const size_t count : {Polygon::kMaxClipperPoints, Polygon::kMaxClipperPoints + 1}) {
        std::vector<Vec2> ring;
        for (size_t i = 0; i < count; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            ring.emplace_back(100.0f * std::cos(a), 100.0f * std::sin(a));
        }
        const Polygon circle(ring);
        Owned united;
        circle.unite(united.list);
        Owned grown;
        circle.offset(grown.list, 2.0f);
        EXPECT_EQ(united.list.size(), count <= Polygon::kMaxClipperPoints ? 1u : 0u) << count;
        EXPECT_EQ(grown.list.size(), count <= Polygon::kMaxClipperPoints ? 1u : 0u) << count;
    }
    // Only the larger ring is refused, once by unite() and once by offset().
    EXPECT_EQ(log.count("more than the polygon clipper takes"), 2u);
}

TEST(Polygon, FromAndToShapes) {
    std::unique_ptr<Shape> shape(Shape::createRect(0, 0, 10, 10));
    shape->rect(20, 0, 5, 5);
    Polygon polygon;
    polygon.fromShape(shape.get(), 0.25f);
    // 4 corners from each rectangle, with no repeated closing point.
    EXPECT_EQ(polygon.pointCount(), 8);  // both rings in one
    EXPECT_EQ(polygon.clipperPath()->size(), 8u);

    std::unique_ptr<Shape> fitted(polygon.toShape(1.0f));
    ASSERT_EQ(fitted->paths().size(), 1u);
    EXPECT_FALSE(fitted->paths()[0]->isClosed());
    EXPECT_GT(fitted->paths()[0]->segmentCount(), 0);

    // A polygon without points still gives a shape, one with no paths.
    std::unique_ptr<Shape> none(Polygon().toShape(1.0f));
    EXPECT_TRUE(none->paths().empty());
}
