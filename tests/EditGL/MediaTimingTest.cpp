// How a media track plays its material in time: constant speed, speed
// curves, freeze frames and reverse play.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeRemapper.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUSegmentPath.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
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

namespace {

// The stored project with its members changed: a top-level "version"
// replaced (or taken away, for none), and "speed_v" taken away.
std::string withVersion(const std::string& json, const char* version) {
    rapidjson::Document document;
    EXPECT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, json));
    document.RemoveMember("version");
    if (version)
        document.AddMember("version", rapidjson::Value(version, document.GetAllocator()),
                           document.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return buffer.GetString();
}

// The speed at x of the curve from (0, 0.1) to (1, 1) with both handles
// at x 0.5, level at its ends: its cubic solved for x by halving.
double easedSpeed(double x) {
    const auto cubic = [](double p0, double p1, double p2, double p3, double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    double lo = 0, hi = 1;
    for (int n = 0; n < 60; ++n) {
        const double t = (lo + hi) / 2;
        (cubic(0, 0.5, 0.5, 1, t) < x ? lo : hi) = t;
    }
    return cubic(0.1, 0.1, 1, 1, lo);
}

}  // namespace

// A stored speed curve reads back at the length it was written at: a
// project without a format version was written when a curve's clip lasted
// the sum of its material frames' times at their speeds, and reads so, and
// keeps that length when it is written again and read once more; a project
// with the version reads by the mean speed, as it was written.
TEST_F(MediaTiming, AStoredCurveReadsAtTheLengthItWasWrittenAt) {
    EditTestProject project(32, 18);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* track = project.manager().createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("track_ten_seconds.mp4")), 4.0, nullptr);
    ASSERT_NE(track, nullptr);
    group->addTrackById(track->uuid(), 0.0);
    // From 0.1x to 1x over the 4 s, leaving and entering its ends level.
    KYZUSegmentPath curve;
    curve.moveTo(0.0f, 0.1f);
    curve.bezierTo(0.5f, 0.1f, 0.5f, 1.0f, 1.0f, 1.0f);
    track->setSpeedCurve(curve, 1.0);
    ASSERT_NEAR(track->duration(), 7.28, 1e-9) << "4 s at the mean speed 0.55, in whole frames";
    const std::string written = project.manager().internal()->projectJson();
    // Each of the material's 100 frames for its time at the speed read at
    // its start.
    double before = 0.0;
    for (int k = 0; k < 100; ++k) before += 0.04 / easedSpeed(k / 100.0);

    const auto lengthRead = [&](const std::string& json, std::string* again = nullptr) {
        KYZUEditManager read(KYZUOptions(32, 18, 25), json, false, 0, -1);
        const auto found = read.tracks().find(track->uuid());
        double length = -1.0;
        if (found != read.tracks().end()) length = found->second->duration();
        if (again) *again = read.internal()->projectJson();
        read.draw();
        return length;
    };
    EXPECT_NEAR(lengthRead(written), 7.28, 1e-9) << "as written";
    EXPECT_NEAR(lengthRead(withVersion(written, nullptr)), before, 0.01) << "without a version";
    std::string again;
    lengthRead(withVersion(written, nullptr), &again);
    EXPECT_NEAR(lengthRead(again), before, 0.01) << "written again and read";
    EXPECT_NE(again.find(R"("speed_v":1)"), std::string::npos);
    EXPECT_NEAR(lengthRead(withVersion(written, "2")), before, 0.01) << "a version that is no integer";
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
