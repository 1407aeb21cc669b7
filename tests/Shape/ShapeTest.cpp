/*
 * Tests building shapes from drawing calls, factories and JSON, and then measuring, cutting,
 * copying and transforming them. Drawing calls add segments to a current path that moveTo starts
 * and closePath ends, and most results are read back through the shape's paths and their segments.
 * JSON goes through the loaded helper, which parses a string and lets Shape::load turn it into
 * contours. The last test edits a valid document at random thousands of times to see that load
 * keeps its rules on malformed input.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Render/Media/RenderSettings.h"
#include "Render/Shape/Line.h"
#include "Render/Shape/Path.h"
#include "Render/Shape/Shape.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// Parses the text and loads it into a new shape that the caller owns. A parse error is recorded
// with EXPECT because ASSERT can't be used in a function that returns a value, so the run goes on
// and load still gets the document.
std::unique_ptr<Shape> loaded(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    EXPECT_FALSE(doc.HasParseError()) << json;
    auto shape = std::make_unique<Shape>();
    shape->load(doc);
    return shape;
}

int cubicCount(const Path& path) {
    int n = 0;
    // Segment type 3 is a cubic curve and type 1 a straight line, so this tells rounded parts from
    // straight ones.
    for (const Line* segment : path.segments()) n += segment->type() == 3 ? 1 : 0;
    return n;
}

}  // namespace

TEST(Shape, TheShapeJsonIsHeldToACoordinateRangeAndASegmentCount) {
    kytest::LogCapture log;
    // The range is inclusive; a point past it spoils its segment.
    auto ranged = loaded(R"([{"lines": [[[0, 0], [1e7, -1e7]], [[0, 0], [1.5e7, 0]], [[0, 0], [0, -3e38]],
                                          [[0, 0], [5, 5], [6, 6], [-1e7, 7]]]}])");
    // The first and last segments sit exactly on the limit of 1e7 and stay. The second and third
    // go past it, and a single message reports both.
    ASSERT_EQ(ranged->paths().size(), 1u);
    EXPECT_EQ(ranged->paths()[0]->segmentCount(), 2);
    EXPECT_EQ(log.count("2 segments with a coordinate beyond"), 1u);
    // Segments past the limit of one document are not read, across contours.
    const size_t half = Shape::kMaxLoadedSegments / 2 + 3;
    std::string lines;
    for (size_t i = 0; i < half; ++i)
        lines += std::string(i ? "," : "") + "[[0, 0], [1, " + std::to_string(i) + "]]";
    auto dense = loaded("[{\"lines\": [" + lines + "]}, {\"lines\": [" + lines + "]}]");
    ASSERT_EQ(dense->paths().size(), 2u);
    EXPECT_EQ(dense->paths()[0]->segmentCount() + dense->paths()[1]->segmentCount(),
              static_cast<int>(Shape::kMaxLoadedSegments));
    EXPECT_TRUE(log.contains("6 segments past the first 16384 are not read"));
}

// Drawing needs a path begun by moveTo. Without one, lines, curves, arcs and closing are dropped
// and leave the shape empty. closePath ends the current path, so drawing after it is dropped in
// the same way.
TEST(Shape, DrawingCallsNeedACurrentPath) {
    Shape shape;
    EXPECT_TRUE(shape.isDirty());
    shape.lineTo(1, 1);
    shape.bezierTo(1, 1, 2, 2, 3, 3);
    shape.quadTo(1, 1, 2, 2);
    shape.arcTo(1, 1, 2, 2, 1);
    shape.closePath();
    EXPECT_TRUE(shape.paths().empty());
    EXPECT_EQ(shape.winding(), 1);

    shape.moveTo(0, 0);
    shape.moveTo(5, 5);  // the first path stays, empty
    shape.lineTo(6, 6);
    ASSERT_EQ(shape.paths().size(), 2u);
    EXPECT_EQ(shape.paths()[0]->segmentCount(), 0);
    // Clears the dirty flag, so the check after closePath can show that closing leaves it clear.
    shape.update();
    shape.closePath();
    EXPECT_FALSE(shape.isDirty());  // closing does not mark the shape
    EXPECT_TRUE(shape.paths()[1]->isClosed());
    // The path was just closed, so there is no current path to extend and its count stays at 1.
    shape.lineTo(9, 9);
    EXPECT_EQ(shape.paths()[1]->segmentCount(), 1);

    shape.addPath(nullptr);
    // Capturing begins after addPath(nullptr), so the message checked below can only come from the
    // empty line strip. Neither call adds a path.
    kytest::LogCapture log;
    shape.addSmoothLineStrip({}, false, 1.0f);
    EXPECT_TRUE(log.contains("path is nullptr"));
    EXPECT_EQ(shape.paths().size(), 2u);
}

TEST(Shape, ArcsAndFigures) {
    std::unique_ptr<Shape> half(Shape::createArc(0, 0, 10, 0, 3.1415927f, Shape::kArcIncreasing));
    ASSERT_EQ(half->paths().size(), 1u);
    const Path& arc = *half->paths()[0];
    // Half a turn is split into two cubics of a quarter turn each. The first one therefore ends at
    // (0, 10), a quarter of the way round the circle.
    EXPECT_EQ(cubicCount(arc), 2);
    EXPECT_EQ(arc.startPoint(), Vec2(10, 0));
    EXPECT_NEAR(arc.segments()[0]->endPoint().y(), 10.0f, 1e-4);  // through +y
    EXPECT_NEAR(half->length(), 31.4159f, 0.01f);

    std::unique_ptr<Shape> other(Shape::createArc(0, 0, 10, 0, 3.1415927f, Shape::kArcDecreasing));
    EXPECT_NEAR(other->paths()[0]->segments()[0]->endPoint().y(), -10.0f, 1e-4);  // da = -pi
    // A sweep of 7 radians is more than a full turn of about 6.283. It is held to one turn, which
    // takes four quarter cubics.
    std::unique_ptr<Shape> full(Shape::createArc(0, 0, 10, 0, 7.0f, Shape::kArcIncreasing));
    EXPECT_EQ(cubicCount(*full->paths()[0]), 4);

    // An arc continues the current path with a line to its first point.
    Shape joined;
    joined.moveTo(0, 0);
    // The arc starts at (20 + 5, 0) while the path stands at (0, 0), so the first segment is a
    // line to (25, 0) and the curve follows.
    joined.arc(20, 0, 5, 0, 1.5707963f, Shape::kArcIncreasing);
    EXPECT_EQ(joined.paths()[0]->segments()[0]->type(), 1);

    Shape corner;
    corner.moveTo(0, 0);
    // The corner is at (10, 0), between a horizontal and a vertical leg. A circle of radius 2
    // touches the legs at (8, 0) and (10, 2), so the path ends at the second of these.
    corner.arcTo(10, 0, 10, 10, 2);
    EXPECT_GT(cubicCount(*corner.paths()[0]), 0);
    EXPECT_NEAR(corner.paths()[0]->lastPoint().x(), 10.0f, 1e-4);
    EXPECT_NEAR(corner.paths()[0]->lastPoint().y(), 2.0f, 1e-4);
    // Two ways to have nothing to round: with radius 2 the three points lie on one line, and with
    // radius 1e-7 there is a real corner but almost no radius. Both must give one straight line to
    // the corner point.
    for (float radius : {2.0f, 1e-7f}) {
        Shape straight;
        straight.moveTo(0, 0);
        straight.arcTo(10, 0, radius == 2.0f ? 20.0f : 10.0f, radius == 2.0f ? 0.0f : 10.0f, radius);
        ASSERT_EQ(straight.paths()[0]->segmentCount(), 1);
        EXPECT_EQ(straight.paths()[0]->lastPoint(), Vec2(10, 0));
    }

    // A radius of 0.05 is too small to be drawn as a curve, so the result is a plain rectangle.
    std::unique_ptr<Shape> plain(Shape::createRoundedRect(0, 0, 10, 10, 0.05f, 15));
    EXPECT_EQ(cubicCount(*plain->paths()[0]), 0);
    EXPECT_EQ(plain->paths()[0]->segmentCount(), 3);  // Shape::rect has no closing segment
    // The last argument selects corners. With 0 none is rounded, whatever the radius, and with 15
    // all four are, which gives one cubic for each.
    std::unique_ptr<Shape> square(Shape::createRoundedRect(0, 0, 10, 10, 3, 0));
    EXPECT_EQ(cubicCount(*square->paths()[0]), 0);
    std::unique_ptr<Shape> rounded(Shape::createRoundedRect(0, 0, 10, 10, 3, 15));
    EXPECT_EQ(cubicCount(*rounded->paths()[0]), 4);
    // A radius over half the side is held to it, without a precondition.
    std::unique_ptr<Shape> pill(Shape::createRoundedRect(0, 0, 10, 4, 9, 15));
    // The shorter side is 4, so the radius of 9 is cut to 2. An uncut radius would make the arcs
    // overshoot and change the bounds.
    EXPECT_EQ(pill->bounds(), Rect(0, 0, 10, 4));

    std::unique_ptr<Shape> circle(Shape::createCircle(50, 50, 10));
    EXPECT_NEAR(circle->length(), 62.83f, 0.05f);
    EXPECT_EQ(circle->bounds(), Rect(40, 40, 20, 20));
    EXPECT_TRUE(circle->paths()[0]->isClosed());
    // The circle comes back closed, so a caller must use moveTo before drawing more into it.
    EXPECT_EQ(circle->currentPath(), nullptr);
    std::unique_ptr<Shape> polygon(Shape::createPolygon({0, 0}, 5, 4));
    // Four corners need only three segments, as with the rectangle above.
    EXPECT_EQ(polygon->paths()[0]->segmentCount(), 3);
}

// Uses two open lines of lengths 10 and 30, so that cuts by fraction of the total length of 40 can
// fall in either path. The later steps reuse the same shape, and each bounds check depends on the
// transforms before it.
TEST(Shape, SplitTrimCopiesAndTransforms) {
    Shape shape;
    shape.moveTo(0, 0);
    shape.lineTo(10, 0);
    shape.moveTo(0, 10);
    shape.lineTo(30, 10);
    EXPECT_FLOAT_EQ(shape.length(), 40.0f);

    ShapePair halves = shape.split(0.0f);
    EXPECT_TRUE(halves.first->paths().empty());
    EXPECT_EQ(halves.second->paths().size(), 2u);
    // split hands out two new shapes that the caller owns, so both must be deleted before the pair
    // is assigned again.
    delete halves.first;
    delete halves.second;
    halves = shape.split(0.5f);
    // Half of 40 is 20, so the first half takes the whole first line and 10 units of the second.
    // This is why it still has two paths.
    EXPECT_FLOAT_EQ(halves.first->length(), 20.0f);
    EXPECT_FLOAT_EQ(halves.second->length(), 20.0f);
    EXPECT_EQ(halves.first->paths().size(), 2u);
    delete halves.first;
    delete halves.second;
    // The fractions mean lengths 5 to 25. That is the last 5 units of the first line and the first
    // 15 of the second, 20 together.
    std::unique_ptr<Shape> middle(shape.trim(0.125f, 0.625f));
    EXPECT_FLOAT_EQ(middle->length(), 20.0f);

    std::unique_ptr<Shape> clone(shape.clone());
    // The copy's current path is its own last path and not one of the original's, so drawing can
    // go on in the copy without touching the source.
    EXPECT_EQ(clone->currentPath(), clone->paths().back());
    Shape copied;
    copied.copyFrom(shape);
    EXPECT_FALSE(copied.isDirty());
    EXPECT_FLOAT_EQ(copied.length(), 40.0f);
    Shape assigned;
    assigned = shape;
    EXPECT_EQ(assigned.paths().size(), 2u);
    // Assignment copies the paths themselves. Sharing the pointers would let two shapes edit and
    // delete the same path.
    EXPECT_NE(assigned.paths()[0], shape.paths()[0]);

    shape.setWinding(2);
    EXPECT_EQ(shape.paths()[1]->winding(), 2);
    shape.setPathWinding(2, 0);
    // The arguments are winding first, then path index. Index 9 is beyond the two paths, so the
    // call is ignored.
    shape.setPathWinding(1, 9);
    EXPECT_EQ(shape.paths()[0]->winding(), 2);

    // The bounds were 30 by 10 at the origin and are halved to 15 by 5. The following steps move
    // them to (2, 3), double everything to (4, 6) with 30 by 10, and shift that back to the
    // origin.
    shape.scale(0.5f, 0.5f);
    EXPECT_EQ(shape.bounds(), Rect(0, 0, 15, 5));
    shape.translate(2, 3);
    EXPECT_EQ(shape.bounds(), Rect(2, 3, 15, 5));
    shape.transform(Affine(2, 0, 0, 2, 0, 0));
    EXPECT_FALSE(shape.isDirty());  // the affine form updates at once
    EXPECT_EQ(shape.bounds(), Rect(4, 6, 30, 10));
    Mat4 move;
    move.setToTranslation(-4, -6, 0);
    shape.transform(move);
    EXPECT_EQ(shape.bounds(), Rect(0, 0, 30, 10));
}

TEST(Shape, PreviewScaleScalesAboutTheOrigin) {
    auto shape = loaded(R"([{"lines": [[[10, 20], [110, 20]], [[0, 0], [110, 220]], [[0, 0], [10, 220]]]}])");
    RenderSettings settings;
    settings.setPreviewScale(100);
    settings.scaleShape(*shape);
    EXPECT_EQ(shape->bounds(), Rect(10, 20, 100, 200));
    EXPECT_FALSE(shape->isDirty());
    settings.setPreviewScale(50);
    settings.scaleShape(*shape);
    // The scale is a percentage, and 100 left the shape as it was. At 50 the corner itself moves
    // from (10, 20) to (5, 10); scaling about the shape's own corner would have kept it in place.
    EXPECT_EQ(shape->bounds(), Rect(5, 10, 50, 100));
    const Path& path = *shape->paths()[0];
    EXPECT_EQ(path.startPoint(), Vec2(5, 10));
    EXPECT_EQ(path.segments()[1]->endPoint(), Vec2(55, 110));
}

TEST(Shape, ReadsTheShapeJson) {
    // A hole gets winding 2 instead of 1, and an open contour is not closed. Flags that are not
    // booleans count as missing, so "yes" and 1 still give a closed path of winding 1. The three
    // vectors hold one entry per expected path.
    const struct {
        const char* json;
        std::vector<int> segmentCounts;  // per path
        std::vector<bool> closed;
        std::vector<int> windings;
    } cases[] = {
        {R"([{"open": true, "lines": [[[0, 0], [10, 0]]]}])", {1}, {false}, {1}},
        {R"([{"lines": [[[0, 0], [10, 0]]]}])", {1}, {true}, {1}},
        {R"([{"hole": true, "open": false, "lines": [[[0, 0], [10, 0]]]}])", {1}, {true}, {2}},
        {R"([{"hole": "yes", "open": 1, "lines": [[[0, 0], [10, 0]]]}])", {1}, {true}, {1}},
        // 2- and 4-point segments; other lengths and non-array entries are skipped.
        {R"([{"lines": [[[0, 0], [10, 0]], [[0, 0], [1, 1], [2, 2]], 7, [[1, 1], [12, 5], [14, 5], [20, 0]],
             [], [[1, 1]], "x", [[0, 0], [1, 1], [2, 2], [3, 3], [4, 4]]]}])",
         {2},
         {true},
         {1}},
        // A point that is not an array of two finite numbers spoils its segment.
        {R"([{"lines": [[[0, 0], [10, 0]], [[0, 0], 5], [[0, 0], [1]], [[0, 0], ["1", 2]], [[0, 0], [1, null]],
             [[0, 0], {"x": 1}], [[0, 0], [1e300, 0]], [[0, 0], [1, 2, 3]]]}])",
         {2},
         {true},
         {1}},
        // Elements without usable segments make no path.
        {R"([5, "a", null, {}, {"lines": 3}, {"lines": []}, {"lines": [[[0, 0], [1]]]}, {"lines": [[[1, 1], [2, 2]]]}])",
         {1},
         {true},
         {1}},
        {R"({"lines": [[[0, 0], [10, 0]]]})", {}, {}, {}},
        {R"("shape")", {}, {}, {}},
        {R"(12)", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto shape = loaded(c.json);
        // Stops the test on a wrong path count, because the loop below indexes the paths by the
        // expected number.
        ASSERT_EQ(shape->paths().size(), c.segmentCounts.size());
        for (size_t i = 0; i < c.segmentCounts.size(); ++i) {
            EXPECT_EQ(shape->paths()[i]->segmentCount(), c.segmentCounts[i]);
            EXPECT_EQ(shape->paths()[i]->isClosed(), c.closed[i]);
            EXPECT_EQ(shape->paths()[i]->winding(), c.windings[i]);
        }
    }

    // Only the first segment's first point is read: later segments continue
    // from the previous end. The current path stays on the last contour.
    auto chain = loaded(
        R"([{"lines": [[[0, 0], [10, 0]], [[99, 99], [11, 5], [12, 5], [20, 0]], [[-5, -5], [20, 10]]]},
                            {"open": true, "lines": [[[50, 50], [60, 60]]]}])");
    ASSERT_EQ(chain->paths().size(), 2u);
    const Path& first = *chain->paths()[0];
    EXPECT_EQ(first.startPoint(), Vec2(0, 0));
    // The point (99, 99) in the JSON is ignored, and the second segment starts at (10, 0), where
    // the first one ended. A contour therefore can't have gaps, even if its segments do not meet
    // in the file.
    EXPECT_EQ(first.segments()[1]->startPoint(), Vec2(10, 0));
    EXPECT_EQ(first.segments()[1]->type(), 3);
    EXPECT_EQ(first.segments()[2]->startPoint(), Vec2(20, 0));
    EXPECT_EQ(chain->currentPath(), chain->paths()[1]);

    // load appends.
    rapidjson::Document more;
    more.Parse(R"([{"lines": [[[0, 0], [1, 1]]]}])");
    chain->load(more);
    EXPECT_EQ(chain->paths().size(), 3u);
}

namespace {

// Lists the value itself and everything nested in it, parents before children. The pointers lead
// into the document, so an edit that removes or moves values can leave them dangling.
void collectValues(rapidjson::Value& value, std::vector<rapidjson::Value*>& out) {
    out.push_back(&value);
    if (value.IsArray()) {
        for (auto& element : value.GetArray()) collectValues(element, out);
    } else if (value.IsObject()) {
        for (auto& member : value.GetObject()) collectValues(member.value, out);
    }
}

// One random edit of a document: a value of another type or an extreme one,
// an element removed or repeated, a member removed or added.
void mutate(rapidjson::Document& doc, std::mt19937& random) {
    // Gathered anew for each edit, since the previous one may have changed the tree. The root is
    // always in the list, so the modulo below never divides by zero.
    std::vector<rapidjson::Value*> values;
    collectValues(doc, values);
    rapidjson::Value& v = *values[random() % values.size()];
    auto& a = doc.GetAllocator();
    const char* const names[] = {"lines", "hole", "open"};
    switch (random() % 12) {
        case 0:
            v.SetInt(static_cast<int>(random() % 2001) - 1000);
            break;
        case 1:
            // The exponent runs from -1000 to 999, from far below to far above what a float can
            // hold, so load also meets numbers that do not survive a conversion to float.
            v.SetDouble(std::ldexp(1.0, static_cast<int>(random() % 2000) - 1000));
            break;
        case 2:
            v.SetDouble(-1e308);
            break;
        case 3:
            // Text that looks like a number, to check that strings are not read as coordinates.
            v.SetString("7", a);
            break;
        case 4:
            v.SetBool(random() % 2 == 0);
            break;
        case 5:
            v.SetNull();
            break;
        case 6:
            v.SetArray();
            break;
        case 7:
            v.SetObject();
            break;
        case 8:
            if (v.IsArray() && !v.Empty()) v.Erase(v.Begin() + random() % v.Size());
            break;
        case 9:
            if (v.IsArray() && !v.Empty()) {
                // PushBack takes over the value it is given and leaves the source null, so the
                // element is first copied with the document's allocator. The array then really
                // holds it twice.
                rapidjson::Value copy(v[random() % v.Size()], a);
                v.PushBack(copy, a);
            }
            break;
        case 10:
            if (v.IsObject()) v.RemoveMember(names[random() % 3]);
            break;
        default:
            if (v.IsObject()) {
                rapidjson::Value name(names[random() % 3], a);
                rapidjson::Value value;
                value.SetBool(true);
                // AddMember does not look for an existing member of the same name, so the old one
                // is removed first. The name is also read before AddMember, which takes its
                // content away.
                v.RemoveMember(name.GetString());
                v.AddMember(name, value, a);
            }
            break;
    }
}

}  // namespace

TEST(Shape, MutatedDocumentsLoadSafely) {
    const char* const seed =
        R"([{"hole": false, "open": true, "lines": [[[0, 0], [10.5, 0]], [[1, 1], [12, 5], [14, -5e3], [20, 0]]]},)"
        R"( {"hole": true, "lines": [[[5, 5], [6, 6]], [[0, 0], [1, 2], [3, 4], [5, 6]]]}])";
    // A fixed seed gives the same edits on every run, so a failure can be repeated.
    std::mt19937 random(20261231);
    size_t withPaths = 0;
    for (int i = 0; i < 10000; ++i) {
        // Each round starts from the intact document. Otherwise the edits would pile up and soon
        // leave nothing that can be loaded.
        rapidjson::Document doc;
        doc.Parse(seed);
        ASSERT_FALSE(doc.HasParseError());
        const int edits = 1 + static_cast<int>(random() % 5);
        for (int e = 0; e < edits; ++e) mutate(doc, random);
        Shape shape;
        shape.load(doc);
        const Rect b = shape.bounds();
        // Contours without a usable segment must not become paths, whatever the edits did.
        for (const Path* path : shape.paths()) EXPECT_GT(path->segmentCount(), 0);
        if (!shape.paths().empty()) {
            ++withPaths;
            EXPECT_FALSE(std::isnan(b.x()) || std::isnan(b.width()));
        }
    }
    // If nearly every document were rejected, the checks above would have little to look at. At
    // least a tenth of the rounds must still yield paths.
    EXPECT_GT(withPaths, 1000u);  // the edits leave enough of the layout to read
}
