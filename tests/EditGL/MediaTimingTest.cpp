// How a media track plays its material in time: constant speed, speed
// curves, freeze frames and reverse play.
#include <gtest/gtest.h>

#include "Render/Core/TimeRemapper.h"
#include "Render/Edit/KYZUSegmentPath.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/LogCapture.h"

using namespace KYEdit;
using kytest::EditTestProject;
using kytest::fixture;

namespace {

class MediaTiming : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

KYZUSegmentPath flatCurve(float speed) {
    KYZUSegmentPath curve;
    curve.moveTo(0.0f, speed);
    curve.lineTo(1.0f, speed);
    return curve;
}

bool isBluish(kytest::Rgba pixel) {
    return pixel[2] > 200 && pixel[0] < 60;
}

bool isReddish(kytest::Rgba pixel) {
    return pixel[0] > 200 && pixel[2] < 60;
}

}  // namespace

TEST_F(MediaTiming, ASpeedKeepsTheStartAndTheMaterialRange) {
    EditTestProject project(32, 18);
    KYZUMediaTrack* track = project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("track_ten_seconds.mp4")), 10.0, nullptr);
    ASSERT_NE(track, nullptr);
    track->setOffset(1.0);
    track->setStartTime(5.0);
    track->setSpeed(2.0);
    EXPECT_DOUBLE_EQ(track->startTime(), 5.0);
    EXPECT_NEAR(track->duration(), 5.0, 1e-3);
    EXPECT_DOUBLE_EQ(track->speed(), 2.0);
    auto* base = dynamic_cast<KYRenderTrackImpl*>(track);
    EXPECT_DOUBLE_EQ(base->toMaterialTime(1.5), 3.0);
    EXPECT_DOUBLE_EQ(base->toTimelineTime(3.0), 1.5);
    EXPECT_DOUBLE_EQ(base->storedDuration(), 10.0);
    EXPECT_DOUBLE_EQ(base->storedOffset(), 1.0);
    track->setSpeed(0.5);
    EXPECT_DOUBLE_EQ(track->startTime(), 5.0);
    EXPECT_NEAR(track->duration(), 20.0, 1e-3);

    kytest::LogCapture log;
    for (double refused : {0.0, -1.0}) {
        track->setSpeed(refused);
        EXPECT_DOUBLE_EQ(track->speed(), 0.5) << refused;
        EXPECT_NEAR(track->duration(), 20.0, 1e-3) << refused;
    }
    EXPECT_EQ(log.count("refused"), 2u);

    // A copy plays at the same speed over the same material.
    auto* copy = dynamic_cast<KYZUMediaTrack*>(project.manager().cloneTrack(track->uuid()));
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->speed(), 0.5);
    EXPECT_NEAR(copy->duration(), 20.0, 1e-3);
    EXPECT_DOUBLE_EQ(copy->startTime(), 5.0);
    EXPECT_DOUBLE_EQ(copy->offset(), track->offset());
    EXPECT_DOUBLE_EQ(copy->sourceStart(), track->sourceStart());
}

TEST_F(MediaTiming, ASpeedCurveSetsTheAverageSpeedAndTheLength) {
    EditTestProject project(32, 18);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track = project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("track_ten_seconds.mp4")), 4.0, nullptr);
    ASSERT_NE(track, nullptr);
    group->addTrackById(track->uuid(), 0.0);

    track->setSpeedCurve(KYZUSegmentPath(), 1.0);
    EXPECT_FALSE(track->hasSpeedCurve());
    // A lone point draws no segment to read a speed from: refused, as a
    // stored project holding one reads back.
    KYZUSegmentPath point;
    point.moveTo(0.0f, 2.0f);
    track->setSpeedCurve(point, 1.0);
    EXPECT_FALSE(track->hasSpeedCurve());

    struct Case {
        float level;
        double range;
        double speed;
        double length;
    };
    // A speed of 0 counts as the smallest speed: the clip crawls. The clip
    // lasts whole frames: at 1.5x its 4 s play in 67 frames, 2.68 s.
    const Case cases[] = {{1.0f, 1.0, 1.0, 4.0},
                          {2.0f, 1.0, 2.0, 2.0},
                          {2.0f, 0.5, 4.0 / 2.68, 2.68},
                          {0.0f, 1.0, KYVideoEngine::Core::TimeRemapper::kMinimumSpeed,
                           4.0 / KYVideoEngine::Core::TimeRemapper::kMinimumSpeed}};
    for (const Case& c : cases) {
        track->setSpeed(1.0);
        track->setSpeedCurve(flatCurve(c.level), c.range);
        EXPECT_TRUE(track->hasSpeedCurve());
        EXPECT_NEAR(track->speed(), c.speed, 1e-6 * c.speed) << c.level << " at " << c.range;
        EXPECT_NEAR(track->duration(), c.length, 1e-3 * c.length) << c.level << " at " << c.range;
        EXPECT_DOUBLE_EQ(track->speedCurveRange(), c.range);
        EXPECT_EQ(track->speedCurve().count(), 2u);
    }

    // The flat curve at 1: one source time per frame of the 4 s.
    track->setSpeed(1.0);
    track->setSpeedCurve(flatCurve(1.0f), 1.0);
    project.drawAt(1.0);
    const KYVideoEngine::Core::TimeRemapper* remapper =
        dynamic_cast<KYMediaTrackImpl*>(track)->timeRemapper();
    ASSERT_NE(remapper, nullptr);
    EXPECT_EQ(remapper->table().size(), 100u);
    EXPECT_NEAR(remapper->map(2.0), 2.0, 0.05);

    // An empty curve leaves the curve as it is; a constant speed ends it.
    track->setSpeedCurve(KYZUSegmentPath(), 1.0);
    EXPECT_TRUE(track->hasSpeedCurve());
    track->setSpeed(2.0);
    EXPECT_FALSE(track->hasSpeedCurve());
    EXPECT_DOUBLE_EQ(track->speedCurveRange(), 1.0);
    project.drawAt(0.5);
    EXPECT_EQ(dynamic_cast<KYMediaTrackImpl*>(track)->timeRemapper(), nullptr);

    // No material range: refused.
    track->setDuration(0.0);
    track->setSpeedCurve(flatCurve(2.0f), 1.0);
    EXPECT_FALSE(track->hasSpeedCurve());
}

TEST_F(MediaTiming, AFreezeShowsOneMaterialTimeUntilCancelled) {
    EditTestProject project(32, 18);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* ten = project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("track_ten_seconds.mp4")), 10.0, nullptr);
    ten->setFreezeTime(-1.0);
    EXPECT_FALSE(ten->isFrozen());
    EXPECT_DOUBLE_EQ(ten->freezeTime(), -1.0);
    ten->setFreezeTime(100.0);
    EXPECT_TRUE(ten->isFrozen());
    EXPECT_NEAR(ten->freezeTime(), 10.0, 0.05);
    ten->cancelFreeze();
    EXPECT_FALSE(ten->isFrozen());
    EXPECT_DOUBLE_EQ(ten->freezeTime(), -1.0);

    KYZUMediaTrack* clip = project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("track_red_then_blue.mp4")), 2.0, nullptr);
    ASSERT_NE(clip, nullptr);
    group->addTrackById(clip->uuid(), 0.0);
    clip->setScale(1.0f, 1.0f);
    clip->setFreezeTime(1.5);
    project.drawAt(0.1);
    EXPECT_TRUE(isBluish(project.centre()));
    clip->cancelFreeze();
    project.drawAt(0.2);
    EXPECT_TRUE(isReddish(project.centre()));
}

TEST_F(MediaTiming, ReversePlayHoldsForMaterialBoundLater) {
    EditTestProject project(32, 18);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track = project.fullFrame(group, kytest::kGreen, 2.0);
    track->setPlayBackward(true);
    EXPECT_TRUE(track->isPlayBackward());
    ASSERT_TRUE(track->replaceResource(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("track_red_then_blue.mp4")), nullptr));
    EXPECT_TRUE(track->isPlayBackward());
    project.drawAt(0.0);
    EXPECT_TRUE(isBluish(project.centre()));
    project.drawAt(1.9);
    EXPECT_TRUE(isReddish(project.centre()));
    track->setPlayBackward(false);
    project.drawAt(0.0);
    EXPECT_TRUE(isReddish(project.centre()));
}
