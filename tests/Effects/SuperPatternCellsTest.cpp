// The super pattern's cells and uniforms without GL.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/SuperPattern.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::integerParameter;
using kytest::numberParameter;

namespace {

// Checks on the CPU side how the effect turns its parameters into cell rectangles, uniform values
// and fragment source text. pattern() loads a JSON definition into a new effect on the shared
// owner layer and updates it to one frame, so values() is resolved by the time a test reads it.
// Rectangle checks must call buildRects() with a view size before reading rects(), while
// computeUniforms() and cellCounts() take the view as an argument and need no rectangles. Two
// tests load mPattern themselves, because they need tracks with several frames.
class SuperPatternCells : public ::testing::Test {
protected:
    // The reference points into mPattern, so a second call destroys the effect that an earlier
    // reference named. Finish with one pattern before asking for the next.
    SuperPattern& pattern(const std::vector<kytest::DefinitionParameter>& parameters, int64_t frame = 0) {
        mPattern = std::make_unique<SuperPattern>(mOwner);
        mPattern->load(kytest::parseJson(kytest::definitionJson("ZU_Super_Pattern", parameters)), nullptr);
        mPattern->update(TimeUnit(frame, 25.0));
        return *mPattern;
    }

    // Each vertex takes six floats: position, cell index and cell origin, two of each. The first
    // vertex is enough here, as the origin and index belong to the whole cell.
    static Vec2 originOf(const SuperPattern::RectData& cell) { return Vec2(cell[4], cell[5]); }
    static Vec2 indexOf(const SuperPattern::RectData& cell) { return Vec2(cell[2], cell[3]); }
    // Float 12 is the x of the third vertex, which lies on the opposite side of the cell from the
    // first.
    static float widthOf(const SuperPattern::RectData& cell) { return cell[12] - cell[0]; }

    // Declaration order matters: mOwner is initialised from mFixture, and destruction runs
    // backwards, so the pattern goes before the fixture whose layer it was given.
    kytest::EffectFixture mFixture{100, 100};
    kytest::FixtureLayer* mOwner = mFixture.addLayer("owner");
    std::unique_ptr<SuperPattern> mPattern;
};

TEST_F(SuperPatternCells, ThreeColumnsOnAHundredPixelsAreAThirdWideAndShapedWholeNumbers) {
    SuperPattern& p = pattern({integerParameter(1, 3), integerParameter(2, 2)});
    p.buildRects(Vec2i(100, 100));
    ASSERT_EQ(p.rects().size(), 6u);
    EXPECT_NEAR(widthOf(p.rects()[0]), 33.333f, 1e-3f);
    // Column 2 starts at 2 * 33.333: the rectangles keep fractional positions, so three columns
    // fill the 100 pixels without a gap.
    EXPECT_NEAR(originOf(p.rects()[2]).x(), 66.667f, 1e-3f);
    // Cells run row by row, so entry 3 is the first cell of the second row, at y = 100 / 2.
    EXPECT_EQ(originOf(p.rects()[3]), Vec2(0, 50));
    const SuperPattern::Uniforms u = p.computeUniforms(Vec2i(100, 100), Vec2(100, 100));
    // Unlike the rectangles, the shape size drops the fraction: 33.333 becomes 33, and the edge
    // below is one pixel of that 33.
    EXPECT_EQ(u.shapeSize, Vec2(33, 50));
    EXPECT_FLOAT_EQ(u.edgeSize, 1.0f / 33.0f);
    // The six vertices of a cell: two triangles, each carrying the index.
    const SuperPattern::RectData& cell = p.rects()[4];
    // With three columns, entry 4 is column 4 % 3 = 1 and row 4 / 3 = 1.
    EXPECT_EQ(indexOf(cell), Vec2(1, 1));
    // Floats 6 and 7 are the second vertex, one cell height along y; floats 30 and 31 are the
    // sixth, back at the first corner.
    EXPECT_EQ(Vec2(cell[6], cell[7]), Vec2(cell[0], cell[1] + 50));
    EXPECT_EQ(Vec2(cell[30], cell[31]), Vec2(cell[0], cell[1]));
}

TEST_F(SuperPatternCells, ReversedOrdersDrawTheFirstCellLast) {
    // Parameters 43 and 44 reverse the column and row order. Only the drawing order changes; a
    // cell keeps its own index.
    SuperPattern& p = pattern(
        {integerParameter(1, 4), integerParameter(2, 3), integerParameter(43, 1), integerParameter(44, 1)});
    p.buildRects(Vec2i(100, 90));
    ASSERT_EQ(p.rects().size(), 12u);
    EXPECT_EQ(indexOf(p.rects().front()), Vec2(3, 2));
    // Columns still run fastest when reversed: the column drops from 3 to 2 while the row stays at
    // 2.
    EXPECT_EQ(indexOf(p.rects()[1]), Vec2(2, 2));
    EXPECT_EQ(indexOf(p.rects().back()), Vec2(0, 0));
}

TEST_F(SuperPatternCells, StaggeredRowsMoveAlongAndWrapOnlyOnceWhollyOutside) {
    SuperPattern& p = pattern(
        {integerParameter(1, 2), integerParameter(2, 2), integerParameter(39, 1), numberParameter(40, 50)});
    p.buildRects(Vec2i(200, 200));
    ASSERT_EQ(p.rects().size(), 4u);
    EXPECT_EQ(originOf(p.rects()[1]), Vec2(100, 0));
    // Row 1 is odd, so its first cell moves from x = 0 to 50; row 0 above stays put.
    EXPECT_EQ(originOf(p.rects()[2]), Vec2(50, 100));
    // Still overlapping the view: not wrapped.
    EXPECT_EQ(originOf(p.rects()[3]), Vec2(150, 100));
    // Odd columns shift down instead; a cell pushed wholly past the view
    // comes round from the top.
    SuperPattern& down = pattern(
        {integerParameter(1, 2), integerParameter(2, 2), integerParameter(39, 2), numberParameter(40, 120)});
    down.buildRects(Vec2i(200, 200));
    EXPECT_EQ(originOf(down.rects()[1]), Vec2(100, 120));
    // The cell at y = 100 moves to 220, past the view height of 200, and comes back at 220 - 200 =
    // 20.
    EXPECT_EQ(originOf(down.rects()[3]), Vec2(100, 20));
}

TEST_F(SuperPatternCells, CountsAtOrBelowZeroKeepThePreviousAndHugeOnesAreHeld) {
    SuperPattern& none = pattern({integerParameter(1, 0), integerParameter(2, -4)});
    // Nothing came before on a new effect, so the count that is kept is the initial 1.
    EXPECT_EQ(none.values().columns, 1);
    EXPECT_EQ(none.values().rows, 1);
    none.buildRects(Vec2i(100, 100));
    EXPECT_EQ(none.rects().size(), 1u);
    EXPECT_EQ(none.computeUniforms(Vec2i(100, 100), Vec2(100, 100)).shapeSize, Vec2(100, 100));

    SuperPattern& huge = pattern({integerParameter(1, 1000000), integerParameter(2, 1000000)});
    // Two limits apply in turn: values() is held to kMaxCells, then cellCounts() allows at most
    // one cell per pixel, giving 100 * 50 = 5000 rectangles of 1 by 1.
    EXPECT_EQ(huge.values().columns, SuperPattern::kMaxCells);
    // Also held to the view in pixels.
    EXPECT_EQ(huge.cellCounts(Vec2i(100, 50)), Vec2i(100, 50));
    huge.buildRects(Vec2i(100, 50));
    EXPECT_EQ(huge.rects().size(), 5000u);
    EXPECT_EQ(huge.computeUniforms(Vec2i(100, 50), Vec2(100, 100)).shapeSize, Vec2(1, 1));
    // An empty view has no cells at all.
    huge.buildRects(Vec2i(0, 50));
    // The same object held 5000 rectangles a moment ago, so buildRects() must clear the old list
    // even when it adds nothing.
    EXPECT_TRUE(huge.rects().empty());

    // Over frames: a count of 0 later keeps the one before.
    mPattern = std::make_unique<SuperPattern>(mOwner);
    mPattern->load(kytest::parseJson(R"({"name":"ZU_Super_Pattern","data":[
        {"param_index":1,"type":10,"start_frame":0,"frames":2,"value":[6,0]}]})"),
                   nullptr);
    // Frame 0 has to be updated first: it sets the 6 that the 0 of frame 1 then leaves in place.
    mPattern->update(TimeUnit(int64_t{0}, 25.0));
    mPattern->update(TimeUnit(int64_t{1}, 25.0));
    EXPECT_EQ(mPattern->values().columns, 6);
}

TEST_F(SuperPatternCells, WipeAnglesAreReducedIntoOneTurn) {
    EXPECT_FLOAT_EQ(SuperPattern::reducedAngle(-10.0f), 350.0f);
    EXPECT_FLOAT_EQ(SuperPattern::reducedAngle(400.0f), 40.0f);
    // The range excludes its upper end, so a full turn becomes 0 and not 360.
    EXPECT_FLOAT_EQ(SuperPattern::reducedAngle(360.0f), 0.0f);
    // The quadrant of the reduced angle picks the corner where the wipe starts; corner holds the
    // two ends of the diagonal through it. For example 719 reduces to 359, in the last quadrant,
    // and starts at (0, 108).
    const struct {
        float angle;
        Vec2 start;
        Vec4 corner;
    } cases[] = {{0, {0, 0}, {0, 0, 192, 108}},     {45, {0, 0}, {0, 0, 192, 108}},
                 {90, {192, 0}, {192, 0, 0, 108}},  {200, {192, 108}, {0, 0, 192, 108}},
                 {-10, {0, 108}, {192, 0, 0, 108}}, {400, {0, 0}, {0, 0, 192, 108}},
                 {719, {0, 108}, {192, 0, 0, 108}}};
    for (const auto& c : cases) {
        SuperPattern& p = pattern({numberParameter(11, c.angle)});
        const SuperPattern::Uniforms u = p.computeUniforms(Vec2i(192, 108), Vec2(100, 100));
        EXPECT_EQ(u.linearTransitionStartPoint, c.start) << c.angle;
        EXPECT_EQ(u.linearTransitionCorner, c.corner) << c.angle;
    }
}

TEST_F(SuperPatternCells, MirrorModesAndScaledLengths) {
    // Mode minus one acts as two bits, the low one for x and the high one for y: mode 3 gives 2,
    // which mirrors y only.
    const struct {
        int mode;
        Vec2 mirror;
    } modes[] = {{1, {0, 0}}, {2, {1, 0}}, {3, {0, 1}}, {4, {1, 1}}};
    for (const auto& m : modes) {
        SuperPattern& p = pattern({integerParameter(8, m.mode)});
        EXPECT_EQ(p.computeUniforms(Vec2i(100, 100), Vec2(1, 1)).mirror, m.mirror) << m.mode;
    }
    // Fit mode 4 takes its edge from the whole view.
    SuperPattern& whole = pattern({integerParameter(1, 4), integerParameter(6, 4)});
    // Four columns make cells 25 pixels wide, yet the edge is 1 / 80, from the shorter side of the
    // 100 by 80 view.
    EXPECT_FLOAT_EQ(whole.computeUniforms(Vec2i(100, 80), Vec2(1, 1)).edgeSize, 1.0f / 80.0f);
    // Lengths in layer pixels follow the preview scale.
    mFixture.root().renderSettings()->setPreviewScale(50);
    SuperPattern& half = pattern({numberParameter(16, 40), numberParameter(45, 10), numberParameter(40, 8)});
    EXPECT_FLOAT_EQ(half.values().offsetX, 20.0f);
    EXPECT_FLOAT_EQ(half.values().gapX, 5.0f);
    EXPECT_FLOAT_EQ(half.values().staggerAmount, 4.0f);
}

TEST_F(SuperPatternCells, OnlyThePiecesOfTheProgramMarkItForRebuilding) {
    mPattern = std::make_unique<SuperPattern>(mOwner);
    mPattern->load(kytest::parseJson(R"({"name":"ZU_Super_Pattern","data":[
        {"param_index":3,"type":10,"start_frame":0,"frames":4,"value":[2,2,5,5]},
        {"param_index":12,"type":5,"start_frame":0,"frames":4,"value":[0,30,60,90]},
        {"param_index":7,"type":5,"frames":1,"value":0}]})"),
                   nullptr);
    SuperPattern& p = *mPattern;
    p.update(TimeUnit(int64_t{0}, 25.0));
    EXPECT_TRUE(p.programStale()) << "no program yet";
    // Values that are not pieces do not mark it; the clip flag outside fit
    // mode 4 is always on.
    EXPECT_TRUE(p.values().clipToCell);
    EXPECT_FALSE(p.values().clipRead);
    EXPECT_TRUE(p.hasKnownPieces());
    const std::string two = SuperPattern::fragmentSource(2, 1, 0, true);
    const std::string five = SuperPattern::fragmentSource(5, 1, 0, true);
    EXPECT_NE(two, five);
    // The clip argument is compared in fit mode 4, the one mode where the flag is not forced on.
    EXPECT_NE(SuperPattern::fragmentSource(5, 4, 0, false), SuperPattern::fragmentSource(5, 4, 0, true));
    EXPECT_NE(SuperPattern::fragmentSource(5, 1, 1, true), five);
    // Unknown kinds or fit modes name no piece.
    SuperPattern& unknown = pattern({integerParameter(3, 12)});
    EXPECT_FALSE(unknown.hasKnownPieces());
    SuperPattern& unknownFit = pattern({integerParameter(6, 0)});
    EXPECT_FALSE(unknownFit.hasKnownPieces());
}

}  // namespace
