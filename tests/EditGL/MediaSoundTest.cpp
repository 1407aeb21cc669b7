// The sound of media tracks: a video's audio joins the project's mix while
// the clip is enabled, in a group and not frozen, follows the clip's speed,
// is copied with it and leaves the mix with it, and sounds as its file
// across every cut and join; other material has none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Render/Core/TimeRemapper.h"
#include "Render/Edit/KYZUAudio.h"
#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYAudioManagerImpl.h"
#include "Render/Edit/tracks/KYAudioTrackImpl.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "Render/Shape/Path.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/MixReading.h"

using namespace KYEdit;
using kytest::fixture;

namespace {

// The level of lavfi's sine source, which the video carries (4 s at 441 Hz).
constexpr float kSineLevel = 0.125f;

class MediaSound : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        newProject();
    }
    void TearDown() override { endProject(); }

    void newProject() {
        manager = std::make_unique<KYZUEditManager>(KYZUOptions(64, 36, 25), false, 0, -1);
        manager->setDuration(20.0);
    }
    void endProject() {
        if (manager) manager->draw();
        manager.reset();
    }

    KYMediaTrackImpl* video() {
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        auto* track = dynamic_cast<KYMediaTrackImpl*>(manager->createMediaTrack(
            KYZUResource(KYZUResourceTypeMediaFile, fixture("audio_sounding_video_4s.mp4")), &error));
        EXPECT_EQ(error, KYZU_ERROR_NONE);
        return track;
    }
    float peakFromStart() {
        KYZUAudioManager& audio = *manager->audioManager();
        audio.prepare(1024);
        audio.setCurrentTime(0.0);
        return kytest::peakOf(kytest::readLeft(audio, 8));
    }
    KYAudioManagerImpl& bridge() { return *manager->internal()->audioManagerImpl(true); }

    std::unique_ptr<KYZUEditManager> manager;
};

}  // namespace

TEST_F(MediaSound, AVideoIsHeardInAGroupAndNotWhileFrozen) {
    KYMediaTrackImpl* track = video();
    ASSERT_NE(track, nullptr);
    ASSERT_NE(track->audio(), nullptr);
    EXPECT_TRUE(track->audio()->isEnabled());
    EXPECT_EQ(peakFromStart(), 0.0f) << "outside any group";

    KYZUTrackGroup* group = manager->addGroupAtIndex(-1);
    group->addTrack(track, 0.0);
    EXPECT_GT(peakFromStart(), 0.9f * kSineLevel) << "in a group";
    track->setFreezeTime(1.0);
    EXPECT_EQ(peakFromStart(), 0.0f) << "frozen";
    track->cancelFreeze();
    EXPECT_GT(peakFromStart(), 0.9f * kSineLevel) << "thawed";
    track->audio()->setEnabled(false);
    EXPECT_EQ(peakFromStart(), 0.0f) << "its own switch off";
    track->audio()->setEnabled(true);
    track->setEnabled(false);
    EXPECT_EQ(peakFromStart(), 0.0f) << "the clip off";
}

TEST_F(MediaSound, TheSoundFollowsTheSpeedIsCopiedAndLeavesWithTheClip) {
    KYMediaTrackImpl* track = video();
    ASSERT_NE(track, nullptr);
    KYAudioTrackImpl* sound = track->audioPart();
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->duration(), 4.0, 1e-3);
    track->setSpeed(2.0);
    EXPECT_FLOAT_EQ(sound->speed(), 2.0f);
    EXPECT_NEAR(track->duration(), 2.0, 1e-3);
    EXPECT_NEAR(sound->duration(), track->duration(), 1e-3);
    EXPECT_NEAR(sound->startTime(), track->startTime(), 1e-3);

    track->audio()->setVolume(0.5f);
    auto* copy = dynamic_cast<KYMediaTrackImpl*>(manager->cloneTrack(track->uuid()));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->audioPart(), nullptr);
    EXPECT_NE(copy->audioPart(), sound);
    EXPECT_FLOAT_EQ(copy->audio()->volume(), 0.5f);
    EXPECT_FLOAT_EQ(copy->audioPart()->speed(), 2.0f);
    EXPECT_EQ(bridge().audioTracks().size(), 2u);

    const std::string copySound = copy->audioPart()->uuid();
    manager->deleteTrack(copy->uuid());
    manager->draw();
    EXPECT_EQ(bridge().audioTrack(copySound), nullptr);
    EXPECT_EQ(bridge().audioTracks().size(), 1u);
}

// A twelve-second video whose tone steps every second, cut or joined on
// one row in the ways a host does it. Each second of the mix sounds as the
// file's second it shows, and no 5 ms falls silent across a cut or a join.
TEST_F(MediaSound, AVideoCutOrJoinedSoundsAsItsFileAcrossEveryJoin) {
    using Edit = std::function<void(KYZUEditManager&, KYZUTrackGroup&, KYZUMediaTrack&)>;
    const struct {
        const char* what;
        Edit edit;
        // The file's second that each timeline second shows.
        std::vector<int> fileSeconds;
    } cases[] = {
        {"cut by the group at 3.2 s",
         [](KYZUEditManager&, KYZUTrackGroup& group, KYZUMediaTrack& track) {
             ASSERT_NE(group.splitTrack(track.uuid(), 3.2), nullptr);
         },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"cloned and timed at 3.2 s",
         [](KYZUEditManager& manager, KYZUTrackGroup& group, KYZUMediaTrack& track) {
             KYZUTrack* rest = manager.cloneTrack(&track);
             ASSERT_NE(rest, nullptr);
             group.addTrack(rest, 0.0);
             track.setDuration(3.2);
             rest->setOffset(3.2);
             rest->setStartTime(3.2);
             rest->setDuration(8.8);
         },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"trimmed to 5 s and joined by its seconds 2 to 6",
         [](KYZUEditManager& manager, KYZUTrackGroup& group, KYZUMediaTrack& track) {
             track.setDuration(5.0);
             KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
             KYZUMediaTrack* next = manager.createMediaTrack(
                 KYZUResource(KYZUResourceTypeMediaFile, fixture("steps_video_12s.mp4")), &error);
             ASSERT_NE(next, nullptr);
             next->setOffset(2.0);
             next->setDuration(4.0);
             group.addTrack(next, 5.0);
         },
         {0, 1, 2, 3, 4, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        endProject();
        newProject();
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUMediaTrack* track = manager->createMediaTrack(
            KYZUResource(KYZUResourceTypeMediaFile, fixture("steps_video_12s.mp4")), &error);
        ASSERT_NE(track, nullptr);
        KYZUTrackGroup* group = manager->addGroupAtIndex(-1);
        group->addTrack(track, 0.0);
        c.edit(*manager, *group, *track);
        KYZUAudioManager& audio = *manager->audioManager();
        audio.prepare(1024);
        audio.setCurrentTime(0.0);
        const size_t end = c.fileSeconds.size() * 44100;
        const std::vector<float> mix = kytest::readLeft(audio, static_cast<int>(end / 1024) + 1);
        EXPECT_EQ(kytest::wrongSeconds(mix, c.fileSeconds), "");
        const std::vector<size_t> quiet = kytest::quietWindows(mix, 0, end - 441, 220, 0.05f);
        EXPECT_TRUE(quiet.empty()) << quiet.size() << " silent 5 ms windows, the first at "
                                   << quiet.front() / 44100.0 << " s";
    }
}

TEST_F(MediaSound, OnlyVideosAndSequencesHaveSound) {
    KYZUComposite* child = manager->createComposite(50, nullptr);
    const uint32_t texture = kytest::createSolidTexture(8, 8, kytest::kRed);
    const struct {
        const char* what;
        KYZUResource resource;
    } cases[] = {
        {"image", KYZUResource(KYZUResourceTypeMediaFile, fixture("edit_still.png"))},
        {"GIF", KYZUResource(KYZUResourceTypeMediaFile, fixture("edit_anim.gif"))},
        {"texture", KYZUResource(texture, 8, 8, false)},
        {"composite", KYZUResource(child)},
        {"video without sound", KYZUResource(KYZUResourceTypeMediaFile, fixture("edit_clip.mp4"))},
    };
    for (const auto& c : cases) {
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUMediaTrack* track = manager->createMediaTrack(c.resource, &error);
        ASSERT_NE(track, nullptr) << c.what;
        EXPECT_EQ(track->audio(), nullptr) << c.what;
    }
    EXPECT_TRUE(bridge().audioTracks().empty());
    manager->draw();
    manager.reset();
    kytest::deleteTexture(texture);
}

namespace {

// A curve as the speed page draws it: x across the clip, y the speed value,
// each segment leaving and entering its points level.
KYZUSegmentPath drawnCurve(const std::vector<KYZUVec2>& points) {
    KYZUSegmentPath path;
    path.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) {
        const float middle = (points[i - 1].x + points[i].x) / 2;
        path.bezierTo(middle, points[i - 1].y, middle, points[i].y, points[i].x, points[i].y);
    }
    return path;
}

// Of each 0.1 s window of the mix from the timeline time `from` on, the
// ones whose loudest tone is not that of the file's second the remapper
// maps the window's middle to: "at 0.6 s: second 2, shown 0.63 s" lines.
// A window whose material comes within 40 ms of another second (at its
// ends) is left out; judged counts the others.
std::string wrongWindows(const std::vector<float>& mix, double from, double to,
                         const KYVideoEngine::Core::TimeRemapper& curve, double sourceStart, int* judged) {
    constexpr size_t kWindow = 4410;
    constexpr double kSlack = 0.04;
    std::ostringstream wrong;
    *judged = 0;
    for (size_t at = 0; (at + kWindow) <= mix.size(); at += kWindow) {
        const double t0 = from + double(at) / 44100.0;
        const double t1 = t0 + 0.1;
        if (t1 > to) break;
        const double m0 = curve.map(t0 - sourceStart);
        const double m1 = curve.map(t1 - sourceStart);
        if (std::floor(m0 - kSlack) != std::floor(m1 + kSlack)) continue;
        ++*judged;
        const int heard = kytest::loudestStepSecond(mix, at, kWindow, 12);
        const double shown = curve.map((t0 + t1) / 2 - sourceStart);
        if (heard != static_cast<int>(std::floor(shown)))
            wrong << "at " << t0 << " s: second " << heard << ", shown " << shown << " s\n";
    }
    return wrong.str();
}

}  // namespace

// Under a speed curve the sound plays, at each moment, the material time the
// picture shows there: each 0.1 s window of the mix sounds the file's second
// that the clip's own time remapper maps the window to, from the clip's
// start and after a seek into the middle of the curve, in the blocks the
// export and the preview read. The clip's length stays the curve's.
TEST_F(MediaSound, UnderASpeedCurveEachMomentSoundsTheMaterialTimeShown) {
    const struct {
        const char* what;
        std::vector<KYZUVec2> points;
        double range;
    } curves[] = {
        {"level at 1x, then rising to 5.5x", {{0, 1}, {123, 1}, {205, 1.45f}, {322, 1.45f}}, 10.0},
        {"slowing to 0.3x, then rising to 3x", {{0, 1}, {100, 0.3f}, {200, 0.3f}, {322, 1.2f}}, 10.0},
    };
    for (const auto& c : curves) {
        SCOPED_TRACE(c.what);
        endProject();
        newProject();
        KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
        KYZUMediaTrack* track = manager->createMediaTrack(
            KYZUResource(KYZUResourceTypeMediaFile, fixture("steps_video_12s.mp4")), &error);
        ASSERT_NE(track, nullptr);
        manager->addGroupAtIndex(-1)->addTrack(track, 0.0);
        // Eight seconds of material from its second 1 on, placed at 0.5 s.
        track->setOffset(1.0);
        track->setDuration(8.0);
        track->setStartTime(0.5);
        const KYZUSegmentPath path = drawnCurve(c.points);
        track->setSpeedCurve(path, c.range);
        ASSERT_TRUE(track->hasSpeedCurve());
        KYVideoEngine::Core::TimeRemapper curve(25.0);
        curve.setSpeedCurveWithRange(*toCorePath(path), c.range, 8.0, 1.0, 12.0);
        const double length = track->duration();
        EXPECT_NEAR(length * 25.0, static_cast<double>(curve.table().size()), 1e-6);
        const double end = track->startTime() + length;

        KYZUAudioManager& audio = *manager->audioManager();
        for (const int block : {1024, 2300}) {
            for (const double from : {0.0, track->startTime() + length / 2}) {
                SCOPED_TRACE("blocks of " + std::to_string(block) + " from " + std::to_string(from) + " s");
                audio.prepare(block);
                audio.setCurrentTime(from);
                const int blocks = static_cast<int>((end - from) * 44100 / block) + 1;
                const std::vector<float> mix = kytest::readLeft(audio, blocks, block);
                int judged = 0;
                const double first = std::max(from, track->startTime());
                const std::vector<float> heard(mix.begin() + static_cast<long>((first - from) * 44100),
                                               mix.end());
                EXPECT_EQ(wrongWindows(heard, first, end, curve, track->sourceStart(), &judged), "");
                EXPECT_GT(judged, from > 0.0 ? 4 : 10);
                audio.stopReading();
            }
        }
    }
}
