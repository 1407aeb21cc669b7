/*
 * Checks how shapes become triangles for filling and stroking, and how those vertices share one
 * buffer. A test builds a Shape, hands it to a DrawableShape by raw pointer and then updates
 * either the whole drawable or just one of its two caches. Each cache reserves a block in the
 * shared vertex buffer and writes runs per path whose offsets count from the start of that block.
 * The fill, stroke and buffer tests read these runs and block positions directly. The last two
 * tests cover the drawable's own state: its dirty flag, pixel size, bounds and default projection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Shape/Brush.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/Shape.h"
#include "Render/Shape/ShapeFillCache.h"
#include "Render/Shape/ShapeStrokeCache.h"
#include "Render/Shape/StrokeCap.h"
#include "Render/Shape/StrokeJoin.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// A named way to draw one test shape. The function draws into a Shape that the caller owns and
// passes in empty, so the same fixture can be built afresh for each combination of settings.
struct Fixture {
    const char* name;
    std::function<void(Shape&)> build;
};

// The list is created on the first call and shared from then on. Two entries are fetched by
// position elsewhere, index 1 for the star and index 5 for the ring, so new fixtures belong at the
// end.
const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        {"square", [](Shape& s) { s.rect(10, 10, 40, 40); }},
        {"star",
         [](Shape& s) {
             for (int i = 0; i < 10; ++i) {
                 // Ten steps of 0.62831855 radians, or 36 degrees, make one full turn. Point 0
                 // lies at (62, 32), and closePath supplies the last edge.
                 const float a = 0.62831855f * static_cast<float>(i);
                 // Even points lie on radius 30 and odd ones on radius 12, which gives five sharp
                 // tips with dents between them.
                 const float r = i % 2 ? 12.0f : 30.0f;
                 const float x = 32 + r * std::cos(a), y = 32 + r * std::sin(a);
                 if (i == 0) {
                     s.moveTo(x, y);
                 } else {
                     s.lineTo(x, y);
                 }
             }
             s.closePath();
         }},
        {"circle", [](Shape& s) { s.circle(32, 32, 20); }},
        {"sliver",
         [](Shape& s) {
             s.moveTo(0, 0);
             // The triangle is 60 long but only 0.6 high, so the corner at its tip is about 0.01
             // radians wide. Such an angle puts the join code under strain, because an unlimited
             // miter there would be enormous.
             s.lineTo(60, 0.3f);
             s.lineTo(0, 0.6f);
             s.closePath();
         }},
        {"open polyline",
         [](Shape& s) {
             s.moveTo(5, 5);
             s.lineTo(30, 40);
             s.lineTo(31, 5);
             s.lineTo(60, 50);
         }},
        {"ring with hole",
         [](Shape& s) {
             s.circle(32, 32, 25);
             s.circle(32, 32, 10);
             s.setWinding(2);
         }},
        {"zero length",
         [](Shape& s) {
             s.moveTo(7, 7);
             s.lineTo(7, 7);
             // Neighbouring floats near 7 are about 4.8e-7 apart, so 7.0000001f rounds to 7. All
             // three points are therefore equal and both segments have no length.
             s.lineTo(7, 7.0000001f);
         }},
        {"no points", [](Shape& s) { s.moveTo(3, 3); }},
        {"open two points",
         [](Shape& s) {
             s.moveTo(5, 5);
             s.lineTo(50, 5);
         }},
        {"arc and curves",
         [](Shape& s) {
             s.moveTo(5, 30);
             // The arc begins at (10, 30), five units from the current point, and ends at (50,
             // 30). The curve after it returns to (5, 30), so the path ends where it began without
             // being closed by a call.
             s.arc(30, 30, 20, 3.1415927f, 0, 2);
             s.bezierTo(50, 60, 10, 60, 5, 30);
         }},
    };
    return all;
}

// The vertices a cache wrote stay inside its block, and every run inside the written part.
void expectWithinBudget(ShapeCache& cache, const std::string& what) {
    // The length of the range is what the cache reserved and verticesWritten is what it used of
    // that. Run offsets are compared with the written count directly, because they count from the
    // start of the block and not from the start of the buffer.
    const Range& range = *cache.range();
    EXPECT_LE(cache.verticesWritten(), range.length()) << what;
    for (const PathCache& path : cache.paths()) {
        EXPECT_GE(path.fillOffset, 0) << what;
        EXPECT_LE(path.fillOffset + path.fillCount, cache.verticesWritten()) << what;
        EXPECT_LE(path.strokeOffset + path.strokeCount, cache.verticesWritten()) << what;
    }
}

float minU(const std::vector<ShapeBufferVertex>& v, int from, int count) {
    // The start value lies above the 0 and 0.5 the tests look for. An empty run thus returns 2 and
    // fails the comparison instead of passing by accident.
    float u = 2.0f;
    for (int i = from; i < from + count; ++i) u = std::min(u, v[static_cast<size_t>(i)].u);
    return u;
}

}  // namespace

// Crosses every fixture with 4 joins, 4 caps, both anti-aliasing settings and 2 scales. That is 64
// combinations for each of the 10 shapes, or 640 drawables, each built from nothing so that no
// block is left over from the one before.
TEST(ShapeCache, EveryCacheStaysWithinItsBudget) {
    // The drawables get this brush as a raw pointer, so it is created outside the loops and
    // outlives them all.
    std::unique_ptr<Brush> brush(Brush::solidColor(Color(1, 0, 0, 1)));
    for (const Fixture& fixture : fixtures()) {
        for (int join = 0; join < 4; ++join) {   // 3 names no join
            for (int cap = 0; cap < 4; ++cap) {  // nor 3 a cap
                for (bool antiAlias : {false, true}) {
                    // At a scale of 0.25 one pixel spans four shape units, so a fringe one pixel
                    // wide is large beside the stroke width of 6. At scale 1 it is one unit.
                    for (float scale : {1.0f, 0.25f}) {
                        const std::string what = std::string(fixture.name) + " join " + std::to_string(join) +
                                                 " cap " + std::to_string(cap) + (antiAlias ? " aa" : "") +
                                                 " scale " + std::to_string(scale);
                        // Declared ahead of the drawable, which keeps a plain pointer to it.
                        // Locals are destroyed in reverse order, so the shape is still there when
                        // the drawable goes.
                        Shape shape;
                        fixture.build(shape);
                        DrawableShape drawable(nullptr, false);
                        drawable.setWidth(64);
                        drawable.setHeight(64);
                        drawable.setTransform(Affine(scale, 0, 0, scale, 0, 0));
                        drawable.setShape(&shape);
                        drawable.setFillBrush(brush.get());
                        drawable.setStrokeBrush(brush.get());
                        drawable.setAntiAlias(antiAlias);
                        drawable.setLineJoin(join);
                        drawable.setLineCap(cap);
                        drawable.setStrokeWidth(6.0f);
                        // Both brushes are set before this call, so a single update has to supply
                        // the fill and the stroke whose budgets are checked next.
                        drawable.update(TimeUnit());
                        expectWithinBudget(*drawable.fillCache(), "fill " + what);
                        expectWithinBudget(*drawable.strokeCache(), "stroke " + what);
                        // The two blocks tile the vertex buffer.
                        EXPECT_EQ(drawable.vertexBuffer().vertexCount(),
                                  drawable.fillCache()->range()->length() +
                                      drawable.strokeCache()->range()->length());
                    }
                }
            }
        }
    }
}

// Drives the fill cache directly with update(true) and one drawable whose shape is swapped between
// steps. Setting a shape does not rebuild the vertices, so each step needs the forced update
// before it reads paths, points or the range.
TEST(ShapeCache, FillRunsFringesAndCover) {
    DrawableShape drawable(nullptr, false);
    ShapeFillCache& fill = *drawable.fillCache();

    // No shape paths: still a cover quad around (-1, -1) to (1, 1).
    Shape empty;
    drawable.setShape(&empty);
    ASSERT_TRUE(fill.update(true));
    // Six vertices are the two triangles of one quad. Vertices 0 and 2 are opposite corners of it,
    // so checking both fixes its full extent.
    EXPECT_EQ(fill.range()->length(), 6);
    const auto& v = fill.vertices();
    EXPECT_EQ(v[0].x, -1.0f);
    EXPECT_EQ(v[0].y, 1.0f);
    EXPECT_EQ(v[2].x, 1.0f);
    EXPECT_EQ(v[2].y, -1.0f);

    // Without anti-aliasing, n points give n fill vertices and no fringe.
    Shape star;
    fixtures()[1].build(star);
    drawable.setShape(&star);
    ASSERT_TRUE(fill.update(true));
    ASSERT_EQ(fill.paths().size(), 1u);
    EXPECT_EQ(fill.paths()[0].fillCount, 10);
    EXPECT_EQ(fill.paths()[0].strokeCount, 0);
    // The dents make the star concave: a straight line between two neighbouring tips passes 30
    // cos(36 degrees), about 24.3, from the centre, while the inner points sit at 12.
    EXPECT_FALSE(fill.paths()[0].convex);

    // Sharp star tips are bevelled in the fill fringe (miter limit 2.4).
    drawable.setAntiAlias(true);
    ASSERT_TRUE(fill.update(true));
    // Points of all paths share one array, and a path covers count entries from its first index. A
    // star tip has a half angle of about 19.2 degrees, so its miter ratio is 1 / sin(19.2
    // degrees), about 3.05. That exceeds 2.4 and the tip must carry the Bevel flag.
    int bevelled = 0;
    for (int i = 0; i < fill.paths()[0].count; ++i)
        bevelled += (fill.points()[fill.paths()[0].first + i].flags & PathFlattenPoint::Bevel) ? 1 : 0;
    EXPECT_GT(bevelled, 0);
    // The offset of a run counts from the block, so the block's start is added to index the shared
    // vertices. The concave star has a fringe whose u goes all the way down to 0, unlike the half
    // fringe of the convex square further on.
    EXPECT_EQ(minU(fill.vertices(), fill.range()->start() + fill.paths()[0].strokeOffset,
                   fill.paths()[0].strokeCount),
              0.0f);

    // A convex single path gets an outer half fringe whose inner side has u = 0.5.
    Shape square;
    square.rect(10, 10, 40, 40);
    drawable.setShape(&square);
    ASSERT_TRUE(fill.update(true));
    const PathCache& path = fill.paths()[0];
    EXPECT_TRUE(path.convex);
    EXPECT_EQ(minU(fill.vertices(), fill.range()->start() + path.strokeOffset, path.strokeCount), 0.5f);
    // The square covers 10 to 50, and one pixel is one unit here, so the fringe should end near 9
    // and 51. The tolerance of 0.51 accepts a fringe between about half a pixel and one and a half
    // pixels wide.
    const Rect b = fill.bounds();
    EXPECT_NEAR(b.x(), 9.0f, 0.51f);  // the fringe reaches a pixel out
    EXPECT_NEAR(b.right(), 51.0f, 0.51f);

    // Two paths are never convex.
    Shape ring;
    fixtures()[5].build(ring);
    drawable.setShape(&ring);
    ASSERT_TRUE(fill.update(true));
    EXPECT_FALSE(fill.paths()[0].convex && fill.paths().size() == 1);

    // Without force and with vertices present nothing is rebuilt.
    const int length = fill.range()->length();
    // A rectangle needs far fewer vertices than the two circles still in the cache. An unchanged
    // length after update(false) therefore shows that the old vertices were kept even though the
    // drawable already points to the new shape.
    Shape other;
    other.rect(0, 0, 5, 5);
    drawable.setShape(&other);
    EXPECT_FALSE(fill.update(false));
    EXPECT_EQ(fill.range()->length(), length);
}

// Follows two blocks through a rebuild. The fill starts at 0 and the stroke right behind it.
// Rebuilding the fill gives up its block, the stroke slides down to 0, and the fill is added again
// behind it. A start position is thus good only until either cache is rebuilt and has to be read
// from the range each time.
TEST(ShapeCache, RebuildMovesTheBlockToTheEnd) {
    std::unique_ptr<Brush> brush(Brush::solidColor(Color()));
    Shape square;
    square.rect(10, 10, 40, 40);
    DrawableShape drawable(nullptr, false);
    drawable.setShape(&square);
    ShapeFillCache& fill = *drawable.fillCache();
    ShapeStrokeCache& stroke = *drawable.strokeCache();
    fill.update(true);
    stroke.update(true);
    const int fillLength = fill.range()->length();
    EXPECT_EQ(stroke.range()->start(), fillLength);
    fill.update(true);
    EXPECT_EQ(stroke.range()->start(), 0);
    EXPECT_EQ(fill.range()->start(), stroke.range()->length());
}

TEST(ShapeCache, StrokeWidthsCapsAndJoins) {
    // The expected counts agree with max(2, ceil(arc / (2 acos(r / (r + tolerance))))). For radius
    // 10 and tolerance 0.25 the step is 2 acos(10 / 10.25), about 0.443, and 3.1416 / 0.443 is
    // 7.1, so 8. Radius 0 would give 1 and is raised to 2.
    const struct {
        float radius, expected;
    } divisions[] = {{1.5f, 3}, {2.0f, 4}, {10.0f, 8}, {100.0f, 23}, {0.0f, 2}};
    for (const auto& d : divisions)
        EXPECT_EQ(ShapeStrokeCache::arcDivisions(d.radius, 3.1415927f, 0.25f), d.expected) << d.radius;
    // In float, 100 + 1e-9 is 100 again, so the angle per step shrinks to 0 and the count would
    // have no bound. The maximum has to stop it.
    EXPECT_EQ(ShapeStrokeCache::arcDivisions(100.0f, 3.1415927f, 1e-9f), ShapeStrokeCache::kMaxArcDivisions);

    DrawableShape drawable(nullptr, false);
    drawable.setWidth(64);
    drawable.setHeight(64);
    ShapeStrokeCache& stroke = *drawable.strokeCache();
    Shape line;
    line.moveTo(5, 5);
    line.lineTo(50, 5);
    drawable.setShape(&line);
    // The width in use lies between one pixel and 200 units. At the identity transform a pixel is
    // one unit, so 0 and -4 both become 1, 300 becomes 200 and 6 stays. Only the first pair spells
    // out its type, and the others are converted to it.
    for (const auto& [width, expected] :
         {std::pair{0.0f, 1.0f}, {-4.0f, 1.0f}, {300.0f, 200.0f}, {6.0f, 6.0f}}) {
        drawable.setStrokeWidth(width);
        stroke.update(true);
        EXPECT_EQ(stroke.strokeWidth(), expected) << width;
    }
    drawable.setTransform(Affine(4, 0, 0, 4, 0, 0));  // a pixel is a quarter unit
    drawable.setStrokeWidth(0.0f);
    stroke.update(true);
    EXPECT_FLOAT_EQ(stroke.strokeWidth(), 0.25f);
    // Back to one unit per pixel, which the cap positions below rely on.
    drawable.setTransform(Affine());

    // An open two-point path: start cap, end cap, nothing between (butt: 4 + 4).
    drawable.setStrokeWidth(6.0f);
    stroke.update(true);
    EXPECT_EQ(stroke.paths()[0].strokeCount, 8);
    const auto& v = stroke.vertices();
    // Taken once and used again after the rebuild for the square. That works because the stroke is
    // the only cache this test updates, so its block returns to the same start each time.
    const int s = stroke.range()->start();
    EXPECT_EQ(v[s].v, 0.0f);  // the butt cap fades over one pixel
    // The line begins at x = 5, and the faded end lies one pixel before it, at 4. The solid part
    // starts at 5, with its edge half the stroke width above the line: 5 - 6 / 2 = 2.
    EXPECT_FLOAT_EQ(v[s].x, 4.0f);
    EXPECT_FLOAT_EQ(v[s + 2].x, 5.0f);
    EXPECT_FLOAT_EQ(v[s + 2].y, 2.0f);

    // A closed path has no caps and ends with a copy of its first two vertices.
    Shape square;
    square.rect(10, 10, 40, 40);
    drawable.setShape(&square);
    stroke.update(true);
    const PathCache& closed = stroke.paths()[0];
    const int first = s + closed.strokeOffset;
    // The strip stores its vertices in pairs, one for each side of the line, so the final pair
    // starts two before the end. Matching the first pair closes the outline without a gap.
    const int last = first + closed.strokeCount - 2;
    EXPECT_EQ(v[last].x, v[first].x);
    EXPECT_EQ(v[last].y, v[first].y);
    EXPECT_EQ(v[last + 1].x, v[first + 1].x);
    // The miter ratio of a right angle is 1 / sin(45 degrees), about 1.41, against a default limit
    // of 10.
    EXPECT_EQ(closed.bevelCount, 0);  // right angles stay within the miter limit

    // With bevel and round joins every corner is joined as such.
    for (int join : {static_cast<int>(StrokeJoin::Bevel), static_cast<int>(StrokeJoin::Round)}) {
        drawable.setLineJoin(join);
        stroke.update(true);
        EXPECT_EQ(stroke.paths()[0].bevelCount, 4) << join;
    }

    // A path that collapses to no point writes nothing.
    Shape dot;
    // All points coincide, so no direction can be derived for a join or a cap. The path still has
    // its entry in paths(), just with an empty run.
    dot.moveTo(5, 5);
    dot.lineTo(5, 5);
    dot.closePath();
    drawable.setShape(&dot);
    stroke.update(true);
    EXPECT_EQ(stroke.paths()[0].strokeCount, 0);
}

// Shows the bookkeeping on bare ranges. Allocating writes the start into the caller's Range, and
// releasing moves every later range down by the freed length, so the blocks stay gapless and in
// order.
TEST(ShapeVertexBuffer, BlocksTileTheArray) {
    ShapeVertexBuffer buffer;
    EXPECT_TRUE(buffer.isDirty());
    Range a(0, 10), b(0, 20), none(0, 0), stranger(5, 5);
    buffer.allocate(&a);
    buffer.allocate(&b);
    EXPECT_EQ(a.start(), 0);
    EXPECT_EQ(b.start(), 10);
    EXPECT_EQ(buffer.vertexCount(), 30);
    // A vertex is six floats, so 30 vertices take 180.
    EXPECT_EQ(buffer.floatCount(), 180);
    // An empty range takes no room but still gets a place, the current end at 30. It also moves
    // with the others, to 20, once the first ten vertices are released.
    buffer.allocate(&none);
    EXPECT_EQ(none.start(), 30);
    buffer.release(&a);
    EXPECT_EQ(b.start(), 0);
    EXPECT_EQ(none.start(), 20);
    EXPECT_EQ(buffer.vertexCount(), 20);
    // Releasing leaves the length alone, so the same Range could be allocated again with its old
    // size.
    EXPECT_EQ(a.length(), 10);
    // Releasing a range twice, or one that was never allocated, changes nothing. The two ranges
    // left are b and the empty one.
    buffer.release(&a);
    buffer.release(&stranger);
    EXPECT_EQ(buffer.vertexCount(), 20);
    EXPECT_EQ(buffer.ranges().size(), 2u);

    kytest::LogCapture log;
    // With 20 vertices the last index is 19. This lookup is the first of the two out of range
    // messages counted below.
    EXPECT_EQ(buffer.vertexAt(20), nullptr);
    EXPECT_NE(buffer.vertexAt(19), nullptr);
    const float six[6] = {1, 2, 3, 4, 5, 6};
    // The position counts vertices while the size counts floats. Six floats at vertex 19 fill
    // floats 114 to 119, the very end of the array, and the last of them is w.
    buffer.write(19, six, 6);
    EXPECT_EQ(buffer.vertexAt(19)->w, 6.0f);
    // Twelve floats would also need vertex 20. The source array holds just six, so the write must
    // be refused before anything is read from it.
    buffer.write(19, six, 12);  // would run past the end
    EXPECT_EQ(log.count("mShaderVerts out of range"), 2u);
    EXPECT_EQ(buffer.buffer(), ShapeVertexBuffer::kNoBuffer);  // never bound: no GL object
}

// Walks one drawable through its setters and watches the dirty flag and the pixel size. The steps
// build on each other: an update clears the flag before a setter is tested, and the view scale is
// measured on top of the transform set earlier.
TEST(DrawableShape, SettersMatricesAndPixelSize) {
    std::unique_ptr<Brush> fill(Brush::solidColor(Color(1, 0, 0, 1)));
    std::unique_ptr<Brush> stroke(Brush::solidColor(Color(0, 0, 1, 1)));
    Shape square;
    square.rect(10, 10, 40, 40);
    DrawableShape drawable(nullptr, false);
    drawable.setWidth(1920);
    drawable.setHeight(1080);
    EXPECT_EQ(drawable.pixelSize(), 1.0f);
    EXPECT_EQ(drawable.strokeWidth(), 3.0f);
    EXPECT_EQ(drawable.miterLimit(), 10.0f);
    EXPECT_EQ(drawable.lineJoin(), static_cast<int>(StrokeJoin::Miter));
    EXPECT_EQ(drawable.lineCap(), static_cast<int>(StrokeCap::Butt));

    // The default projection maps centred (960, 540) to clip (1, 1).
    const Vec4 corner = drawable.mvpMatrix() * Vec4(960, 540, 0, 1);
    EXPECT_FLOAT_EQ(corner.x(), 1.0f);
    EXPECT_FLOAT_EQ(corner.y(), 1.0f);

    drawable.setShape(&square);
    drawable.setFillBrush(fill.get());
    drawable.setStrokeBrush(stroke.get());
    drawable.update(TimeUnit());
    EXPECT_FALSE(drawable.isDirty());
    drawable.setShape(&square);
    drawable.setInverted(true);
    EXPECT_FALSE(drawable.isDirty());
    // NaN compares unequal to every number, so a plain difference check sees a change and marks
    // the drawable. The width goes back to 3 before the next update, so no vertices are built from
    // NaN.
    drawable.setStrokeWidth(std::nanf(""));
    EXPECT_TRUE(drawable.isDirty());
    drawable.setStrokeWidth(3.0f);
    drawable.update(TimeUnit());

    drawable.setTransform(Affine(2, 0, 0, 2, 0, 0));
    EXPECT_FLOAT_EQ(drawable.pixelSize(), 0.5f);
    EXPECT_TRUE(drawable.isDirty());
    drawable.update(TimeUnit());
    drawable.setTransform(Affine(2, 0, 0, 2, 0, 0));
    EXPECT_FALSE(drawable.isDirty());
    Mat4 projection;
    // A new projection alters neither the pixel size nor the vertices. Only the transform and view
    // scales count here, so the flag stays clear.
    projection.setToOrtho(-10, 10, 10, -10, -1, 100);
    drawable.setProjection(projection);
    EXPECT_FLOAT_EQ(drawable.pixelSize(), 0.5f);
    EXPECT_FALSE(drawable.isDirty());
    Mat4 view;
    // The view halves what the transform doubles, 2 x 0.5 = 1, so a pixel is one unit again.
    view.setToScale(0.5f, 0.5f, 1);
    drawable.setViewMatrix(view);
    EXPECT_FLOAT_EQ(drawable.pixelSize(), 1.0f);

    // A transform of no scale keeps the pixel size (nothing is drawn then).
    drawable.setTransform(Affine(0, 0, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(drawable.pixelSize(), 1.0f);

    // Both brushes: the stroke's bounds.
    drawable.setTransform(Affine());
    drawable.update(TimeUnit());
    const Rect strokeBounds = drawable.strokeCache()->bounds();
    EXPECT_EQ(drawable.bounds(), strokeBounds);
    // Half of the default stroke width of 3 lies outside the square's edge at x = 10, so the
    // bounds must begin to the left of it.
    EXPECT_LT(strokeBounds.x(), 10.0f);
}

TEST(DrawableShape, KeepsTheFirstDefaultProjection) {
    DrawableShape drawable(nullptr, false);
    drawable.setWidth(100);
    drawable.setHeight(100);
    Shape square;
    square.rect(0, 0, 10, 10);
    drawable.setShape(&square);
    drawable.update(TimeUnit());
    drawable.setWidth(200);
    // At width 100 the point x = 50 lies on the right edge and maps to 1. A projection made anew
    // for width 200 would map it to 0.5, so getting 1 shows that the first one stayed in use after
    // the update.
    const Vec4 corner = drawable.mvpMatrix() * Vec4(50, 50, 0, 1);
    EXPECT_FLOAT_EQ(corner.x(), 1.0f);
}
