/*
 * Exercises the editable vector path and the shape that holds a list of such paths. Pen calls
 * append points, and each point carries an in and an out tangent stored relative to itself; a
 * segment with zero tangents is straight. Transforms, figure builders and deep copies are checked
 * on those stored values. The conversion tests then send the same data through the core path and
 * shape types and through JSON, and compare what returns with expectSamePath, so a change to the
 * stored form shows up in several tests at once.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUSegmentPath.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "Render/Shape/Line.h"
#include "Render/Shape/Path.h"
#include "Render/Shape/Shape.h"

using namespace KYEdit;

namespace {

// An absolute bound. The coordinates compared here reach 22 at most, where neighbouring floats lie
// about 2e-6 apart, so a few rounding steps still pass.
constexpr float kTolerance = 1e-5f;

void expectNear(const KYZUVec2& actual, float x, float y, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, x, kTolerance) << what;
    EXPECT_NEAR(actual.y, y, kTolerance) << what;
}

void expectSamePath(const KYZUSegmentPath& actual, const KYZUSegmentPath& expected) {
    // A differing count ends this helper before the loop can index past the shorter path. It
    // returns from the helper only; the calling test goes on.
    ASSERT_EQ(actual.count(), expected.count());
    EXPECT_EQ(actual.isClosed(), expected.isClosed());
    for (size_t i = 0; i < expected.count(); ++i) {
        const std::string at = "point " + std::to_string(i);
        expectNear(actual.points()[i], expected.points()[i].x, expected.points()[i].y, at);
        expectNear(actual.inTangents()[i], expected.inTangents()[i].x, expected.inTangents()[i].y, at);
        expectNear(actual.outTangents()[i], expected.outTangents()[i].x, expected.outTangents()[i].y, at);
    }
}

std::string pathJson(const KYZUSegmentPath& path) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    writeSegmentPath(path, writer);
    // The text is copied into the returned string here, before the buffer that owns the characters
    // goes out of scope.
    return buffer.GetString();
}

std::string shapeJson(const KYZUShape& shape) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    writeSegmentShape(shape, writer);
    return buffer.GetString();
}

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document document;
    // An EXPECT, because the ASSERT macros return without a value and so need a void function.
    // After a failure the document is still returned, and the test continues with it.
    EXPECT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, text)) << text;
    return document;
}

// The path of the stored-form example: a line, then a curve, closed.
KYZUSegmentPath examplePath() {
    KYZUSegmentPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    // The arguments are absolute. With the previous point at (10, 0) and the end at (14, 4), the
    // stored out tangent is (2, 0) and the stored in tangent (0, -2).
    path.bezierTo(12, 0, 14, 2, 14, 4);
    path.closePath(true);
    return path;
}

}  // namespace

TEST(EditSegmentPath, PenOperationsStoreRelativeTangents) {
    KYZUSegmentPath path;
    // Without a moveTo there is no current point to draw from, so these three calls must add
    // nothing. Queries on the empty path answer false and (0, 0) instead of reading out of range.
    path.lineTo(1, 1);
    path.bezierTo(1, 1, 2, 2);
    path.bezierTo(1, 1, 2, 2, 3, 3);
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(path.isBezierCurve(0));
    expectNear(path.controlPoint1(0), 0, 0);

    // A quadratic through (3, 3) is stored as its cubic.
    path.moveTo(0, 0);
    path.bezierTo(3, 3, 6, 0);
    ASSERT_EQ(path.count(), 2u);
    EXPECT_TRUE(path.isBezierCurve(0));
    // Each cubic control lies two thirds of the way from its end point to (3, 3): from (0, 0) that
    // is (2, 2), and from (6, 0) it is (-2, 2).
    expectNear(path.controlPoint1(0), 2, 2);
    expectNear(path.controlPoint2(0), -2, 2);
    // The last point starts no segment.
    EXPECT_FALSE(path.isBezierCurve(1));
    expectNear(path.controlPoint1(1), 0, 0);
    expectNear(path.controlPoint2(1), 0, 0);

    // Point 1 was the last point and started nothing; now it starts a segment, which is straight
    // because lineTo adds no tangents.
    path.lineTo(8, 0);
    EXPECT_FALSE(path.isBezierCurve(1));
    path.closePath(true);
    // Moving again starts over.
    path.moveTo(5, 5);
    // Both the three earlier points and the closed flag are gone, so a path object holds a single
    // contour.
    EXPECT_EQ(path.count(), 1u);
    EXPECT_FALSE(path.isClosed());
}

TEST(EditSegmentPath, TransformsMoveTangentsThroughTheirPoints) {
    KYZUSegmentPath base;
    base.moveTo(1, 1);
    // Stored as out tangent (1, 0) on point 0 and in tangent (0, -1) on point 1; the expectations
    // below follow these two through each transform.
    base.bezierTo(2, 1, 4, 3, 4, 4);
    base.lineTo(6, 4);

    KYZUSegmentPath moved = base;
    // A tangent is a difference of two positions, so a translation must leave it alone and shift
    // only the points.
    moved.translate(5, 0);
    expectNear(moved.points()[0], 6, 1);
    expectNear(moved.outTangents()[0], 1, 0);
    expectNear(moved.inTangents()[1], 0, -1);

    KYZUSegmentPath wide = base;
    // Tangents take the factors without any offset: (1, 0) becomes (2, 0), while (0, -1) keeps its
    // length because the y factor is 1.
    wide.scale(2, 1);
    expectNear(wide.points()[2], 12, 4);
    expectNear(wide.outTangents()[0], 2, 0);
    expectNear(wide.inTangents()[1], 0, -1);
    // Straight segments stay straight.
    expectNear(wide.outTangents()[1], 0, 0);
    EXPECT_FALSE(wide.isBezierCurve(1));

    // Clockwise on screen: +x turns towards +y.
    KYZUSegmentPath turned = base;
    // About the origin, (x, y) becomes (-y, x): the point (1, 1) goes to (-1, 1) and the tangent
    // (1, 0) to (0, 1).
    turned.rotate(90);
    expectNear(turned.points()[0], -1, 1);
    expectNear(turned.outTangents()[0], 0, 1);
}

TEST(EditShape, FiguresTraceDownTheLeftEdgeFirst) {
    KYZUShape shape;
    // As with a bare path, drawing before a moveTo is ignored; the shape does not even create a
    // path for it.
    shape.lineTo(1, 1);
    EXPECT_TRUE(shape.segments().empty());
    shape.moveTo(3, 3);
    // The shape refuses to close a path of one point. The path's own closePath(true) has no such
    // check, which the JSON test of a single point relies on.
    shape.closePath();
    ASSERT_EQ(shape.segments().size(), 1u);
    EXPECT_FALSE(shape.segments()[0]->isClosed());

    KYZUShape rect;
    rect.rect(1, 2, 10, 20);
    const KYZUSegmentPath& box = *rect.segments()[0];
    ASSERT_EQ(box.count(), 4u);
    EXPECT_TRUE(box.isClosed());
    // From (1, 2) the outline goes down by the height to (1, 22) and ends at (11, 2). The closed
    // flag supplies the last edge, so the start is not repeated.
    expectNear(box.points()[1], 1, 22);
    expectNear(box.points()[3], 11, 2);

    KYZUShape plain;
    // A radius this small yields no corner curves: the result must equal the four points of the
    // plain rect, not eight points.
    plain.roundRect(1, 2, 10, 20, 0.05f);
    expectSamePath(*plain.segments()[0], box);

    // The radius is held to half a side; a negative width mirrors the corners.
    KYZUShape round;
    // The limit works per axis: half the width is 5, so the x radius drops from 8 to 5, while the
    // y radius stays 8 because half the height is 20. Hence the first point (5, 0) and the second
    // (0, 8).
    round.roundRect(0, 0, 10, 40, 8);
    const KYZUSegmentPath& corners = *round.segments()[0];
    ASSERT_EQ(corners.count(), 8u);
    EXPECT_TRUE(corners.isClosed());
    expectNear(corners.points()[0], 5, 0);
    expectNear(corners.points()[1], 0, 8);
    KYZUShape mirrored;
    mirrored.roundRect(0, 0, -10, 40, 8);
    expectNear(mirrored.segments()[0]->points()[0], -5, 0);

    KYZUShape circle;
    circle.circle(0, 0, 10);
    const KYZUSegmentPath& ring = *circle.segments()[0];
    // Unlike the rect, the circle repeats its start as a fifth point and is closed as well, so
    // each of its four arcs has an end point of its own.
    ASSERT_EQ(ring.count(), 5u);
    EXPECT_TRUE(ring.isClosed());
    const float expected[5][2] = {{-10, 0}, {0, 10}, {10, 0}, {0, -10}, {-10, 0}};
    for (size_t i = 0; i < 5; ++i) expectNear(ring.points()[i], expected[i][0], expected[i][1]);
    // Index 4 is left out: it is the last point and starts no segment.
    for (uint64_t i = 0; i < 4; ++i) EXPECT_TRUE(ring.isBezierCurve(i));
}

TEST(EditShape, CopiesAreDeep) {
    KYZUShape source;
    source.moveTo(0, 0);
    source.lineTo(1, 0);
    KYZUShape copy(source);
    copy.lineTo(2, 0);
    KYZUShape assigned;
    // Gives the target a path of its own first, so that the single path found after the assignment
    // proves the old one was replaced and not added to.
    assigned.rect(0, 0, 1, 1);
    assigned = copy;
    assigned.lineTo(3, 0);
    // Scaling moves the third point of this shape from (2, 0) to (4, 0); the shape it was assigned
    // from must keep (2, 0), which fails if the two share a path.
    assigned.scale(2, 2);
    EXPECT_EQ(source.segments()[0]->count(), 2u);
    EXPECT_EQ(copy.segments()[0]->count(), 3u);
    ASSERT_EQ(assigned.segments().size(), 1u);
    EXPECT_EQ(assigned.segments()[0]->count(), 4u);
    expectNear(copy.segments()[0]->points()[2], 2, 0);
    expectNear(assigned.segments()[0]->points()[2], 4, 0);

    // A closed figure leaves its path current: drawing on goes on it.
    source.closePath();
    // The copy must point its current path at its own duplicate. If that were lost, the lineTo
    // would be ignored as on a new shape; if it still named the source's path, the copy would stay
    // at two points.
    KYZUShape again(source);
    again.lineTo(5, 5);
    EXPECT_EQ(again.segments()[0]->count(), 3u);
}

TEST(EditShapeConversion, CorePathsKeepPointsTangentsAndTheClosedFlag) {
    const KYZUSegmentPath path = examplePath();
    const auto core = toCorePath(path);
    ASSERT_EQ(core->segments().size(), 2u);
    // The line comes out as type 1 and the curve as type 3. The closing edge is not a segment;
    // only the flag carries it.
    EXPECT_EQ(core->segments()[0]->type(), 1);
    EXPECT_EQ(core->segments()[1]->type(), 3);
    EXPECT_TRUE(core->isClosed());
    expectSamePath(fromCorePath(*core), path);
    // An empty path still yields an object, with no segments in it. The shape conversion below
    // differs by answering null for a shape without paths.
    EXPECT_TRUE(toCorePath(KYZUSegmentPath())->segments().empty());

    KYZUShape shape;
    shape.circle(5, 5, 2);
    shape.moveTo(0, 0);
    shape.lineTo(1, 1);
    const auto coreShape = toCoreShape(shape);
    ASSERT_EQ(coreShape->paths().size(), 2u);
    const KYZUShape back = fromCoreShape(*coreShape);
    ASSERT_EQ(back.segments().size(), 2u);
    expectSamePath(*back.segments()[0], *shape.segments()[0]);
    expectSamePath(*back.segments()[1], *shape.segments()[1]);

    EXPECT_EQ(toCoreShape(KYZUShape()), nullptr);
    KYZUShape onlyEmpty;
    onlyEmpty.moveTo(0, 0);
    // The shape now has a path, but one without points. That gives a non-null result with no
    // paths, so a caller has to tell this case from the null one.
    onlyEmpty.segments()[0]->clear();
    const auto empty = toCoreShape(onlyEmpty);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->paths().empty());
}

TEST(EditShapeConversion, SegmentPathJsonWritesAndReadsBack) {
    const std::string text = pathJson(examplePath());
    // A straight point is written as a pair. The end of a curve takes six numbers: the out tangent
    // of the point before, its own in tangent, then the point itself.
    EXPECT_EQ(text, R"({"close":true,"points":[[0.0,0.0],[10.0,0.0],[2.0,0.0,0.0,-2.0,14.0,4.0]]})");
    expectSamePath(readSegmentPath(parse(text)), examplePath());

    KYZUSegmentPath single;
    single.moveTo(3, 4);
    single.closePath(true);
    const std::string one = pathJson(single);
    EXPECT_EQ(one, R"({"close":true,"points":[[3.0,4.0]]})");
    // The writer puts down the flag as it is set, but the reader leaves a path of one point open,
    // so this text does not come back unchanged.
    const KYZUSegmentPath reread = readSegmentPath(parse(one));
    EXPECT_EQ(reread.count(), 1u);
    EXPECT_FALSE(reread.isClosed());

    EXPECT_EQ(pathJson(KYZUSegmentPath()), R"({"close":false,"points":[]})");
}

TEST(EditShapeConversion, SegmentPathJsonReaderSkipsWhatDoesNotFit) {
    struct Case {
        const char* json;
        uint64_t points;
        bool closed;
    };
    // An unusable first point empties the whole path, even when a good point follows, as in
    // [3,[2,2]]. Later points that do not fit are dropped singly: the long case keeps two of its
    // seven, and its 1e39 exceeds the largest float. A "close" that is not a boolean counts as
    // false and costs no points.
    const Case cases[] = {
        {R"({"close":true})", 0, false},
        {R"({"close":true,"points":{}})", 0, false},
        {R"({"close":true,"points":[]})", 0, false},
        {R"({"close":true,"points":[[1]]})", 0, false},
        {R"({"close":true,"points":[["a",1],[2,2]]})", 0, false},
        {R"({"close":true,"points":[3,[2,2]]})", 0, false},
        {R"({"close":true,"points":[[0,0,7],[1,1]]})", 2, true},
        {R"({"close":"yes","points":[[0,0],[1,1]]})", 2, false},
        {R"({"close":true,"points":[[0,0],[1],[1,"b"],[1,2,3],[1,2,3,4,5,null],[4,4],[1e39,0]]})", 2, true},
        {R"([[0,0],[1,1]])", 0, false},
    };
    for (const Case& c : cases) {
        const KYZUSegmentPath path = readSegmentPath(parse(c.json));
        EXPECT_EQ(path.count(), c.points) << c.json;
        EXPECT_EQ(path.isClosed(), c.closed) << c.json;
    }
}

TEST(EditShapeConversion, SegmentShapeJsonHoldsOnePathPerElement) {
    EXPECT_EQ(shapeJson(KYZUShape()), "[]");
    KYZUShape shape;
    shape.rect(0, 0, 2, 2);
    shape.moveTo(9, 9);
    // Leaves an empty path between two filled ones. The writer skips it, so path 2 of the shape is
    // path 1 after reading.
    shape.segments()[1]->clear();
    shape.moveTo(5, 5);
    // Relative to its points this curve is (1, 0) and (0, -1), the first four numbers of the
    // six-number entry below.
    shape.bezierTo(6, 5, 7, 6, 7, 7);
    const std::string text = shapeJson(shape);
    EXPECT_EQ(text, R"([{"close":true,"points":[[0.0,0.0],[0.0,2.0],[2.0,2.0],[2.0,0.0]]},)"
                    R"({"close":false,"points":[[5.0,5.0],[1.0,0.0,0.0,-1.0,7.0,7.0]]}])");
    const KYZUShape back = readSegmentShape(parse(text));
    ASSERT_EQ(back.segments().size(), 2u);
    expectSamePath(*back.segments()[0], *shape.segments()[0]);
    expectSamePath(*back.segments()[1], *shape.segments()[2]);

    // An element without points adds nothing and closes nothing.
    const KYZUShape partial = readSegmentShape(
        parse(R"([{"close":false,"points":[[0,0],[1,0]]},{"close":true},{"close":true,"points":[]},7])"));
    ASSERT_EQ(partial.segments().size(), 1u);
    EXPECT_FALSE(partial.segments()[0]->isClosed());
    // The top level has to be an array; a lone path object is not taken as a shape of one path.
    EXPECT_TRUE(readSegmentShape(parse(R"({"close":true})")).segments().empty());
}
