// The mesh warps' geometry without GL: the projective solve, the corner
// pin's sets, bounds and vertices, the Bezier warp's grid, box and outline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/Effects/BezierWarpEffect.h"
#include "Render/Effects/CornerPinEffect.h"
#include "Render/Effects/CornerPinQuad.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderLayer.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// The tests take a zero origin and the given size from here as the state before any effect has
// run. A case that needs an earlier effect overwrites the fields itself.
LayerBounds firstEffectBounds(int w, int h) {
    LayerBounds bounds;
    bounds.init(Vec2i(w, h));
    return bounds;
}

// The four weights q match, within single-precision rounding.
::testing::AssertionResult weighs(const Vec2 (&points)[4], std::vector<float> expected) {
    // The third component starts at 1 and the solve multiplies each coordinate in place, so z
    // afterwards is the weight itself. The index below needs four expected values, and a shorter
    // list would be read past its end.
    Vec3 coords[4] = {Vec3(0, 1, 1), Vec3(1, 1, 1), Vec3(1, 0, 1), Vec3(0, 0, 1)};
    solveQuadProjection(points, coords);
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(coords[i].z() - expected[i]) > 1e-5f) {
            return ::testing::AssertionFailure()
                   << "q" << i << " is " << coords[i].z() << ", not " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(QuadProjection, WeighsConvexQuadsByTheirDiagonalsCrossing) {
    // Upper left, upper right, lower right, lower left.
    const Vec2 trapezoid[4] = {Vec2(25, 0), Vec2(75, 0), Vec2(100, 100), Vec2(0, 100)};
    // The diagonals cross at (50, 33.3), a third of the way from the upper corners to the lower
    // ones. A corner weighs its whole diagonal over the part beyond the crossing: 1 / (2/3) = 1.5
    // above and 1 / (1/3) = 3 below.
    EXPECT_TRUE(weighs(trapezoid, {1.5f, 1.5f, 3.0f, 3.0f}));
    const Vec2 square[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)};
    // The crossing halves both diagonals, so each weight is 1 / (1/2) = 2. Equal weights cancel in
    // the division by q, which leaves the mapping affine.
    EXPECT_TRUE(weighs(square, {2.0f, 2.0f, 2.0f, 2.0f}));

    // s and t are weighted too: (s q, t q, q).
    Vec3 coords[4] = {Vec3(0, 1, 1), Vec3(1, 1, 1), Vec3(1, 0, 1), Vec3(0, 0, 1)};
    solveQuadProjection(trapezoid, coords);
    EXPECT_NEAR(coords[1].x(), 1.5f, 1e-5);
    EXPECT_NEAR(coords[1].y(), 1.5f, 1e-5);
    // The lower left corner has s = t = 0, and zero times the weight 3 is exactly zero, so no
    // tolerance is needed.
    EXPECT_EQ(coords[3].y(), 0.0f);
}

TEST(QuadProjection, LeavesDegenerateAndConcaveQuadsAffine) {
    // Four points on one line: the diagonals are parallel and give no single crossing.
    const Vec2 parallel[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(20, 0), Vec2(30, 0)};
    // The third point lies inside the triangle of the other three. The diagonals' lines meet at
    // (50, 50), which is past (20, 20) and so outside the first diagonal.
    const Vec2 concave[4] = {Vec2(0, 0), Vec2(100, 0), Vec2(20, 20), Vec2(0, 100)};
    // Taken in this order the outline crosses itself, and the lines from point 0 to 2 and from 1
    // to 3 run parallel at y = 0 and y = 100.
    const Vec2 crossed[4] = {Vec2(0, 0), Vec2(100, 100), Vec2(100, 0), Vec2(0, 100)};
    // Pointers to whole arrays keep the length in the type. The bare names would decay to Vec2
    // pointers, and *quad would then be a single point.
    for (const auto* quad : {&parallel, &concave, &crossed}) {
        // Made afresh for each quad, because the solve writes into this array.
        Vec3 coords[4] = {Vec3(0, 1, 1), Vec3(1, 1, 1), Vec3(1, 0, 1), Vec3(0, 0, 1)};
        solveQuadProjection(*quad, coords);
        // A weight of exactly 1 tells an unsolved quad from a solved rectangle, whose weights are
        // 2.
        EXPECT_EQ(coords[0], Vec3(0, 1, 1));
        EXPECT_EQ(coords[1], Vec3(1, 1, 1));
        EXPECT_EQ(coords[2], Vec3(1, 0, 1));
        EXPECT_EQ(coords[3], Vec3(0, 0, 1));
    }
}

TEST(CornerPinQuad, StoresCornersClockwiseFromTheUpperLeft) {
    // The arguments go lower left, lower right, upper right, upper left with y pointing down, the
    // same order as a stored corner set. The quad turns them round to start at the upper left.
    const CornerPinQuad quad(Vec2(0, 10), Vec2(10, 10), Vec2(10, 0), Vec2(0, 0));
    EXPECT_EQ(quad.points, (std::vector<Vec2>{Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)}));
    // The upper left's (0, 1, 1) times the rectangle's weight of 2.
    EXPECT_EQ(quad.texCoords[0], Vec3(0, 2, 2));
    EXPECT_EQ(quad.texCoords[2], Vec3(2, 0, 2));
}

// Data files are written into mFolder and its config is handed to load, so an entry can name a
// file by its bare name.
class CornerPin : public ::testing::Test {
protected:
    // Without an owner there are no layer flags to hold the bounds back, so a null owner suits the
    // tests of the corners alone.
    std::unique_ptr<CornerPinEffect> pin(const std::string& entry, RenderLayer* owner = nullptr) {
        auto effect = std::make_unique<CornerPinEffect>(owner);
        effect->load(kytest::parseJson(entry), &mFolder.config());
        return effect;
    }

    kytest::GraphTestTemplate mFolder;
};

TEST_F(CornerPin, ReadsSetsOfEightNumbersInItsOwnOrder) {
    // UL, UR, LL, LR in the data; LL, LR, UR, UL stored.
    auto effect = pin(R"({"data":[1,2,3,4,5,6,7,8]})");
    ASSERT_EQ(effect->cornerFrames().size(), 1u);
    // The pairs arrive as UL (1, 2), UR (3, 4), LL (5, 6), LR (7, 8), and the stored order picks
    // the third, fourth, second and first of them.
    EXPECT_EQ(effect->cornerFrames()[0], (std::vector<Vec2>{Vec2(5, 6), Vec2(7, 8), Vec2(3, 4), Vec2(1, 2)}));
    EXPECT_FALSE(effect->isAnimated());
    EXPECT_EQ(effect->matchName(), "ZU_Corner_Pin");

    // One number too few, one too many, a string among the numbers, an object and no data at all:
    // each leaves no set, not a partial one.
    for (const char* entry : {R"({"data":[1,2,3,4,5,6,7]})", R"({"data":[1,2,3,4,5,6,7,8,9]})",
                              R"({"data":[1,2,3,4,5,6,7,"8"]})", R"({"data":{}})", R"({})"}) {
        EXPECT_TRUE(pin(entry)->cornerFrames().empty()) << entry;
    }

    // After a valid first item, bad ones are skipped and take no frame with them. Four items leave
    // two sets, so the file's fourth item becomes set 1.
    mFolder.writeData("pins.json", R"([[0,0,1,0,0,1,1,1],"skip",[1,2,3],[0,0,2,0,0,2,2,2]])");
    // A bad first item rejects the whole file, although the second item here is valid.
    mFolder.writeData("bad-first.json", R"([[0,0,1,0],[0,0,1,0,0,1,1,1]])");
    auto file = pin(R"({"data":"pins.json"})");
    ASSERT_EQ(file->cornerFrames().size(), 2u);
    EXPECT_EQ(file->cornerFrames()[1][CornerPinEffect::LowerRight], Vec2(2, 2));
    EXPECT_TRUE(file->isAnimated());
    EXPECT_TRUE(pin(R"({"data":"bad-first.json"})")->cornerFrames().empty());
}

TEST_F(CornerPin, CornersOnTheInputRectangleKeepTheBounds) {
    auto effect = pin(R"({"data":[0,0,200,0,0,100,200,100]})");
    LayerBounds bounds = firstEffectBounds(200, 100);
    // The result tells whether the bounds changed, not whether there is something to draw: the
    // quad is made in either case.
    EXPECT_FALSE(effect->expandBounds(bounds, 0));
    EXPECT_EQ(bounds.mSize, Vec2i(200, 100));
    EXPECT_EQ(bounds.mOrigin, Vec2(0, 0));
    ASSERT_NE(effect->quad(), nullptr);
    EXPECT_EQ(effect->quad()->texCoords[0], Vec3(0, 2, 2));
}

TEST_F(CornerPin, TheBoxOfTheCornersBecomesTheBounds) {
    auto effect = pin(R"({"data":[-50,-20,150,0,0,100,120,130]})");
    LayerBounds bounds = firstEffectBounds(200, 100);
    EXPECT_TRUE(effect->expandBounds(bounds, 0));
    // The corners span x from -50 to 150 and y from -20 to 130. The origin is the negated minimum,
    // and the size is 200 by 150.
    EXPECT_EQ(bounds.mOrigin, Vec2(50, 20));
    EXPECT_EQ(bounds.mOffset, Vec2(50, 20));
    EXPECT_EQ(bounds.mSize, Vec2i(200, 150));

    // After an earlier effect moved the content, the offset is the change.
    LayerBounds grown = firstEffectBounds(200, 100);
    // The state after a margin of 10 pixels on each side: 200 by 100 has become 220 by 120, with
    // the content starting at (10, 10).
    grown.mPreviousSize = Vec2i(220, 120);
    grown.mSize = grown.mPreviousSize;
    grown.mOrigin = Vec2(10, 10);
    EXPECT_TRUE(effect->expandBounds(grown, 0));
    // The new origin less the old one: 50 - 10 and 20 - 10.
    EXPECT_EQ(grown.mOffset, Vec2(40, 10));
    // The same origin as without the earlier effect, because the corners are measured from the
    // content and not from the grown input.
    EXPECT_EQ(grown.mOrigin, Vec2(50, 20));
    // The content's corners inside the 220 by 120 input.
    EXPECT_NEAR(effect->quad()->texCoords[0].x() / effect->quad()->texCoords[0].z(), 10.0f / 220.0f, 1e-6);
}

TEST_F(CornerPin, ACollapsedOrAdjustmentOwnerKeepsItsBounds) {
    kytest::EffectFixture fixture(200, 100);
    for (int32_t flag : {RenderLayer::kFlagCollapse, RenderLayer::kFlagAdjustment}) {
        // A new layer for each flag, so that the flags are tried one at a time.
        kytest::FixtureLayer* layer = fixture.addLayer("owner", 200, 100);
        layer->setFlags(flag, true);
        auto effect = pin(R"({"data":[-50,-20,150,0,0,100,120,130]})", layer);
        LayerBounds bounds = firstEffectBounds(200, 100);
        // The same corners grow the bounds in the test above. Here the owner's flag alone holds
        // them back, and the quad is still made.
        EXPECT_FALSE(effect->expandBounds(bounds, 0));
        EXPECT_EQ(bounds.mSize, Vec2i(200, 100));
        EXPECT_NE(effect->quad(), nullptr);
    }
}

TEST_F(CornerPin, NegativeFramesTakeTheFirstSetAndLaterOnesTheLast) {
    // The sets are squares of side 1, 2 and 3 at the origin, so the resulting size names the set
    // that was used.
    mFolder.writeData("three.json", R"([[0,0,1,0,0,1,1,1],[0,0,2,0,0,2,2,2],[0,0,3,0,0,3,3,3]])");
    auto effect = pin(R"({"data":"three.json"})");
    LayerBounds bounds = firstEffectBounds(100, 100);
    // A negative frame takes the first set here, whereas the Bezier warp takes its last entry for
    // frame -1.
    effect->expandBounds(bounds, -1);
    EXPECT_EQ(bounds.mSize, Vec2i(1, 1));
    // The same bounds go through again without init: the size follows the chosen corners and does
    // not build up from call to call.
    effect->expandBounds(bounds, 1);
    EXPECT_EQ(bounds.mSize, Vec2i(2, 2));
    effect->expandBounds(bounds, 99);
    EXPECT_EQ(bounds.mSize, Vec2i(3, 3));
    EXPECT_FALSE(pin("{}")->expandBounds(bounds, 0));
}

TEST_F(CornerPin, FourteenVerticesAndNoNaNAtAWorldScaleOfZero) {
    auto effect = pin(R"({"data":[25,0,75,0,0,100,100,100]})");
    LayerBounds bounds = firstEffectBounds(100, 100);
    // This call picks the corner set and makes the quad, so it has to come before buildVertexData.
    // It leaves the mesh marked dirty.
    effect->expandBounds(bounds, 0);
    EXPECT_TRUE(effect->meshDirty());
    effect->buildVertexData(1.0f);
    const std::vector<float>& v = effect->vertexData();
    // Four inner points, then five pairs of band points, the fifth pair closing the ring: 4 + 5 *
    // 2 = 14. Of a vertex's six floats, 0 and 1 are the position, 4 is the weight and 5 the
    // coverage.
    ASSERT_EQ(v.size(), 14u * 6u);
    // The first inner point is the upper right corner's, inside the shape,
    // with its projective weight and full coverage.
    EXPECT_LT(v[0], 75.0f);
    EXPECT_GT(v[1], 0.0f);
    // The corners are the trapezoid of the projection test, whose upper weights are 1.5.
    EXPECT_NEAR(v[4], 1.5f, 1e-5);
    EXPECT_EQ(v[5], 1.0f);
    // The band: outer (coverage 0) then inner (1), closing on corner 0.
    EXPECT_EQ(v[4 * 6 + 5], 0.0f);
    EXPECT_EQ(v[5 * 6 + 5], 1.0f);
    // Vertex 12 opens the fifth pair and repeats vertex 4, the first outer point.
    EXPECT_EQ(v[12 * 6], v[4 * 6]);

    // At both extremes the band is dropped and four vertices remain. They sit exactly on the
    // corners, so the first is (75, 0) and not a point moved inwards.
    for (float scale : {0.0f, 1e9f}) {
        effect->buildVertexData(scale);
        const std::vector<float>& corners = effect->vertexData();
        ASSERT_EQ(corners.size(), 4u * 6u) << scale;
        for (float f : corners) EXPECT_TRUE(std::isfinite(f)) << scale;
        EXPECT_EQ(corners[0], 75.0f);
        EXPECT_EQ(corners[1], 0.0f);
    }
}

// Handles at thirds of the edges of a w by h rectangle (a flat patch), as
// the 24 numbers of an entry.
std::string regularNumbers(float w, float h) {
    const float x1 = w / 3, x2 = 2 * w / 3, y1 = h / 3, y2 = 2 * h / 3;
    // Twelve points clockwise from the upper left: each corner is followed by the two handles of
    // the edge that leaves it, and the last pair climbs the left edge.
    const float n[24] = {0, 0, x1, 0, x2, 0, w, 0, w, y1, w, y2, w, h, x2, h, x1, h, 0, h, 0, y2, 0, y1};
    std::string text;
    // std::to_string writes six decimals, so an inexact third would be rounded. The sizes 300 and
    // 150 used here have whole thirds.
    for (int i = 0; i < 24; ++i) text += (i ? "," : "") + std::to_string(n[i]);
    return text;
}

std::string regularEntry(float w, float h) {
    return R"({"data":{"corner":[)" + regularNumbers(w, h) + "]}}";
}

TEST(BezierWarp, HandlesAtThirdsGiveTheRegularGrid) {
    BezierWarpEffect effect(nullptr);
    // Numbers written inline need no folder, so the config may be null.
    effect.load(kytest::parseJson(regularEntry(300, 150)), nullptr);
    ASSERT_EQ(effect.dataFrames().size(), 1u);
    LayerBounds bounds = firstEffectBounds(300, 150);
    EXPECT_FALSE(effect.expandBounds(bounds, 0));
    EXPECT_EQ(bounds.mSize, Vec2i(300, 150));
    EXPECT_EQ(effect.meshBox(), Rect(0, 0, 300, 150));
    // Twenty steps each way make 21 by 21 points, with i going across and j down: 300 / 20 = 15
    // and 150 / 20 = 7.5.
    for (int i = 0; i <= 20; ++i) {
        for (int j = 0; j <= 20; ++j) {
            EXPECT_NEAR(effect.grid()[i][j].x(), 15.0f * i, 1e-3);
            EXPECT_NEAR(effect.grid()[i][j].y(), 7.5f * j, 1e-3);
        }
    }
    // 20 by 20 cells of two triangles: 400 * 6 = 2400 vertices of six floats.
    EXPECT_EQ(effect.vertexData().size(), 2400u * 6u);
    // The outline runs clockwise from the top-left corner: the corners sit
    // at 0, 20, 40 and 60, each with its own texture coordinate.
    const std::vector<Vec2>& outline = effect.borderPoints();
    // Four edges of 20 points, where each corner belongs to one edge only. The first point is not
    // repeated at the end, so point 79 lies one step of 7.5 below the start.
    ASSERT_EQ(outline.size(), 80u);
    EXPECT_TRUE(outline[0].fuzzyEquals(Vec2(0, 0), 1e-3));
    EXPECT_TRUE(outline[20].fuzzyEquals(Vec2(300, 0), 1e-3));
    EXPECT_TRUE(outline[40].fuzzyEquals(Vec2(300, 150), 1e-3));
    EXPECT_TRUE(outline[60].fuzzyEquals(Vec2(0, 150), 1e-3));
    EXPECT_TRUE(outline[79].fuzzyEquals(Vec2(0, 7.5f), 1e-3));
    const Vec3& c = effect.borderTexCoords()[40];
    EXPECT_NEAR(c.x() / c.z(), 1.0f, 1e-5);
    EXPECT_NEAR(c.y() / c.z(), 0.0f, 1e-5);
    effect.buildEdgeMesh(1.0f);
    // An outer and an inner vertex for each of the 80 outline points, plus a closing pair: 2 * 81
    // = 162. A scale of zero gives no strip at all.
    EXPECT_EQ(effect.edgeMesh().stripVertices().size(), 162u * 6u);
    effect.buildEdgeMesh(0.0f);
    EXPECT_TRUE(effect.edgeMesh().stripVertices().empty());
}

TEST(BezierWarp, AnOutwardBulgeGrowsTheBoxToTheCurvesExtreme) {
    // The top edge's handles pulled up by 60: the cubic peaks 45 above.
    const std::string entry =
        R"({"data":{"corner":[0,0, 66,-60, 133,-60, 200,0, 200,33, 200,66, 200,100, 133,100, 66,100, 0,100, 0,66, 0,33]}})";
    BezierWarpEffect effect(nullptr);
    effect.load(kytest::parseJson(entry), nullptr);
    LayerBounds bounds = firstEffectBounds(200, 100);
    EXPECT_TRUE(effect.expandBounds(bounds, 0));
    // At the middle of the edge each handle counts 3/8, so y = 2 * 0.375 * -60 = -45. The box
    // follows the curve and not the handles at -60.
    EXPECT_NEAR(effect.meshBox().y(), -45.0f, 1e-3);
    EXPECT_NEAR(bounds.mOrigin.y(), 45.0f, 1e-3);
    EXPECT_NEAR(bounds.mOffset.y(), 45.0f, 1e-3);
    EXPECT_EQ(bounds.mSize, Vec2i(200, 145));

    // A patch lying at negative x and y spans its grid exactly.
    const std::string away =
        R"({"data":{"corner":[-300,-300, -266,-300, -233,-300, -200,-300, -200,-266, -200,-233, -200,-200, -233,-200, -266,-200, -300,-200, -300,-233, -300,-266]}})";
    BezierWarpEffect far(nullptr);
    far.load(kytest::parseJson(away), nullptr);
    LayerBounds farBounds = firstEffectBounds(200, 100);
    EXPECT_TRUE(far.expandBounds(farBounds, 0));
    EXPECT_EQ(farBounds.mOrigin, Vec2(300, 300));
    // The layer's own rectangle at (0, 0) is not joined to the box, which would otherwise be at
    // least 300 wide.
    EXPECT_EQ(farBounds.mSize, Vec2i(100, 100));
}

TEST(BezierWarp, EntriesOfTheWrongLengthKeepTheirFrameButDrawNothing) {
    kytest::GraphTestTemplate folder;
    const std::string numbers = regularNumbers(300, 150);
    folder.writeData("warp.json", "[[" + numbers + "],[1,2,3],\"skip\",[" + numbers + "]]");
    BezierWarpEffect effect(nullptr);
    effect.load(kytest::parseJson(R"({"data":{"corner":"warp.json"}})"), &folder.config());
    // The string is dropped, but the list of three numbers keeps its place as an invalid frame.
    // The frames are therefore good, invalid, good.
    ASSERT_EQ(effect.dataFrames().size(), 3u);
    EXPECT_FALSE(effect.dataFrames()[1].isValid());
    EXPECT_TRUE(effect.isAnimated());
    LayerBounds bounds = firstEffectBounds(50, 50);
    EXPECT_TRUE(effect.expandBounds(bounds, 0));
    LayerBounds kept = firstEffectBounds(50, 50);
    // An invalid frame returns false and leaves the bounds as they came.
    EXPECT_FALSE(effect.expandBounds(kept, 1));
    EXPECT_EQ(kept.mSize, Vec2i(50, 50));
    // Frame -1 takes the last entry.
    EXPECT_TRUE(effect.expandBounds(kept, -1));

    BezierWarpEffect short23(nullptr);
    short23.load(kytest::parseJson(
                     R"({"data":{"corner":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23]}})"),
                 nullptr);
    // One number short of the 24: the frame is counted, but it neither grows the bounds nor makes
    // vertices.
    ASSERT_EQ(short23.dataFrames().size(), 1u);
    EXPECT_FALSE(short23.expandBounds(kept, 0));
    EXPECT_TRUE(short23.vertexData().empty());
    BezierWarpEffect notObject(nullptr);
    notObject.load(kytest::parseJson(R"({"data":[1,2]})"), nullptr);
    // Data that is not an object gives no frames at all, unlike a corner list of the wrong length.
    EXPECT_TRUE(notObject.dataFrames().empty());
}

TEST(BezierWarp, CubicValueIsTheBezierPolynomial) {
    // Evenly spaced control values make the cubic a straight line, so t = 0.5 gives the midpoint
    // 1.5.
    EXPECT_FLOAT_EQ(cubicBezierValue(0, 1, 2, 3, 0.5f), 1.5f);
    // The ends are zero and each inner value counts 3/8: 2 * 0.375 * 10 = 7.5.
    EXPECT_FLOAT_EQ(cubicBezierValue(0, 10, 10, 0, 0.5f), 7.5f);
    EXPECT_FLOAT_EQ(cubicBezierValue(4, 1, 9, 7, 1.0f), 7.0f);
}

}  // namespace
