/*
 * Checks animation tracks read from JSON objects, in which "value" lists the samples and an
 * optional "index" gives the frame of the first one. Most tests build an animation, move it with
 * update() and read the result with value() or apply(). A whole frame picks a sample and a
 * fractional position blends two neighbours, except for texts and the tracking type, which switch
 * at whole frames. Reading a result also clears the dirty mark, so the order of reads and updates
 * decides what the dirty checks see.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <limits>

#include "Render/text/animation/AnimateDocument.h"
#include "Render/text/animation/AnimateFillColor.h"
#include "Render/text/animation/AnimateOpacity.h"
#include "Render/text/animation/AnimatePosition.h"
#include "Render/text/animation/AnimateRotation.h"
#include "Render/text/animation/AnimateScale.h"
#include "Render/text/animation/AnimateSkew.h"
#include "Render/text/animation/AnimateStrokeColor.h"
#include "Render/text/animation/AnimateTracking.h"
#include "Render/text/animation/HsbColor.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::parseJson;

namespace {

// Compares channel by channel with a small tolerance, because blended channels such as 0.2 moved
// halfway to 1 carry float rounding.
void expectColor(const Color& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r(), r, 1e-5f);
    EXPECT_NEAR(c.g(), g, 1e-5f);
    EXPECT_NEAR(c.b(), b, 1e-5f);
    EXPECT_NEAR(c.a(), a, 1e-5f);
}

}  // namespace

TEST(AnimationProperties, TrackSamplesByFrameAndBlendsBetweenFrames) {
    // a, b, c from frame 10.
    const auto doc = parseJson(R"({"index": 10, "value": [2, 6, 10]})");
    // The three samples sit at frames 10, 11 and 12; frames outside that span hold the nearest
    // end.
    AnimateRotation rotation(doc);
    const struct {
        int64_t frame;
        float expected;
    } frames[] = {{5, 2}, {10, 2}, {11, 6}, {12, 10}, {100, 10}, {-1000, 2}};
    // One object serves all cases and the frames jump back and forth, so a result may depend only
    // on the last frame passed.
    for (const auto& c : frames) {
        rotation.update(c.frame);
        EXPECT_FLOAT_EQ(rotation.value(), c.expected) << "frame " << c.frame;
    }
    // A position blends by its fraction: 10.25 gives 2 * 0.75 + 6 * 0.25 = 3 and 11.9 gives 9.6.
    // Huge positions hold an end, and a not-a-number falls back to the first sample instead of
    // spreading into the value.
    const struct {
        double position;
        float expected;
    } positions[] = {{10.25, 2 * 0.75f + 6 * 0.25f},
                     {11.9, 6 * 0.1f + 10 * 0.9f},
                     {12.0, 10},
                     {1e12, 10},
                     {9.5, 2},
                     {10.0, 2},
                     {std::numeric_limits<double>::quiet_NaN(), 2},
                     {-1e12, 2}};
    for (const auto& c : positions) {
        rotation.update(c.position);
        EXPECT_NEAR(rotation.value(), c.expected, 1e-5f) << "position " << c.position;
    }
}

TEST(AnimationProperties, BlendsBelowFrameZeroStayBetweenTheirSamples) {
    // From frame -2: position -1.5 lies halfway between the first two samples.
    const auto doc = parseJson(R"({"index": -2, "value": [0, 10, 20]})");
    AnimateRotation rotation(doc);
    // Position -1.5 has frame -2 as its lower neighbour and a weight of 0.5, so samples 0 and 10
    // give 5.
    rotation.update(-1.5);
    EXPECT_NEAR(rotation.value(), 5.0f, 1e-5f);
    // Just before frame 0 of a track that starts at 0: the first sample, not
    // a value before it.
    const auto fromZero = parseJson(R"({"value": [0, 10]})");
    AnimateRotation other(fromZero);
    // Blending from frame 0 with a weight of -0.5 would extrapolate to -5; the track has to hold
    // 0.
    other.update(-0.5);
    EXPECT_FLOAT_EQ(other.value(), 0.0f);
}

TEST(AnimationProperties, DirtyOnlyOnRealChanges) {
    const auto single = parseJson(R"({"value": [[3, 4]]})");
    AnimatePosition constant(single);
    EXPECT_FALSE(constant.isAnimated());
    // A new animation starts dirty, so its first value counts as a change even if the track has a
    // single sample.
    EXPECT_TRUE(constant.isDirty());
    EXPECT_EQ(constant.value(), Vec2(3, 4));
    EXPECT_FALSE(constant.isDirty());
    // The argument type chooses the kind of update: int64_t is a whole frame, double a position.
    // Neither can change a track with one sample.
    constant.update(int64_t{50});
    constant.update(7.5);
    EXPECT_FALSE(constant.isDirty());

    const auto steps = parseJson(R"({"value": [[0, 0], [0, 0], [1, 0]]})");
    AnimatePosition moving(steps);
    EXPECT_TRUE(moving.isAnimated());
    // Read only to clear the initial dirty mark; without it the check after the next update would
    // fail.
    moving.value();
    // The samples at frames 0 and 1 are equal, so moving between them is no change. The mark
    // follows the value, not the frame.
    moving.update(int64_t{1});
    EXPECT_FALSE(moving.isDirty());
    moving.update(int64_t{2});
    EXPECT_TRUE(moving.isDirty());
    EXPECT_EQ(moving.value(), Vec2(1, 0));
}

TEST(AnimationProperties, TrackValuesAreConverted) {
    // Scale is given in percent and read as a factor: 50 becomes 0.5 and 200 becomes 2.
    const auto scale = parseJson(R"({"value": [[50, 200]]})");
    EXPECT_EQ(AnimateScale(scale).value(), Vec2(0.5f, 2.0f));
    // The text "x" is skipped, which makes 40 the first sample, read as 0.4 without any update.
    const auto opacity = parseJson(R"({"value": ["x", 40, true]})");
    EXPECT_FLOAT_EQ(AnimateOpacity(opacity).value(), 0.4f);

    // A short pair keeps the previous component; elements of another form
    // are skipped.
    const auto pairs = parseJson(R"({"value": [[1, 2], [5], 7, [null, 9]]})");
    AnimatePosition position(pairs);
    // Four elements leave three samples: [5] takes y = 2 from [1, 2], the bare 7 takes no frame,
    // and [null, 9] takes x = 5 from the sample before it.
    const Vec2 expected[] = {{1, 2}, {5, 2}, {5, 9}};
    for (int frame = 0; frame < 3; ++frame) {
        position.update(int64_t{frame});
        EXPECT_EQ(position.value(), expected[frame]) << frame;
    }

    // Wrong "index" and "value" forms leave the defaults.
    const auto wrong = parseJson(R"({"index": 2.5, "value": 3})");
    AnimateOpacity untouched(wrong);
    EXPECT_FLOAT_EQ(untouched.value(), 1.0f);
    // An index of 4000000000 does not fit a signed 32-bit integer and is ignored. The track then
    // starts at frame 0, so frame 1 reads 2; with the index in force it would still hold 1.
    const auto rotation = parseJson(R"({"index": 4000000000, "value": [1, 2]})");
    AnimateRotation unshifted(rotation);
    unshifted.update(int64_t{1});
    EXPECT_FLOAT_EQ(unshifted.value(), 2.0f);
}

TEST(AnimationProperties, SkewFollowsItsTwoTracks) {
    const auto skew = parseJson(R"({"value": [0, 10]})");
    // Without an axis track the second component stays 0.
    AnimateSkew noAxis(skew, nullptr);
    noAxis.update(0.5);
    EXPECT_EQ(noAxis.value(), Vec2(5, 0));
    noAxis.update(int64_t{1});
    EXPECT_EQ(noAxis.value(), Vec2(10, 0));

    const auto axis = parseJson(R"({"index": 1, "value": [0, 90]})");
    AnimateSkew both(skew, &axis);
    // Each track keeps its own start frame. At 1.5 the skew has passed its last sample and holds
    // 10, while the axis is halfway from 0 (frame 1) to 90 (frame 2).
    both.update(1.5);
    EXPECT_EQ(both.value(), Vec2(10, 45));
    both.update(0.25);
    EXPECT_EQ(both.value(), Vec2(2.5f, 0));

    const auto notAnObject = parseJson("[1, 2]");
    // An axis that is not a JSON object counts as no axis; the skew track still works.
    AnimateSkew ignoredAxis(skew, &notAnObject);
    ignoredAxis.update(int64_t{1});
    EXPECT_EQ(ignoredAxis.value(), Vec2(10, 0));
}

TEST(AnimationProperties, TrackingTypeDecidesWhereTheAmountGoes) {
    const auto doc =
        parseJson(R"({"track_type": {"value": [2, 2, 3]}, "amount": {"value": [10, 10.5, 10]}})");
    AnimateTracking tracking(doc);
    // 10.5 is not an integer: the amounts are 10, 10.
    EXPECT_EQ(tracking.value(), Vec2(10, 0));
    // Frame 1 has type 2 and amount 10 just like frame 0, so nothing becomes dirty. Frame 2
    // switches to type 3, which moves the held amount of 10 to the second component.
    tracking.update(int64_t{1});
    EXPECT_FALSE(tracking.isDirty());
    tracking.update(int64_t{2});
    EXPECT_TRUE(tracking.isDirty());
    EXPECT_EQ(tracking.value(), Vec2(0, 10));
    // The type never blends: 1.9 is still frame 1.
    tracking.update(1.9);
    EXPECT_EQ(tracking.value(), Vec2(10, 0));

    // Without a "track_type" the amount is split evenly, 8 into 4 and 4.
    const auto half = parseJson(R"({"amount": {"value": [8]}})");
    EXPECT_EQ(AnimateTracking(half).value(), Vec2(4, 4));
}

TEST(AnimationProperties, ColourMovesAlphaAndBlendsChannels) {
    const Color base(0.2f, 0.4f, 0.6f, 0.8f);
    // No colour and no shift: the channels stay and alpha moves toward the
    // opacity, 1 without an opacity track.
    const auto onlyBrightnessZero = parseJson(R"({"brightness": {"value": [0]}})");
    AnimateFillColor plain(onlyBrightnessZero);
    // The second argument is the weight of the change: alpha goes half the way from 0.8 to 1,
    // which is 0.9.
    expectColor(plain.apply(base, 0.5f), 0.2f, 0.4f, 0.6f, 0.9f);
    EXPECT_FALSE(plain.isDirty());

    const auto colour =
        parseJson(R"({"color": {"value": ["#FF0000", "00FF00", "#"]}, "opacity": {"value": [50]}})");
    AnimateStrokeColor red(colour);
    EXPECT_FALSE(red.isAnimated());  // the two texts without digits are skipped
    // Half the way from the base to opaque-less red: 0.2 to 1 gives 0.6, 0.4 to 0 gives 0.2, 0.6
    // to 0 gives 0.3, and alpha 0.8 to 0.5 gives 0.65.
    expectColor(red.apply(base, 0.5f), 0.6f, 0.2f, 0.3f, 0.65f);
    expectColor(red.apply(base, 1.0f), 1.0f, 0.0f, 0.0f, 0.5f);
}

TEST(AnimationProperties, HueShiftsWrapAndSaturationIsHeld) {
    const auto doc = parseJson(R"({"color": {"value": ["#FF0000"]}, "hue": {"value": [370]}})");
    AnimateFillColor hue(doc);
    // 370 degrees is 10: pure red turned by 10 degrees.
    const Vec3 expected = hsbToRgb(10, 100, 100);
    // At full weight the colour track replaces the blue base, so only the shifted red remains.
    expectColor(hue.apply(Color(0.0f, 0.0f, 1.0f, 1.0f), 1.0f), expected.x(), expected.y(), expected.z(),
                1.0f);

    // With no colour track the shifts act on the base colour. Saturation 100 - 500 is held at 0,
    // which leaves full brightness without colour: white, whatever the hue.
    const auto back = parseJson(R"({"hue": {"value": [-30]}, "saturation": {"value": [-500]}})");
    AnimateFillColor negative(back);
    const Color grey = negative.apply(Color(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    expectColor(grey, 1.0f, 1.0f, 1.0f, 1.0f);
    const auto turn = parseJson(R"({"hue": {"value": [-30]}})");
    const Color magenta = AnimateFillColor(turn).apply(Color(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    // Red has hue 0, and 0 - 30 has to wrap to 330.
    const Vec3 at330 = hsbToRgb(330, 100, 100);
    expectColor(magenta, at330.x(), at330.y(), at330.z(), 1.0f);
}

TEST(AnimationProperties, HsbConversions) {
    // Hue is in degrees, saturation and brightness in percent. Greys and black have no hue or
    // saturation and must give 0 for both; {0.5, 0.25, 0.25} has brightness 50 and saturation (0.5
    // - 0.25) / 0.5 = 50.
    const struct {
        float r, g, b, h, s, v;
    } toHsb[] = {{1, 1, 1, 0, 0, 100}, {1, 0, 0, 0, 100, 100},   {0, 0, 1, 240, 100, 100},
                 {0, 0, 0, 0, 0, 0},   {1, 0, 1, 300, 100, 100}, {0.5f, 0.25f, 0.25f, 0, 50, 50}};
    for (const auto& c : toHsb) {
        const Vec3 hsb = rgbToHsb(c.r, c.g, c.b);
        EXPECT_NEAR(hsb.x(), c.h, 1e-3f);
        EXPECT_NEAR(hsb.y(), c.s, 1e-3f);
        EXPECT_NEAR(hsb.z(), c.v, 1e-3f);
    }
    // Hues outside one turn wrap in both directions: -120 is 240, blue, and 720 is 0, red, here at
    // half brightness.
    const struct {
        int h, s, v;
        float r, g, b;
    } toRgb[] = {{120, 100, 100, 0, 1, 0},  {0, 0, 100, 1, 1, 1},       {60, 100, 100, 1, 1, 0},
                 {-120, 100, 100, 0, 0, 1}, {720, 100, 50, 0.5f, 0, 0}, {300, 100, 100, 1, 0, 1}};
    for (const auto& c : toRgb) {
        const Vec3 rgb = hsbToRgb(c.h, c.s, c.v);
        EXPECT_NEAR(rgb.x(), c.r, 1e-5f) << c.h;
        EXPECT_NEAR(rgb.y(), c.g, 1e-5f) << c.h;
        EXPECT_NEAR(rgb.z(), c.b, 1e-5f) << c.h;
    }
}

TEST(AnimationProperties, DocumentHoldsEachTextUntilTheNextKey) {
    const auto doc = parseJson(
        R"({"value": [{"index": 0, "value": "A"}, {"index": 30, "value": "B"}, {"index": 0, "value": "C"},
                      {"index": 45}, 7]})");  // 45 keeps the text C of the element before
    AnimateDocument document(doc);
    EXPECT_TRUE(document.isAnimated());
    EXPECT_EQ(document.value(), "A");
    // Texts never blend or round up, so 29.9 still shows A. The text C, listed with index 0 after
    // the key at 30, first appears at 45.
    const struct {
        double frame;
        const char* text;
    } cases[] = {{-5, "A"}, {29, "A"}, {29.9, "A"}, {30, "B"}, {44, "B"}, {45, "C"}, {1000, "C"}};
    for (const auto& c : cases) {
        document.update(c.frame);
        EXPECT_EQ(document.value(), c.text) << c.frame;
    }
    // Going back from C to frame 0 changes the text, which marks the document dirty.
    document.update(int64_t{0});
    EXPECT_TRUE(document.isDirty());
    // A fixed text replaces the keys: the document stops being animated, and later updates neither
    // change the text nor mark it dirty.
    document.setText("fixed");
    EXPECT_FALSE(document.isAnimated());
    EXPECT_EQ(document.value(), "fixed");
    document.update(int64_t{30});
    EXPECT_FALSE(document.isDirty());
    EXPECT_EQ(document.value(), "fixed");
}
