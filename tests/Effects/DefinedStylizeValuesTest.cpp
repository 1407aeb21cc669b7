// The values that the definition-driven stylize effects read per frame, and
// what they work out from them on the CPU, without a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/CCRadialBlur.h"
#include "Render/Effects/FaceReshapeEffect.h"
#include "Render/Effects/HalfTone.h"
#include "Render/Effects/Lego.h"
#include "Render/Effects/MoneyFilter.h"
#include "Render/Effects/ShapeEcho.h"
#include "Render/Effects/ZUFill.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "tests/support/DefinitionValues.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MathPrinters.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::colourParameter;
using kytest::DefinitionParameter;
using kytest::numberParameter;
using kytest::pointParameter;

namespace {

// Writes the parameters as a definition under the effect's own match name, loads it without a
// configuration and updates once to frame 0. The effect's values can therefore be read at once,
// while a test that needs another frame has to call update again. Parameters left out of the list
// are absent from the JSON, which is how the tests reach the neutral values.
template <class Effect>
std::unique_ptr<Effect> defined(RenderLayer* owner, const std::vector<DefinitionParameter>& parameters) {
    auto effect = std::make_unique<Effect>(owner);
    effect->load(kytest::parseJson(kytest::definitionJson(Effect::kMatchName, parameters)), nullptr);
    effect->update(TimeUnit(int64_t{0}, 25.0));
    return effect;
}

TEST(RadialBlurValues, ReadTheDefinitionAndHoldTheDrawnQuality) {
    kytest::EffectFixture fixture(64, 64);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    auto blank = defined<CCRadialBlur>(layer, {});
    // With no parameters at all the blur still has a type and a quality; only its amount of 0
    // makes it neutral.
    EXPECT_EQ(blank->blurType(), 6);
    EXPECT_EQ(blank->amount(), 0.0f);
    EXPECT_EQ(blank->quality(), 10.0f);

    auto blur = defined<CCRadialBlur>(layer, {numberParameter(1, 2.7), numberParameter(2, 40),
                                              numberParameter(3, 55), pointParameter(4, 12, 20)});
    // The type is a whole number, and a fraction is cut off rather than rounded: 2.7 gives type 2.
    EXPECT_EQ(blur->blurType(), 2);
    EXPECT_EQ(blur->amount(), 40.0f);
    EXPECT_EQ(blur->quality(), 55.0f);
    EXPECT_EQ(blur->center(), Vec2(12, 20));
    // The clone takes type, amount and quality; the centre comes with the
    // next update.
    CCRadialBlur copy(*blur);
    EXPECT_EQ(copy.blurType(), 2);
    // The clone has loaded the same parameters but has not been updated yet, so its centre is
    // still the start value.
    EXPECT_EQ(copy.center(), Vec2(0, 0));
    copy.update(TimeUnit(int64_t{0}, 25.0));
    EXPECT_EQ(copy.center(), Vec2(12, 20));

    struct Case {
        float quality;
        float drawn;
    };
    // Zero, negative values and NaN are drawn with quality 1, and values above 100 with 100. The
    // lower hold is not a plain minimum of 1, because 0.5 passes through unchanged. NaN needs its
    // own thought in any rewrite, since each ordered comparison with it is false.
    for (const Case& c : {Case{-5, 1}, Case{0, 1}, Case{NAN, 1}, Case{0.5f, 0.5f}, Case{1, 1}, Case{55, 55},
                          Case{100, 100}, Case{1e4f, 100}}) {
        EXPECT_EQ(CCRadialBlur::drawnQuality(c.quality), c.drawn) << c.quality;
    }
}

TEST(RadialBlurValues, EachTypeHasItsLoop) {
    // The loop text pins both the bound and the comparison of the generated shader, and samples is
    // the number of addSample calls expected besides the function's definition.
    struct Case {
        int type;
        const char* loop;
        int samples;
    };
    for (const Case& c : {Case{1, "i <= 250.0", 1}, Case{2, "i <= 250.0", 1}, Case{3, "i <= 250.0", 2},
                          Case{5, "i < 2000.0", 1}, Case{6, "i <= 2000.0", 2}, Case{7, "i < 2000.0", 1}}) {
        const std::string text = CCRadialBlur::fragmentSource(c.type);
        EXPECT_NE(text.find(c.loop), std::string::npos) << c.type;
        size_t calls = 0;
        // Each search starts one character after the last hit; starting at the hit itself would
        // find it again without end.
        for (size_t at = text.find("addSample("); at != std::string::npos;
             at = text.find("addSample(", at + 1))
            ++calls;
        // One definition of the function, then the loop's calls.
        EXPECT_EQ(calls, 1u + c.samples) << c.type;
    }
    // Type 4, and numbers outside the list such as 0, 9 and -1, give a shader without a loop, so
    // nothing is sampled repeatedly.
    for (int type : {4, 0, 9, -1}) {
        EXPECT_EQ(CCRadialBlur::fragmentSource(type).find("for ("), std::string::npos) << type;
    }
}

// Where echo k's transform carries a point: back into the unmoved shape's
// frame.
Vec2 carried(const ShapeEcho::Uniforms& u, int k, const Vec2& p) {
    return u.transforms[static_cast<size_t>(k)].map(p);
}

// Parameters 6, 7 and 9 are given as 0 on purpose, because a missing switch reads as on. Switched
// off, they give the alpha factor -1, the visible background and the stroke mode checked below.
// Instances and sizes are left out and show their start values.
TEST(ShapeEchoValues, StartValuesGiveFiveShrinkingCircles) {
    kytest::EffectFixture fixture(800, 800);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    auto echo =
        defined<ShapeEcho>(layer, {numberParameter(1, 1), pointParameter(4, 400, 400), numberParameter(6, 0),
                                   numberParameter(7, 0), numberParameter(9, 0)});
    const ShapeEcho::Uniforms u = echo->uniforms();
    EXPECT_EQ(u.instances, 5);
    EXPECT_EQ(u.center, Vec2(400, 400));
    EXPECT_EQ(u.shapeSize1, 300.0f);
    EXPECT_EQ(u.shapeSize2, 50.0f);
    EXPECT_EQ(u.alphaFactor, -1.0f);
    EXPECT_EQ(u.bgAlpha, 1.0f);
    // Stroke mode: the stroke's width, alpha and colour.
    EXPECT_EQ(u.drawShadow, 0.0f);
    EXPECT_EQ(u.shadowSize, 10.0f);
    EXPECT_EQ(u.shadowAlpha, 1.0f);
    // Echo k shows the circle of radius 300 scaled by 1 - 0.1 k: 300, 270,
    // 240, 210, 180.
    const float radii[] = {300, 270, 240, 210, 180};
    for (int k = 0; k < 5; ++k) {
        // The transform is the inverse of the echo's own scaling about the centre. For k = 2 the
        // edge point is x = 640, which lies 240 from the centre; 240 / 0.8 = 300 puts it at x =
        // 700, the edge of the unmoved circle.
        const Vec2 edge = carried(u, k, Vec2(400 + radii[k], 400));
        EXPECT_NEAR(edge.x(), 700.0f, 1e-3f) << k;
        EXPECT_NEAR(edge.y(), 400.0f, 1e-3f) << k;
    }
}

TEST(ShapeEchoValues, HoldsInstancesToTheTableAndReadsMissingSwitchesAsOn) {
    kytest::EffectFixture fixture(100, 100);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    // Parameter 18 is the number of instances. It is held to the range 0 to 20, so that an index
    // below it stays inside the table of transforms.
    EXPECT_EQ(defined<ShapeEcho>(layer, {numberParameter(18, 25)})->uniforms().instances, 20);
    EXPECT_EQ(defined<ShapeEcho>(layer, {numberParameter(18, -3)})->uniforms().instances, 0);

    // One unrelated parameter is enough to make a definition in which the switches are missing.
    // They read as on, so compared with the circles above the alpha factor turns to 1, the
    // background alpha to 0, and the mode to shadow.
    auto missing = defined<ShapeEcho>(layer, {numberParameter(2, 40)});
    EXPECT_EQ(missing->values().shapeKind, 1);
    EXPECT_EQ(missing->values().instances, 5);
    EXPECT_TRUE(missing->values().invert);
    EXPECT_TRUE(missing->values().hideBackground);
    EXPECT_TRUE(missing->values().shadowMode);
    EXPECT_EQ(missing->uniforms().alphaFactor, 1.0f);
    EXPECT_EQ(missing->uniforms().bgAlpha, 0.0f);
    EXPECT_FLOAT_EQ(missing->uniforms().shadowAlpha, 0.4f);

    // Echo 10 of scale step 10 % is scaled to nothing: its inverse is the
    // identity, so it shows at the unmoved size.
    auto twelve = defined<ShapeEcho>(layer, {numberParameter(18, 12), numberParameter(25, 15)});
    // The scale of echo k is 1 - 0.1 k, which reaches 0 at k = 10 and has no inverse there. Echo 9
    // is still scaled by 0.1 and keeps a real transform.
    EXPECT_EQ(twelve->uniforms().transforms[10], Affine());
    EXPECT_NE(twelve->uniforms().transforms[9], Affine());

    // The scale is set on the root's settings before the next effect is made and updated. From
    // here lengths are output pixels: the view of 100 becomes 50, the centre (40, 20) becomes (20,
    // 10), and the radius 300 becomes 150.
    fixture.root().renderSettings()->setPreviewScale(50);
    auto half = defined<ShapeEcho>(layer, {pointParameter(4, 40, 20), numberParameter(21, 10)});
    const ShapeEcho::Uniforms u = half->uniforms();
    EXPECT_EQ(u.viewPort, Vec2(50, 50));
    EXPECT_EQ(u.center, Vec2(20, 10));
    EXPECT_EQ(u.shapeSize1, 150.0f);
    EXPECT_EQ(u.shadowSize, 50.0f);
    // Echo 1 is moved 5 output pixels left: the point 5 left of the centre
    // shows the centre.
    const Vec2 moved = carried(u, 1, Vec2(15, 10));
    // Parameter 21 moves the echo by 10 pixels, which is 5 at half scale. The chosen point is the
    // moved centre itself, so the echo's scale of 0.9 does not affect it and only the move shows:
    // 15 + 5 = 20.
    EXPECT_NEAR(moved.x(), 20.0f, 1e-4f);
    EXPECT_NEAR(moved.y(), 10.0f, 1e-4f);
}

TEST(HalfToneValues, RefuseSizesAtOrBelowZeroAndKeepNeutralValues) {
    kytest::EffectFixture fixture(32, 32);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    auto blank = defined<HalfTone>(layer, {});
    EXPECT_EQ(blank->values().size, 0.0f);
    EXPECT_EQ(blank->values().affectType, 0);
    EXPECT_EQ(blank->values().affectRange, 0.0f);
    EXPECT_FALSE(blank->values().hideBackground);
    EXPECT_EQ(blank->values().foreground, Color(1, 1, 1, 1));

    auto refused = defined<HalfTone>(layer, {numberParameter(1, -4)});
    // A refused size leaves the value as it was, which on a new effect is 0.
    EXPECT_EQ(refused->values().size, 0.0f);

    auto tone = std::make_unique<HalfTone>(layer);
    tone->load(kytest::parseJson(R"({"name":"ZU_Half_Tone","data":[
        {"param_index":1,"type":5,"frames":3,"value":[12,0,-1]},
        {"param_index":7,"type":5,"frames":1,"value":3},
        {"param_index":8,"type":5,"frames":1,"value":40}]})"),
               nullptr);
    // The size lives on in the effect between updates, so the order of the frames matters. Frame 0
    // sets 12, frames 1 and 2 bring 0 and -1, which are refused, and frame 9 lies past the end of
    // the track. Starting at frame 1 would not give 12.
    for (int64_t frame : {0, 1, 2, 9}) {
        tone->update(TimeUnit(frame, 25.0));
        EXPECT_EQ(tone->values().size, 12.0f) << frame;
    }
    // The choice is counted from 1 in the definition and from 0 in the effect, so 3 becomes 2. The
    // range is a percentage: 40 becomes 0.4.
    EXPECT_EQ(tone->values().affectType, 2);
    EXPECT_FLOAT_EQ(tone->values().affectRange, 0.4f);
    // A choice outside the list falls back to type 0 instead of being held at the last type.
    EXPECT_EQ(defined<HalfTone>(layer, {numberParameter(7, 9)})->values().affectType, 0);
}

TEST(BrickValues, CountBricksInWholeNumbersWithAtLeastOnePixelEach) {
    // The cases keep a pointer to these settings, so they have to live until the loop over the
    // cases is done. A null pointer stands for full scale.
    RenderSettings half;
    half.setPreviewScale(50);
    struct Case {
        Vec2i view;
        int cell;
        const RenderSettings* settings;
        Vec2 grid;
    };
    const Case cases[] = {
        {{1920, 1080}, 20, nullptr, {96, 54}},
        {{1910, 1080}, 20, nullptr, {95, 54}},
        {{960, 540}, 20, &half, {96, 54}},
        // A brick of 1 at half scale is 0 pixels: held at 1.
        {{960, 540}, 1, &half, {960, 540}},
        {{960, 540}, 0, nullptr, {960, 540}},
        // A view narrower than a brick still has one.
        {{10, 10}, 20, nullptr, {1, 1}},
    };
    for (const Case& c : cases) {
        // The division drops the remainder: 1910 / 20 gives 95 bricks, not 95.5. At half scale a
        // brick of 20 covers 10 pixels, so the view of 960 by 540 has the same 96 by 54 bricks as
        // the full picture.
        EXPECT_EQ(Lego::gridResolution(c.view, c.cell, c.settings), c.grid) << c.view.x() << " / " << c.cell;
    }

    kytest::EffectFixture fixture(32, 32);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    // The cell size loses its fraction and is not allowed below 0. A size of 0 is accepted here,
    // because gridResolution later holds the brick at one pixel.
    EXPECT_EQ(defined<Lego>(layer, {numberParameter(1, 20.8)})->cellSize(), 20);
    EXPECT_EQ(defined<Lego>(layer, {numberParameter(1, -20)})->cellSize(), 0);
}

TEST(EngravingValues, KeepNeutralValuesForMissingParameters) {
    kytest::EffectFixture fixture(32, 32);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    // The values are copied into a local, because the effect itself is a temporary that is
    // destroyed at the end of this statement.
    const MoneyFilter::Values blank = defined<MoneyFilter>(layer, {})->values();
    EXPECT_EQ(blank.waveWidth, 10.0f);
    EXPECT_EQ(blank.waveHeight, 0.0f);
    EXPECT_EQ(blank.threshold, 0.0f);
    EXPECT_FALSE(blank.pictureColors);
    EXPECT_FALSE(blank.hidePaper);
    const MoneyFilter::Values given =
        defined<MoneyFilter>(layer,
                             {numberParameter(3, 80), colourParameter(4, "[0,0,0,1]"), numberParameter(7, 1)})
            ->values();
    // The threshold arrives as a percentage: 80 becomes 0.8.
    EXPECT_FLOAT_EQ(given.threshold, 0.8f);
    EXPECT_EQ(given.lineColor, Color(0, 0, 0, 1));
    EXPECT_TRUE(given.hidePaper);
}

// The stop parameters of stop i: colour, opacity, position.
void addStop(std::vector<DefinitionParameter>& parameters, int i, float grey, float opacity, float position) {
    // A stop takes three parameters in a row, and the next stop starts five further on: stop 0 has
    // 13, 14 and 15, stop 1 has 18, 19 and 20, and stop 10 has 63, 64 and 65.
    const std::string g = std::to_string(grey);
    parameters.push_back(colourParameter(5 * i + 13, ("[" + g + "," + g + "," + g + ",1]").c_str()));
    parameters.push_back(numberParameter(5 * i + 14, opacity));
    parameters.push_back(numberParameter(5 * i + 15, position));
}

TEST(FillValues, BuildTheRampFromTheStops) {
    kytest::EffectFixture fixture(32, 32);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    std::vector<DefinitionParameter> parameters = {numberParameter(1, 2), numberParameter(10, 1),
                                                   numberParameter(11, 3)};
    // Parameter 11 is one less than the number of stops, so the 3 above asks for all four added
    // here. They are added out of order and with two at 70 %, to exercise both sorting and
    // merging.
    addStop(parameters, 0, 0.1f, 100, 70);
    addStop(parameters, 1, 0.2f, 50, 20);
    addStop(parameters, 2, 0.3f, 100, 70);
    addStop(parameters, 3, 0.4f, 100, 0);
    auto fill = defined<ZUFill>(layer, parameters);
    // Sorted by position; the later of two stops at 70 % keeps its colour.
    const std::vector<ZUFill::ColorStop> stops = fill->colorStops();
    // Four stops go in and three come out, since the two at 70 % become one. The check has to stop
    // the test on failure, because the elements are indexed next.
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_FLOAT_EQ(stops[0].position, 0.0f);
    EXPECT_FLOAT_EQ(stops[1].position, 0.2f);
    EXPECT_FLOAT_EQ(stops[2].position, 0.7f);
    // The stop's opacity of 50 % becomes the alpha of its colour.
    EXPECT_EQ(stops[1].color, Color(0.2f, 0.2f, 0.2f, 0.5f));
    EXPECT_EQ(stops[2].color, Color(0.3f, 0.3f, 0.3f, 1.0f));

    // 50 stops asked for: the 11 there are slots for.
    std::vector<DefinitionParameter> many = {numberParameter(1, 2), numberParameter(10, 1),
                                             numberParameter(11, 49)};
    // The positions run from 0 to 90 in steps of 9, so no two stops merge and the count shows the
    // limit alone.
    for (int i = 0; i < 11; ++i) addStop(many, i, 0.5f, 100, static_cast<float>(i * 9));
    EXPECT_EQ(defined<ZUFill>(layer, many)->colorStops().size(), 11u);

    // Solid: one stop of the solid colour.
    auto solid = defined<ZUFill>(
        layer, {numberParameter(1, 1), numberParameter(10, 6), colourParameter(2, "[1,0,0,1]")});
    ASSERT_EQ(solid->colorStops().size(), 1u);
    EXPECT_EQ(solid->colorStops()[0].color, Color(1, 0, 0, 1));
}

TEST(FillValues, PutsTheFocusJustInsideTheCircleAndTurnsIt) {
    kytest::EffectFixture fixture(32, 32);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    auto full = defined<ZUFill>(layer, {numberParameter(1, 3), numberParameter(10, 1), numberParameter(5, 40),
                                        pointParameter(6, 100, 50), numberParameter(8, 100)});
    EXPECT_EQ(full->complexPoint(), Vec2(100, 50));
    EXPECT_EQ(full->radius(), 40.0f);
    // The strength of 100 % would put the focus on the circle at 40 from the centre; it is held at
    // 39, giving x = 100 + 39.
    EXPECT_EQ(full->extent(), Vec2(139, 50));
    auto turned =
        defined<ZUFill>(layer, {numberParameter(1, 3), numberParameter(10, 1), numberParameter(5, 40),
                                pointParameter(6, 100, 50), numberParameter(7, 90), numberParameter(8, 50)});
    // At 50 % the focus lies 20 from the centre, and the turn of 90 degrees takes it from (120,
    // 50) to (100, 30). The comparison allows a small error, because the cosine of 90 degrees is
    // not exactly 0 in floating point.
    EXPECT_NEAR(turned->extent().x(), 100.0f, 1e-4f);
    EXPECT_NEAR(turned->extent().y(), 30.0f, 1e-4f);
}

TEST(FillValues, DrawsSolidAndNormalOutsideTheListsWithOneWarning) {
    kytest::EffectFixture fixture(32, 32);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    // The capture has to exist before the effect is made, because defined() already updates once
    // and can log then.
    kytest::LogCapture log;
    auto fill = defined<ZUFill>(layer, {});
    fill->update(TimeUnit(int64_t{1}, 25.0));
    EXPECT_EQ(fill->fillType(), -1);
    EXPECT_EQ(fill->blendMode(), -1);
    EXPECT_EQ(ZUFill::drawnFillType(fill->fillType()), 0);
    EXPECT_EQ(ZUFill::drawnBlendMode(fill->blendMode()), 0);
    // Two values are outside their lists and the effect has been updated twice, yet the warning
    // appears once.
    EXPECT_EQ(log.count("outside its list"), 1u);
    // The shader source applies the same fallback itself, so raw values may be passed to it.
    EXPECT_EQ(ZUFill::fragmentSource(-1, 9), ZUFill::fragmentSource(0, 0));
    EXPECT_EQ(ZUFill::drawnFillType(4), 0);
    EXPECT_EQ(ZUFill::drawnBlendMode(5), 5);
}

TEST(FaceReshapeFaces, TakeTheirEyesFromAFullFace) {
    kytest::EffectFixture fixture(32, 32);
    FaceReshapeEffect effect(fixture.addLayer("owner"));
    // The 136 numbers are 68 points stored as x, y pairs: point i has its x at 2 * i and its y at
    // 2 * i + 1.
    std::vector<float> face(136, 0.0f);
    face[72] = 10;  // point 36
    face[78] = 30;  // point 39
    face[84] = 70;  // point 42
    face[90] = 90;  // point 45
    for (int i : {73, 79, 85, 91}) face[static_cast<size_t>(i)] = 40;
    effect.addFace(face.data(), face.size());
    effect.addFace(face.data(), 0);
    effect.addFace(face.data(), 100);
    // Three calls leave two faces, since the one with no numbers adds nothing. The test must stop
    // here if the count is wrong, because the faces are indexed below.
    ASSERT_EQ(effect.faceCount(), 2u);
    // An eye's centre is the middle of its two corners: (10 + 30) / 2 = 20 and (70 + 90) / 2 = 80,
    // which are 60 apart.
    EXPECT_EQ(effect.face(0).mLeftEyeCenter, Vec2(20, 40));
    EXPECT_EQ(effect.face(0).mRightEyeCenter, Vec2(80, 40));
    EXPECT_EQ(effect.face(0).mEyeDistance, 60.0f);
    EXPECT_EQ(effect.face(1).mLandmarks.size(), 100u);
    // The 100 numbers do reach point 45, whose y is at index 91, but the eyes are only worked out
    // for a full face. A shorter one keeps its landmarks and an eye distance of 0.
    EXPECT_EQ(effect.face(1).mEyeDistance, 0.0f);
    effect.addFace(face.data(), face.size());
    effect.addFace(face.data(), face.size());
    EXPECT_EQ(effect.faceCount(), 4u);
    // The clone takes the strengths, never the faces.
    EXPECT_EQ(FaceReshapeEffect(effect).faceCount(), 0u);
    effect.clearFaces();
    EXPECT_EQ(effect.faceCount(), 0u);
}

}  // namespace
