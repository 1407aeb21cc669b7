/*
 * Checks that reversing a set of keyframes gives the same motion played backwards. The helpers
 * build a map of keyframes and load it into managers; the playback tests compare the original at a
 * key with the reversal at 3000 minus that key. The other tests look at the reversed data itself:
 * which easing type mirrors which, how a path is turned, and where each easing moves when its span
 * changes direction. Since the earlier keyframe of a span holds its easing, reversal has to hand
 * it to the keyframe at the span's other end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Render/Edit/KYZUKeyframeReversal.h"
#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"

using namespace KYEdit;

namespace {

using Frames = std::map<int64_t, KYZUKeyFrameData>;

KYZUKeyFrameData frame(float value, int type, const KYZUSegmentPath& path = KYZUSegmentPath()) {
    KYZUKeyFrameData made;
    made.type = type;
    made.value = KYZUVariant(value);
    made.path = path;
    return made;
}

void fill(KYKeyframeManagerImpl& manager, const Frames& frames) {
    for (const auto& [key, data] : frames) {
        // A path keyframe has to be added together with its curve; addKeyframe takes a type number
        // only and would lose it.
        if (data.type == KYZUProgressInterpolatorPath) {
            manager.addPathKeyframe(key, data.value, data.path);
        } else {
            manager.addKeyframe(key, data.value, data.type);
        }
    }
}

// A value-over-time curve from (x0, y0) to (x1, y1) bowed by two control
// points given as shares of the box between its ends.
KYZUSegmentPath bowed(float x0, float y0, float x1, float y1, float a, float b, float c, float d) {
    KYZUSegmentPath path;
    path.moveTo(x0, y0);
    const float w = x1 - x0;
    const float h = y1 - y0;
    path.bezierTo(x0 + a * w, y0 + b * h, x0 + c * w, y0 + d * h, x1, y1);
    return path;
}

// Keys 0, 1000 and 3000 (spans of unequal length) with the values 40, 280
// and 160 (a rise, then a fall), both spans easing by the type.
Frames eachSpan(int type, const KYZUSegmentPath& path = KYZUSegmentPath()) {
    // The last keyframe is plainly linear because no span follows it, so its easing is never
    // played.
    return Frames{{0, frame(40.0f, type, path)}, {1000, frame(280.0f, type, path)}, {3000, frame(160.0f, 1)}};
}

// The reversed motion at every key is the original one at 3000 minus it,
// the keyframes' own keys included.
void expectPlaysBackwards(const Frames& original, const std::string& what) {
    KYKeyframeManagerImpl forwards(nullptr);
    fill(forwards, original);
    KYKeyframeManagerImpl backwards(nullptr);
    fill(backwards, KYZUKeyframeReversal::reversedKeyframes(original, 3000));
    // Steps of 5 from -20 land on the keyframes at 0, 1000 and 3000 and run past both ends, where
    // the end values have to hold in the mirrored motion too.
    for (int64_t key = -20; key <= 3020; key += 5) {
        EXPECT_NEAR(backwards.valueAt(3000 - key).getFloat(), forwards.valueAt(key).getFloat(), 0.01f)
            << what << " at " << key;
    }
}

}  // namespace

// Every one of the 32 curves, on spans that rise and fall, the In and Out
// curves of each family each other's mirror, Hold's a jump at the start.
TEST(EditKeyframeReversal, EveryCurvePlaysBackwardsAtTheMirroredKeys) {
    // The path type is left out of the loop because it needs a curve. Type 0 is the hard one: the
    // original shows 40 up to key 1000 and 280 on it, so the reversal must show 280 at key 2000
    // and already 40 right after it.
    for (int type = 0; type <= KYZUProgressInterpolatorBounceInOut; ++type) {
        expectPlaysBackwards(eachSpan(type), "type " + std::to_string(type));
    }
}

TEST(EditKeyframeReversal, MixedEasingsAndPathCurvesPlayBackwards) {
    struct Case {
        const char* what;
        Frames frames;
    };
    // Different easings on the two spans show a reversal that mirrors the curves but leaves them
    // on the wrong keyframe. The last curve runs from (0, 10) to (2, 30) and its control points
    // rise to 1.6 and 1.2 times its height, so neither its own scale nor the overshoot may get
    // lost.
    const Case cases[] = {
        {"a bounce, then a hold", Frames{{0, frame(40.0f, KYZUProgressInterpolatorBounceIn)},
                                         {1000, frame(280.0f, KYZUProgressInterpolatorHold)},
                                         {3000, frame(160.0f, KYZUProgressInterpolatorLinear)}}},
        {"a hold, then an elastic out", Frames{{0, frame(40.0f, KYZUProgressInterpolatorHold)},
                                               {1000, frame(280.0f, KYZUProgressInterpolatorElasticOut)},
                                               {3000, frame(160.0f, KYZUProgressInterpolatorHold)}}},
        {"a unit curve that eases out",
         eachSpan(KYZUProgressInterpolatorPath, bowed(0.0f, 0.0f, 1.0f, 1.0f, 0.1f, 0.8f, 0.3f, 1.0f))},
        {"a curve with ends of its own that overshoots",
         eachSpan(KYZUProgressInterpolatorPath, bowed(0.0f, 10.0f, 2.0f, 30.0f, 0.4f, 1.6f, 0.7f, 1.2f))},
    };
    for (const Case& c : cases) expectPlaysBackwards(c.frames, c.what);
}

TEST(EditKeyframeReversal, EasingsMirrorWithinTheirFamilyAndHoldTurnsIntoAJumpAtTheStart) {
    struct Case {
        int type;
        int reversed;
    };
    // In and Out swap within a family, while linear and the InOut curves are their own mirror. A
    // number that names no curve, such as 77, stays as it is.
    const Case cases[] = {
        {KYZUProgressInterpolatorLinear, KYZUProgressInterpolatorLinear},
        {KYZUProgressInterpolatorQuadraticEaseIn, KYZUProgressInterpolatorQuadraticEaseOut},
        {KYZUProgressInterpolatorQuadraticEaseInOut, KYZUProgressInterpolatorQuadraticEaseInOut},
        {KYZUProgressInterpolatorExponentialOut, KYZUProgressInterpolatorExponentialIn},
        {KYZUProgressInterpolatorElasticIn, KYZUProgressInterpolatorElasticOut},
        {KYZUProgressInterpolatorBounceIn, KYZUProgressInterpolatorBounceOut},
        {KYZUProgressInterpolatorBounceInOut, KYZUProgressInterpolatorBounceInOut},
        {77, 77},
    };
    for (const Case& c : cases) {
        const KYZUKeyFrameData reversed = KYZUKeyframeReversal::reversedEasing(frame(2.0f, c.type));
        EXPECT_EQ(reversed.type, c.reversed) << c.type;
        EXPECT_TRUE(reversed.path.empty()) << c.type;
        // Only the easing is mirrored; the value stays with its keyframe.
        EXPECT_FLOAT_EQ(reversed.value.getFloat(), 2.0f);
    }
    const KYZUKeyFrameData jump =
        KYZUKeyframeReversal::reversedEasing(frame(2.0f, KYZUProgressInterpolatorHold));
    // No numbered type jumps at the start of a span, so the reversed hold becomes a path. The
    // asserts stop the test before its three points are indexed.
    ASSERT_EQ(jump.type, KYZUProgressInterpolatorPath);
    const std::vector<KYZUVec2>& points = jump.path.points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x, points[0].x) << "straight up at the start";
    EXPECT_EQ(points[1].y, points[2].y) << "then level to the end";
    // Reversing the jump must recognise its shape and return the numbered hold, not another path;
    // otherwise two reversals would not restore the original.
    EXPECT_EQ(KYZUKeyframeReversal::reversedEasing(jump).type, KYZUProgressInterpolatorHold);

    // A path turned about the middle of its ends: a curve's control points
    // (x1, y1) and (x2, y2) in the unit box become (1 - x2, 1 - y2) and
    // (1 - x1, 1 - y1).
    const KYZUKeyFrameData turned = KYZUKeyframeReversal::reversedEasing(
        frame(2.0f, KYZUProgressInterpolatorPath, bowed(0.0f, 0.0f, 1.0f, 1.0f, 0.1f, 0.8f, 0.3f, 1.0f)));
    ASSERT_EQ(turned.path.count(), 2u);
    // The second control point (0.3, 1) becomes the first, (1 - 0.3, 1 - 1) = (0.7, 0).
    EXPECT_NEAR(turned.path.controlPoint1(0).x, 0.7f, 1e-6f);
    EXPECT_NEAR(turned.path.controlPoint1(0).y, 0.0f, 1e-6f);
    // controlPoint2 is relative to the curve's end at (1, 1), so 1 is added back. The first
    // control point (0.1, 0.8) becomes (0.9, 0.2), stored as (-0.1, -0.8).
    EXPECT_NEAR(1.0f + turned.path.controlPoint2(0).x, 0.9f, 1e-6f);
    EXPECT_NEAR(1.0f + turned.path.controlPoint2(0).y, 0.2f, 1e-6f);
}

TEST(EditKeyframeReversal, TwiceIsTheOriginalAndTheLastKeyframeKeepsTheLastEasing) {
    const Frames original{{0, frame(40.0f, KYZUProgressInterpolatorBounceIn)},
                          {1000, frame(280.0f, KYZUProgressInterpolatorHold)},
                          {1800, frame(100.0f, KYZUProgressInterpolatorCubicInOut)},
                          {3000, frame(160.0f, KYZUProgressInterpolatorSineOut)}};
    const Frames once = KYZUKeyframeReversal::reversedKeyframes(original, 3000);
    std::vector<int64_t> keys;
    for (const auto& [key, data] : once) keys.push_back(key);
    // Each key k becomes 3000 - k: 1800 turns into 1200 and 1000 into 2000.
    EXPECT_EQ(keys, (std::vector<int64_t>{0, 1200, 2000, 3000}));
    EXPECT_FLOAT_EQ(once.at(0).value.getFloat(), 160.0f);
    // This easing comes from the keyframe at 1800, which governed the span up to 3000; that span
    // is now the first. In the same way the bounce of the span from 0 to 1000 ends up at key 2000,
    // mirrored to its Out form.
    EXPECT_EQ(once.at(0).type, KYZUProgressInterpolatorCubicInOut);
    EXPECT_EQ(once.at(1200).type, KYZUProgressInterpolatorPath) << "the hold, reversed";
    EXPECT_EQ(once.at(2000).type, KYZUProgressInterpolatorBounceOut);
    // The easing of the original last keyframe is carried over unmirrored to the new last one. It
    // plays no part there, but keeping it lets a second reversal restore it.
    EXPECT_EQ(once.at(3000).type, KYZUProgressInterpolatorSineOut) << "governs no span";
    EXPECT_FLOAT_EQ(once.at(3000).value.getFloat(), 40.0f);

    const Frames twice = KYZUKeyframeReversal::reversedKeyframes(once, 3000);
    ASSERT_EQ(twice.size(), original.size());
    for (const auto& [key, data] : original) {
        // Asserted because at() throws for a key that is not in the map.
        ASSERT_TRUE(twice.count(key)) << key;
        EXPECT_EQ(twice.at(key).type, data.type) << key;
        EXPECT_FLOAT_EQ(twice.at(key).value.getFloat(), data.value.getFloat()) << key;
        // The hold was a path after the first reversal, so this also shows that no curve is left
        // behind on it.
        EXPECT_TRUE(twice.at(key).path.empty()) << key;
    }
    EXPECT_TRUE(KYZUKeyframeReversal::reversedKeyframes(Frames{}, 3000).empty());
    const Frames single = KYZUKeyframeReversal::reversedKeyframes(Frames{{500, frame(1.0f, 4)}}, 3000);
    ASSERT_EQ(single.size(), 1u);
    // A lone keyframe moves to 3000 - 500 and keeps its type, as there is no span whose easing
    // could be mirrored.
    EXPECT_EQ(single.begin()->first, 2500);
    EXPECT_EQ(single.begin()->second.type, 4);
}
