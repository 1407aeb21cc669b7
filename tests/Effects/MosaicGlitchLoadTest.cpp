// The mosaic's and the glitch's data, switches and program texts, and the
// uniforms the mosaic works out, without a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/StepTrack.h"
#include "Render/Effects/SuperGlitch.h"
#include "Render/Effects/SuperMosaic.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/Config.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/MathPrinters.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// Builds an effect without an owner layer and loads one entry into it. The config is needed only
// when the entry's data names a file.
template <class Effect>
std::unique_ptr<Effect> loaded(const std::string& entry, Config* config = nullptr) {
    auto effect = std::make_unique<Effect>(nullptr);
    effect->load(kytest::parseJson(entry), config);
    return effect;
}

// Updates the effect in place and returns the same object, so a read can be chained to the call.
// State carries over from one call to the next, which makes the order of calls in a test matter.
template <class Effect>
Effect& at(Effect& effect, int64_t frame) {
    effect.update(TimeUnit(frame, 25.0));
    return effect;
}

size_t occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    // The search resumes one character after each hit, so overlapping matches count too.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

TEST(StepTrack, HoldsTheValueOfTheGreatestFrameNotAbove) {
    StepTrack track;
    int32_t first = -1;
    // Three of the six entries are dropped: the one whose index is a string, the second one for
    // frame 10, and the one whose value is 3.5. That leaves 1 from frame 0, 2 from frame 10 and 4
    // from frame 20.
    ASSERT_TRUE(track.read(kytest::parseJson(R"({"value":[{"index":10,"value":2},{"index":"x","value":9},
        {"index":0,"value":1},{"index":10,"value":7},{"index":30,"value":3.5},{"index":20,"value":4}]})"),
                           first));
    // The value handed back is that of the first entry in the text, 2, and not that of the lowest
    // frame, 1.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(track.size(), 3u);
    struct Case {
        int64_t frame;
        int32_t value;
    };
    // A frame before the first entry gets the earliest value. The frame 2^40 has only zeros in its
    // low 32 bits, so a lookup that narrowed it to 32 bits would see frame 0 and answer 1 instead
    // of 4.
    for (const Case& c : {Case{-5, 1}, Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{19, 2}, Case{20, 4},
                          Case{int64_t{1} << 40, 4}}) {
        int32_t value = -1;
        EXPECT_TRUE(track.lookup(c.frame, value));
        EXPECT_EQ(value, c.value) << "frame " << c.frame;
    }
    // A failed read leaves the entries of the earlier one in place.
    EXPECT_FALSE(track.read(kytest::parseJson(R"({"value":{}})"), first));
    EXPECT_EQ(track.size(), 3u);
    int32_t untouched = 5;
    EXPECT_FALSE(StepTrack().lookup(0, untouched));
    EXPECT_EQ(untouched, 5);
}

TEST(MosaicComposer, ComposesOnlyWhatTheKeyCalls) {
    // The key holds the shape, the transition and a feather switch. Transition 4 matches none of
    // the three dissolve calls, and shape 1 brings in the square colour.
    const std::string none = SuperMosaic::composeFragment({1, 4, false});
    EXPECT_EQ(none.find("dissolveTransitionLinear(s);"), std::string::npos);
    EXPECT_EQ(none.find("dissolveTransitionRadioIn(s);"), std::string::npos);
    EXPECT_EQ(none.find("dissolveTransitionRadioOut(s);"), std::string::npos);
    EXPECT_NE(none.find("getSquareColor("), std::string::npos);
    EXPECT_EQ(none.find("getTriangleColor("), std::string::npos);

    EXPECT_NE(SuperMosaic::composeFragment({1, 2, false}).find("dissolveTransitionRadioIn(s);"),
              std::string::npos);
    EXPECT_NE(SuperMosaic::composeFragment({1, 3, true}).find("dissolveTransitionRadioOut(s);"),
              std::string::npos);
    // The switch alone decides whether the text divides by dissolveFeather.
    EXPECT_NE(SuperMosaic::composeFragment({2, 1, true}).find("dissolveFeather /"), std::string::npos);
    EXPECT_EQ(SuperMosaic::composeFragment({2, 1, false}).find("dissolveFeather /"), std::string::npos);

    // Main calls the triangle colour for every shape with the bit of 2 set,
    // and the triangle functions come with it; other shapes call nothing.
    for (int shape : {2, 3, 6, 7}) {
        const std::string text = SuperMosaic::composeFragment({shape, 1, false});
        // Exactly one definition and one call: a second definition with the same signature would
        // not compile.
        EXPECT_EQ(occurrences(text, "vec4 getTriangleColor("), 1u) << shape;
        EXPECT_EQ(occurrences(text, "getTriangleColor(texCoords"), 1u) << shape;
        EXPECT_EQ(text.find("getSquareColor("), std::string::npos) << shape;
    }
    // 5 has its lowest bit set, as 1 does, yet it gets no square colour. The square is therefore
    // not chosen by that bit, while the triangle does follow the bit of 2.
    for (int shape : {0, 4, 5, 8}) {
        const std::string text = SuperMosaic::composeFragment({shape, 1, false});
        EXPECT_EQ(text.find("Color(texCoords"), std::string::npos) << shape;
        EXPECT_EQ(text.find("MosicSample(vec2 pixel"), std::string::npos) << shape;
    }
}

TEST(MosaicUniforms, FollowTheValuesTheBoundsAndTheScale) {
    LayerBounds bounds;
    bounds.init(Vec2i(200, 100));
    SuperMosaic::Params params;
    // Null settings mean full scale.
    SuperMosaic::Uniforms u = SuperMosaic::uniformsFor(params, bounds, nullptr);
    EXPECT_FLOAT_EQ(u.fadePercent, -0.1f);
    EXPECT_EQ(u.normalBlockSize, Vec2(10, 10));
    EXPECT_EQ(u.maxBlockSize, Vec2(20, 20));
    EXPECT_EQ(u.texSize, Vec2(200, 100));
    // Half the diagonal of the 200 by 100 bounds, from half sides of 100 and 50.
    EXPECT_FLOAT_EQ(u.maxSideLength, std::sqrt(100.0f * 100.0f + 50.0f * 50.0f));
    EXPECT_EQ(u.useAlpha, 1.0f);

    params.mDissolve = 0.25f;
    params.mDirection = 90.0f;
    params.mSize = 12;
    params.mRatio = 1.5f;
    params.mSizeLevel = 2;
    params.mFeather = 7;
    params.mUseAlpha = 0;
    u = SuperMosaic::uniformsFor(params, bounds, nullptr);
    EXPECT_FLOAT_EQ(u.fadePercent, 0.25f);
    // The direction changes sign before it is used. A direction of 90 therefore starts at (0,
    // 100), the corner that -90 has in the table of the next test, not the one that 90 has there.
    EXPECT_FLOAT_EQ(u.linearTransitionAngle, -90.0f * 0.017453292f);
    ASSERT_TRUE(u.hasLinearPoints);
    EXPECT_EQ(u.linearTransitionStartPoint, Vec2(0, 100));
    EXPECT_EQ(u.linearTransitionCorner, Vec4(200, 0, 0, 100));
    // The ratio widens only the width: 12 * 1.5 = 18 by 12. Size level 2 multiplies both sides by
    // 4, which gives 72 by 48.
    EXPECT_EQ(u.normalBlockSize, Vec2(18, 12));
    EXPECT_EQ(u.maxBlockSize, Vec2(72, 48));
    EXPECT_EQ(u.dissolveFeather, 7.0f);
    EXPECT_EQ(u.useAlpha, 0.0f);

    // At a preview scale of 50 the blocks and the feather halve with the output.
    RenderSettings half;
    half.setPreviewScale(50);
    const SuperMosaic::Uniforms scaled = SuperMosaic::uniformsFor(params, bounds, &half);
    EXPECT_EQ(scaled.normalBlockSize, Vec2(9, 6));
    // Half of 7 is 3.5, and the fraction is dropped.
    EXPECT_EQ(scaled.dissolveFeather, 3.0f);
    EXPECT_EQ(scaled.texSize, Vec2(100, 50));
    EXPECT_EQ(scaled.linearTransitionStartPoint, Vec2(0, 50));
    // A block never falls below one pixel.
    params.mSize = 1;
    RenderSettings tenth;
    tenth.setPreviewScale(10);
    // A size of 1 at a scale of 10 would be 0.1 pixel and is raised to 1.
    EXPECT_EQ(SuperMosaic::uniformsFor(params, bounds, &tenth).normalBlockSize.y(), 1.0f);
}

TEST(MosaicUniforms, LinearFrontStartsAtTheCornerOfTheReducedAngle) {
    struct Case {
        float degrees;
        Vec2 start;
        Vec4 corner;
    };
    // Whole turns are taken off first, so -450 acts as -90 and 720 as 0. The corner value holds
    // both ends of the diagonal on which the start lies: (0, 0) to (40, 30), or (40, 0) to (0,
    // 30).
    const Case cases[] = {
        {0, {0, 0}, {0, 0, 40, 30}},     {45, {0, 0}, {0, 0, 40, 30}},   {90, {40, 0}, {40, 0, 0, 30}},
        {180, {40, 30}, {0, 0, 40, 30}}, {-90, {0, 30}, {40, 0, 0, 30}}, {-450, {0, 30}, {40, 0, 0, 30}},
        {720, {0, 0}, {0, 0, 40, 30}},
    };
    for (const Case& c : cases) {
        Vec2 start;
        Vec4 corner;
        ASSERT_TRUE(SuperMosaic::linearTransitionPoints(c.degrees, Vec2(40, 30), start, corner)) << c.degrees;
        EXPECT_EQ(start, c.start) << c.degrees;
        EXPECT_EQ(corner, c.corner) << c.degrees;
    }
    Vec2 start(7, 7);
    Vec4 corner;
    // NaN has no corner: the call answers false and leaves the start point as it was.
    EXPECT_FALSE(SuperMosaic::linearTransitionPoints(NAN, Vec2(40, 30), start, corner));
    EXPECT_EQ(start, Vec2(7, 7));
}

TEST(SuperMosaic, ReadsInlineArraysByPositionAndRefusesBadOnes) {
    // Thirteen entries, read strictly by position. The fourth, seventh and tenth are percentages,
    // so 50, 20 and 40 are stored as 0.5, 0.2 and 0.4.
    auto full = loaded<SuperMosaic>(R"({"data":[2,16,1.5,50,3,7,20,9,3,40,4,30,0]})");
    const SuperMosaic::Params& p = full->params();
    EXPECT_EQ(p.mShapeType, 2);
    EXPECT_EQ(p.mSize, 16);
    EXPECT_EQ(p.mRatio, 1.5f);
    EXPECT_FLOAT_EQ(p.mSizeRandom, 0.5f);
    EXPECT_EQ(p.mSizeLevel, 3);
    EXPECT_EQ(p.mSizeRandomSeed, 7);
    EXPECT_FLOAT_EQ(p.mDissolve, 0.2f);
    EXPECT_EQ(p.mDissolveRandomSeed, 9);
    EXPECT_EQ(p.mTransitionType, 3);
    EXPECT_FLOAT_EQ(p.mTransitionProgress, 0.4f);
    EXPECT_EQ(p.mFeather, 4);
    EXPECT_EQ(p.mDirection, 30.0f);
    EXPECT_EQ(p.mUseAlpha, 0);
    EXPECT_EQ(full->renderParam(), (MosaicRenderParam{2, 3, true}));
    EXPECT_FALSE(full->isAnimated());

    // Twelve entries: the shape type is passed over and use-alpha keeps its value.
    auto twelve = loaded<SuperMosaic>(R"({"data":[2,16,1,0,1,0,0,0,2,0,0,0]})");
    EXPECT_EQ(twelve->params().mShapeType, 1);
    EXPECT_EQ(twelve->params().mSize, 16);
    EXPECT_EQ(twelve->params().mTransitionType, 2);
    EXPECT_EQ(twelve->params().mUseAlpha, 1);

    // In turn: eleven entries, a fraction for the whole-number size, a string, a number beyond 32
    // bits, and an object whose size is not a track. One bad entry refuses the whole array, so the
    // size stays at its default of 10 even where its own entry was good.
    for (const char* bad :
         {R"({"data":[1,16,1,0,1,0,0,0,2,0,0]})", R"({"data":[1,16.5,1,0,1,0,0,0,2,0,0,0,1]})",
          R"({"data":[1,16,"1",0,1,0,0,0,2,0,0,0,1]})", R"({"data":[1,16,1,0,1,0,0,0,2,0,0,0,1e12]})",
          R"({"data":{"size":3}})"}) {
        EXPECT_EQ(loaded<SuperMosaic>(bad)->params().mSize, 10) << bad;
    }
    // Sizes and ratios of 0 or less are refused.
    auto zero = loaded<SuperMosaic>(R"({"data":[1,0,-2,0,1,0,0,0,1,0,0,0,1]})");
    EXPECT_EQ(zero->params().mSize, 10);
    EXPECT_EQ(zero->params().mRatio, 1.0f);
}

TEST(SuperMosaic, TakesNamedTracksFromADataFile) {
    kytest::GraphTestTemplate folder;
    folder.writeData("one.json", R"({"shape_type":{"value":[{"index":0,"value":2}]}})");
    // Tracks come in two forms. A list of index and value pairs holds each value until the next
    // index; a start index with a plain list gives one value per frame, so the sizes 8, 12, 0 and
    // 20 belong to frames 5 to 8. The text for "feather" and the name "unknown" do not stop the
    // other tracks from loading.
    folder.writeData("runs.json", R"({
        "transition_type":{"value":[{"index":0,"value":1},{"index":10,"value":3}]},
        "size":{"index":5,"value":[8,12,0,20]},
        "dissolve":{"index":0,"value":[0,50]},
        "direction":{"index":0,"value":[90]},
        "feather":"wide",
        "unknown":{"index":0,"value":[1,2]}})");
    folder.writeData("list.json", R"([1,2,3])");

    // A one-entry track sets its value at load time and is not looked up.
    auto one = loaded<SuperMosaic>(R"({"data":"one.json"})", &folder.config());
    EXPECT_TRUE(one->isAnimated());
    EXPECT_EQ(one->params().mShapeType, 2);
    EXPECT_EQ(one->renderParam().mShapeType, 2);
    EXPECT_EQ(at(*one, 30).params().mShapeType, 2);

    auto runs = loaded<SuperMosaic>(R"({"data":"runs.json"})", &folder.config());
    // Loading already applies the first value of each track, before any update.
    EXPECT_EQ(runs->params().mSize, 8);
    EXPECT_EQ(runs->params().mDirection, 90.0f);
    EXPECT_EQ(at(*runs, 0).params().mSize, 8);
    // This call has to come before the one for frame 7. The 0 there is refused and the size in
    // force stays, which is 12 only because frame 6 was visited last; straight after frame 0 it
    // would be 8.
    EXPECT_EQ(at(*runs, 6).params().mSize, 12);
    // A size of 0 in a run keeps the size in force.
    EXPECT_EQ(at(*runs, 7).params().mSize, 12);
    // Past its end a run holds the last value.
    EXPECT_EQ(at(*runs, 40).params().mSize, 20);
    EXPECT_FLOAT_EQ(at(*runs, 1).params().mDissolve, 0.5f);
    EXPECT_EQ(at(*runs, 9).renderParam().mTransitionType, 1);
    EXPECT_EQ(at(*runs, 10).renderParam().mTransitionType, 3);

    // The clone copies the values and every track.
    SuperMosaic copy(*runs);
    EXPECT_TRUE(copy.isAnimated());
    EXPECT_EQ(at(copy, 6).params().mSize, 12);
    // The source was left at frame 10 with transition 3; the copy goes back to 1 through its own
    // track.
    EXPECT_EQ(at(copy, 0).renderParam().mTransitionType, 1);
    EXPECT_EQ(copy.programCount(), 0u);

    // A bare array in a file is not read as the inline form, so nothing is taken from it.
    auto list = loaded<SuperMosaic>(R"({"data":"list.json"})", &folder.config());
    EXPECT_FALSE(list->isAnimated());
    EXPECT_EQ(list->params().mSize, 10);
}

TEST(SuperGlitch, ReadsTypeAndSpeedInlineOrAsTracks) {
    auto inline_ = loaded<SuperGlitch>(R"({"data":[7,2.5]})");
    EXPECT_EQ(inline_->glitchType(), 7);
    EXPECT_EQ(inline_->speed(), 2.5f);
    EXPECT_FALSE(inline_->isAnimated());
    // Both entries are needed and the type must be a whole number; otherwise the type keeps its
    // default of 1.
    for (const char* bad : {R"({"data":[7]})", R"({"data":[7.5,2]})", R"({"data":["7",2]})"}) {
        EXPECT_EQ(loaded<SuperGlitch>(bad)->glitchType(), 1) << bad;
    }

    kytest::GraphTestTemplate folder;
    folder.writeData("glitch.json", R"({"type":{"value":[{"index":0,"value":1},{"index":50,"value":2}]},
        "speed":{"index":10,"value":[0,1,3]}})");
    auto tracks = loaded<SuperGlitch>(R"({"data":"glitch.json"})", &folder.config());
    EXPECT_TRUE(tracks->isAnimated());
    EXPECT_EQ(at(*tracks, 49).glitchType(), 1);
    EXPECT_EQ(at(*tracks, 49).speed(), 3.0f);
    EXPECT_EQ(at(*tracks, 50).glitchType(), 2);
    // Going back in time works because the value is looked up from the frame alone.
    EXPECT_EQ(at(*tracks, 11).speed(), 1.0f);
    EXPECT_EQ(at(*tracks, 0).speed(), 0.0f);

    // Type 1 is the slices; every other type is the wave.
    EXPECT_STRNE(SuperGlitch::fragmentSource(1), SuperGlitch::fragmentSource(2));
    EXPECT_STREQ(SuperGlitch::fragmentSource(7), SuperGlitch::fragmentSource(2));
    EXPECT_STREQ(SuperGlitch::fragmentSource(-3), SuperGlitch::fragmentSource(2));
}

}  // namespace
