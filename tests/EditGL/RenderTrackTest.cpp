// The render-track base seen through media tracks over host textures (and a
// bare kind of the test's own for what only other kinds reach): its
// defaults, time window, placement, effect checks, hit test and the GL
// objects it keeps over many frames.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/log/corelog.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::EditTestProject;

namespace {

// A visual kind without material, of a given type and size.
class BareTrack : public KYRenderTrackImpl {
public:
    // Built straight on a composite, without the project's create calls and without a group. The
    // tests keep it on the stack, so it ends before the project declared ahead of it.
    BareTrack(KYCompositeImpl* composite, int type, int size)
        : KYRenderTrackImpl(composite, type), mSize(size) {}
    // Always valid although it has no source, so a refusal in these tests cannot come from the
    // validity of the track.
    bool isValid() override { return true; }
    double resourceDuration() override { return 0.0; }
    KYVideoEngine::Core::AVSource* currentSource() override { return nullptr; }
    KYRenderTrackImpl* clone() override { return nullptr; }
    int width() override { return mSize; }
    int height() override { return mSize; }

private:
    // Used as both width and height. Zero gives the track without area that the fitting test
    // needs.
    int mSize;
};

class RenderTrack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

// Opens the implementation's interface, such as isTransformDirty(), for a track held by its public
// type. Gives null for a track that is not a visual one.
KYRenderTrackImpl* impl(KYZUTrack* track) {
    return dynamic_cast<KYRenderTrackImpl*>(track);
}

}  // namespace

TEST_F(RenderTrack, ANewTrackStandsAtTheCentreAndKeepsItsOffsetWhenMoved) {
    EditTestProject project(320, 180);
    KYZUMediaTrack* track = project.manager().createMediaTrack(project.solid(100, 50, kytest::kRed), nullptr);
    ASSERT_NE(track, nullptr);
    EXPECT_FLOAT_EQ(track->position().x, 160.0f);
    EXPECT_FLOAT_EQ(track->position().y, 90.0f);
    EXPECT_FLOAT_EQ(track->scale().x, 1.0f);
    EXPECT_FLOAT_EQ(track->scale().y, 1.0f);
    EXPECT_FLOAT_EQ(track->rotation(), 0.0f);
    EXPECT_FLOAT_EQ(track->opacity(), 1.0f);
    EXPECT_TRUE(track->isEnabled());
    EXPECT_FALSE(track->isLoop());
    EXPECT_EQ(track->uuid().rfind("track_", 0), 0u);
    EXPECT_EQ(track->type(), KYZUTrackTypeMedia);
    EXPECT_EQ(track->width(), 100);
    EXPECT_EQ(track->height(), 50);

    // The offset is the distance from source start to start time. Setting either of the two moves
    // the other and keeps the offset: start 10 gives source start 10 - 2 = 8, and source start 10
    // gives start 10 + 2 = 12.
    track->setOffset(2.0);
    track->setStartTime(10.0);
    EXPECT_DOUBLE_EQ(track->sourceStart(), 8.0);
    EXPECT_DOUBLE_EQ(track->offset(), 2.0);
    track->setSourceStart(10.0);
    EXPECT_DOUBLE_EQ(track->startTime(), 12.0);
    EXPECT_DOUBLE_EQ(track->offset(), 2.0);
    // The window follows the start time of 12 and not the source start of 10, so 11.5 lies
    // outside.
    EXPECT_TRUE(track->containsTime(12.5));
    EXPECT_FALSE(track->containsTime(11.5));
}

TEST_F(RenderTrack, PlacementChangesBelowTheToleranceMarkNothing) {
    EditTestProject project(64, 36);
    KYZUMediaTrack* track = project.fullFrame(project.manager().addGroupAtIndex(0), kytest::kRed);
    // A new track still has its transform pending. The frame clears that, so that a mark seen
    // later comes from the setters below.
    project.drawAt(0.0);
    KYRenderTrackImpl* base = impl(track);
    ASSERT_FALSE(base->isTransformDirty());

    // Each value is less than a thousandth away from the current one: opacity 1, position (32,
    // 18), rotation 0. The setters drop such a change completely, and opacity() still reads 1 and
    // not 1.0005.
    track->setOpacity(1.0005f);
    track->setPosition(32.0004f, 18.0f);
    track->setRotation(0.0009f);
    EXPECT_FALSE(base->isTransformDirty());
    EXPECT_FLOAT_EQ(track->opacity(), 1.0f);
    // The flip marks the transform even when it is set to false, so another frame is needed to
    // clear the mark before the opacity is tried.
    track->setVerticalFlip(false);
    EXPECT_TRUE(base->isTransformDirty());
    project.drawAt(0.0);
    track->setOpacity(0.5f);
    EXPECT_TRUE(base->isTransformDirty());
    EXPECT_FLOAT_EQ(track->opacity(), 0.5f);
}

TEST_F(RenderTrack, ASingularAffineKeepsTheRotationAndAZeroSizedTrackItsScale) {
    EditTestProject project(64, 36);
    KYZUMediaTrack* track = project.manager().createMediaTrack(project.solid(16, 8, kytest::kRed), nullptr);
    track->setRotation(30.0f);
    // A matrix of zeros has no direction from which an angle could be read, so the old 30 degrees
    // stay, while the translation (5, 6) and the zero scale are taken over.
    track->setAffine(KYZUAffine{0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 6.0f});
    EXPECT_FLOAT_EQ(track->rotation(), 30.0f);
    EXPECT_FLOAT_EQ(track->position().x, 5.0f);
    EXPECT_NEAR(track->scale().x, 0.0f, 1e-5f);

    // A quarter turn at scale 2 comes back as it went in.
    const float c = 2.0f * std::cos(static_cast<float>(M_PI) / 2.0f);
    track->setAffine(KYZUAffine{c, 2.0f, -2.0f, c, 10.0f, 20.0f});
    EXPECT_NEAR(track->rotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(track->scale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(track->affine().b, 2.0f, 1e-5f);

    track->fitToComposite(false, 2);
    // With a margin of 2 on each side the ratios are 60 / 16 = 3.75 and 32 / 8 = 4. The smaller
    // one wins, so the whole track fits. Fitting also centres the track and clears its rotation.
    EXPECT_FLOAT_EQ(track->scale().x, 3.75f);  // (64 - 4) / 16 against (36 - 4) / 8
    EXPECT_FLOAT_EQ(track->position().x, 32.0f);
    EXPECT_FLOAT_EQ(track->rotation(), 0.0f);
    track->fitToComposite(true, 0);
    // With true the larger ratio wins, so the frame is covered: 64 / 16 = 4 against 36 / 8 = 4.5.
    EXPECT_FLOAT_EQ(track->scale().x, 4.5f);

    // A size of 0 would put a zero under both ratios. The fit leaves the scale of 3 alone instead
    // of storing an infinity or a NaN.
    BareTrack empty(project.manager().internal(), KYZUTrackTypeSticker, 0);
    empty.setScale(3.0f, 3.0f);
    empty.fitToComposite(true, 0);
    EXPECT_FLOAT_EQ(empty.scale().x, 3.0f);
    EXPECT_FALSE(std::isnan(empty.scale().y));
}

TEST_F(RenderTrack, ATextKindRefusesEffectsOtherThanTrackAnimations) {
    EditTestProject project(64, 36);
    kytest::TempDir dir;
    BareTrack text(project.manager().internal(), KYZUTrackTypeText, 10);
    const KYZUResource filter(KYZUResourceTypeFilter,
                              kytest::packageFolder(dir, "f", kytest::packageConfig(2)));
    const KYZUResource animation(KYZUResourceTypeAnimation,
                                 kytest::packageFolder(dir, "a", kytest::packageConfig(4)));
    const KYZUResource video(KYZUResourceTypeVideoEffect,
                             kytest::packageFolder(dir, "v", kytest::packageConfig(3)));
    const KYZUResource trackAnimation(KYZUResourceTypeTrackAnimation,
                                      kytest::packageFolder(dir, "t", kytest::packageConfig(5)));
    // All four have to be valid, because an invalid resource gives an error of its own before the
    // kind of track is looked at.
    ASSERT_TRUE(filter.isValid() && animation.isValid() && video.isValid() && trackAnimation.isValid());

    KYZU_ERROR_CODE codes[5] = {};
    EXPECT_EQ(text.addFilterEffect(filter, 1.0, 0, &codes[0]), nullptr);
    EXPECT_EQ(text.addAnimationEffect(animation, 1.0, 0, &codes[1]), nullptr);
    EXPECT_EQ(text.addVideoEffect(video, 1.0, 0, &codes[2]), nullptr);
    EXPECT_EQ(text.addGenericEffect(0, 1.0, 0, &codes[3]), nullptr);
    // The result is not checked, only that the error is not a refusal: the package may still fail
    // for a reason of its own.
    text.addTrackAnimationEffect(trackAnimation, 1.0, 0, &codes[4]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(codes[i], KYZU_ERROR_TRACK_REFUSED) << i;
    EXPECT_NE(codes[4], KYZU_ERROR_TRACK_REFUSED);

    // The resource is checked before the kind: invalid, then of another type.
    KYZU_ERROR_CODE code = KYZU_ERROR_NONE;
    text.addFilterEffect(KYZUResource(), 1.0, 0, &code);
    EXPECT_EQ(code, KYZU_ERROR_INVALID_RESOURCE);
    text.addFilterEffect(video, 1.0, 0, &code);
    EXPECT_EQ(code, KYZU_ERROR_RESOURCE_TYPE);

    // The list already holds one pointer, which is never followed. It is still there afterwards,
    // so the getter adds to the caller's vector and does not clear it.
    std::vector<KYZUFilterEffect*> out{reinterpret_cast<KYZUFilterEffect*>(&text)};
    text.filterEffects(out);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(text.filterEffectCount(), 0u);
    EXPECT_EQ(text.filterEffect("none"), nullptr);
    EXPECT_FALSE(text.removeFilterEffect("none"));
}

TEST_F(RenderTrack, TheHitTestFollowsTheTurnedQuadWhileTheTrackIsShown) {
    EditTestProject project(320, 180);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track =
        project.manager().createMediaTrack(project.solid(100, 50, kytest::kRed), 3.0, nullptr);
    group->addTrackById(track->uuid(), 0.0);
    track->setPosition(200.0f, 100.0f);
    track->setRotation(45.0f);
    // The hit test depends on the time last drawn, so a frame inside the 3 s window comes first.
    project.drawAt(1.0);
    struct Case {
        float x, y;
        bool hit;
    };
    // Along the long side 40 px from the centre is inside, along the short
    // side it is not.
    for (const Case& c : {Case{200.0f, 100.0f, true}, Case{260.0f, 100.0f, false}, Case{228.3f, 128.3f, true},
                          Case{171.7f, 128.3f, false}}) {
        EXPECT_EQ(track->hitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
    }
    EXPECT_EQ(project.manager().hitTest(200.0f, 100.0f), track);
    // The same point with a type filter: the media track is passed over when a sticker is asked
    // for.
    EXPECT_EQ(project.manager().hitTest(200.0f, 100.0f, KYZUTrackTypeSticker), nullptr);

    // At 5 s the track's 3 s are over, and the point that hit before finds nothing, neither on the
    // track nor through the project.
    project.drawAt(5.0);
    EXPECT_FALSE(track->hitTest(200.0f, 100.0f));
    EXPECT_EQ(project.manager().hitTest(200.0f, 100.0f), nullptr);
}

TEST_F(RenderTrack, ASizeChangeRebuildsOnceAndFramesLeaveNothingBehind) {
    EditTestProject project(64, 36);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track = project.fullFrame(group, kytest::kRed, 10.0);
    project.drawAt(0.0);
    {
        const int level = KYVideoEngine::Core::logLevel();
        // The message is expected at debug level. The former level is put back before the check,
        // so the rest of the run logs as before.
        KYVideoEngine::Core::setLogLevel(KYVideoEngine::Core::kLogDebug);
        kytest::LogCapture log;
        ASSERT_TRUE(track->replaceResource(project.solid(32, 16, kytest::kBlue), nullptr));
        project.drawAt(0.1);
        // The second frame has the same size as the first, so a count of 1 shows that the rebuild
        // is not repeated with each frame.
        project.drawAt(0.2);
        KYVideoEngine::Core::setLogLevel(level);
        EXPECT_EQ(log.count("Track size changed!"), 1u);
    }
    EXPECT_EQ(track->width(), 32);
    EXPECT_TRUE(kytest::near(project.centre(), kytest::kBlue));

    auto* root = project.manager().internal()->renderManager();
    // Taken after the rebuild has settled, so that the count and the GL counter start from a
    // steady state.
    const size_t pooled = root->sources().size();
    kytest::GLCallCounter counter;
    // Five passes over 0 to 7.96 s, inside the 10 s track, with a jump back to 0 after every 200
    // frames. Objects may come and go within a frame, but none may remain.
    for (int frame = 0; frame < 1000; ++frame) project.drawAt((frame % 200) * 0.04);
    EXPECT_EQ(counter.live(kytest::GLCallCounter::Texture), 0u);
    EXPECT_EQ(counter.live(kytest::GLCallCounter::Framebuffer), 0u);
    EXPECT_EQ(root->sources().size(), pooled);
}

TEST_F(RenderTrack, KeyframesDriveThePlacementOfEachFrame) {
    EditTestProject project(64, 36);
    KYZUMediaTrack* track = project.fullFrame(project.manager().addGroupAtIndex(0), kytest::kRed, 4.0);
    const KYZUProgressInterpolatorType linear = static_cast<KYZUProgressInterpolatorType>(1);
    const KYZUProgressInterpolatorType path = static_cast<KYZUProgressInterpolatorType>(32);
    // Three refusals: a single number for the position, which takes a vector; a path interpolator
    // without a curve; and property 4, which takes no keyframes. None of them leaves a key behind.
    EXPECT_FALSE(track->addKeyframe(KYRenderTrackImpl::kPropertyPosition, 0, KYZUVariant(1.0f), linear));
    EXPECT_FALSE(track->addKeyframe(KYRenderTrackImpl::kPropertyOpacity, 0, KYZUVariant(1.0f), path));
    EXPECT_FALSE(track->addKeyframe(4, 0, KYZUVariant(1.0f), linear));
    EXPECT_EQ(track->keyframeCount(KYRenderTrackImpl::kPropertyOpacity), 0u);
    EXPECT_EQ(track->keyframeCount(KYRenderTrackImpl::kPropertyPosition), 0u);

    ASSERT_TRUE(track->addKeyframe(KYRenderTrackImpl::kPropertyOpacity, 0, KYZUVariant(0.0f), linear));
    ASSERT_TRUE(track->addKeyframe(KYRenderTrackImpl::kPropertyOpacity, 1000, KYZUVariant(1.0f), linear));
    EXPECT_EQ(track->keyframeCount(KYRenderTrackImpl::kPropertyOpacity), 2u);
    // 400 ms between the keys at 0 and 1000 gives opacity 0.4, and red over black becomes 255 *
    // 0.4 = 102.
    project.drawAt(0.4);
    EXPECT_NEAR(track->opacity(), 0.4f, 1e-3f);
    EXPECT_TRUE(kytest::near(project.centre(), kytest::Rgba{102, 0, 0, 255}));
    // Past the last key its value of 1 holds, so the track is fully red.
    project.drawAt(2.0);
    EXPECT_TRUE(kytest::near(project.centre(), kytest::kRed));

    // At speed 2 the same interface times are twice the material keys.
    track->setSpeed(2.0);
    EXPECT_TRUE(track->setKeyframeValue(KYRenderTrackImpl::kPropertyOpacity, 500, KYZUVariant(0.25f)));
    // The interface time 500 at speed 2 is the stored key 500 * 2 = 1000. The existing key gets
    // the new value and no key appears at 500.
    EXPECT_EQ(track->keyframes(KYRenderTrackImpl::kPropertyOpacity).count(1000), 1u);
    EXPECT_TRUE(track->keyframes(KYRenderTrackImpl::kPropertyOpacity).at(1000).value == KYZUVariant(0.25f));
    track->setSpeed(1.0);

    // Removing all keyframes leaves the first one's value in place; removing
    // the only one leaves its value.
    track->removeAllKeyframes(KYRenderTrackImpl::kPropertyOpacity);
    EXPECT_EQ(track->keyframeCount(KYRenderTrackImpl::kPropertyOpacity), 0u);
    // The last frame drawn had opacity 1, so the 0 read here comes from the first key.
    EXPECT_FLOAT_EQ(track->opacity(), 0.0f);
    ASSERT_TRUE(track->addKeyframe(KYRenderTrackImpl::kPropertyPosition, 100,
                                   KYZUVariant(KYZUVec2{10.0f, 12.0f}), linear));
    track->removeKeyframe(KYRenderTrackImpl::kPropertyPosition, 100);
    EXPECT_EQ(track->keyframeCount(KYRenderTrackImpl::kPropertyPosition), 0u);
    EXPECT_FLOAT_EQ(track->position().x, 10.0f);
    EXPECT_FLOAT_EQ(track->position().y, 12.0f);
}

// Keys written at speed 1 keep their keys at speed 2, where half of them
// lie between the keys that interface times reach (1001 ms is no time
// times 2): the whole set, given under its stored keys, reaches each one,
// and the frames drawn follow it.
TEST_F(RenderTrack, AKeyframeSetUnderStoredKeysReachesEveryKeyAtAnySpeed) {
    EditTestProject project(64, 36);
    KYZUMediaTrack* track = project.fullFrame(project.manager().addGroupAtIndex(0), kytest::kRed, 8.0);
    constexpr int kOpacity = KYRenderTrackImpl::kPropertyOpacity;
    const KYZUProgressInterpolatorType linear = static_cast<KYZUProgressInterpolatorType>(1);
    // 1001 and 2003 are odd, so no whole millisecond times 2 reaches them.
    for (const auto& [ms, value] : {std::pair{0, 0.0f}, std::pair{1001, 1.0f}, std::pair{2003, 0.5f}})
        ASSERT_TRUE(track->addKeyframe(kOpacity, ms, KYZUVariant(value), linear));
    track->setSpeed(2.0);
    // The map is a copy under the stored keys. Changes to it reach the track only through
    // setKeyframes.
    std::map<int64_t, KYZUKeyFrameData> frames = track->keyframes(kOpacity);
    ASSERT_EQ(frames.size(), 3u);
    ASSERT_EQ(frames.count(1001), 1u);

    frames.at(1001).value = KYZUVariant(0.25f);
    // A straight line from (0, 0) to (1, 1) leaves the progress as it is, so the values expected
    // below are those of plain linear motion.
    KYZUSegmentPath curve;
    curve.moveTo(0, 0);
    curve.lineTo(1, 1);
    frames.at(1001).type = 32;
    frames.at(1001).path = curve;
    ASSERT_TRUE(track->setKeyframes(kOpacity, frames));
    std::map<int64_t, KYZUKeyFrameData> stored = track->keyframes(kOpacity);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(stored.at(1001).value == KYZUVariant(0.25f));
    EXPECT_EQ(stored.at(1001).type, 32);
    // 1 s on the timeline is key 2000, 0.48 s key 960.
    project.drawAt(1.0);
    // Key 2000 lies 999 of 1002 ms into the stretch from 1001 to 2003, where the opacity goes from
    // 0.25 to 0.5: about 0.499.
    EXPECT_NEAR(track->opacity(), 0.25f + 0.25f * 999.0f / 1002.0f, 2e-3f);
    project.drawAt(0.48);
    // Key 960 lies in the first stretch, from 0 to 0.25 over 1001 ms: about 0.24.
    EXPECT_NEAR(track->opacity(), 0.25f * 960.0f / 1001.0f, 2e-3f);

    // The key at 1001 taken out: 2 keys, the motion from 0 to 0.5.
    frames.erase(1001);
    // setKeyframes replaces the whole set, so a key missing from the map is removed from the
    // track.
    ASSERT_TRUE(track->setKeyframes(kOpacity, frames));
    stored = track->keyframes(kOpacity);
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.count(1001), 0u);
    project.drawAt(0.48);
    EXPECT_NEAR(track->opacity(), 0.5f * 960.0f / 2003.0f, 2e-3f) << "on the way from 0 to 0.5";

    // Refused whole: a vector for opacity, a path keyframe without a curve.
    std::map<int64_t, KYZUKeyFrameData> wrong = frames;
    wrong.at(0).value = KYZUVariant(KYZUVec2{1.0f, 1.0f});
    EXPECT_FALSE(track->setKeyframes(kOpacity, wrong));
    wrong = frames;
    wrong.at(0).type = 32;
    EXPECT_FALSE(track->setKeyframes(kOpacity, wrong));
    EXPECT_FALSE(track->setKeyframes(4, frames));
    EXPECT_EQ(track->keyframeCount(kOpacity), 2u);

    // None at all: the property keeps the first keyframe's value.
    ASSERT_TRUE(track->setKeyframes(kOpacity, {}));
    EXPECT_EQ(track->keyframeCount(kOpacity), 0u);
    EXPECT_FLOAT_EQ(track->opacity(), 0.0f);
}
