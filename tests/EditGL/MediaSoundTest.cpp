// The sound of media tracks: a video's audio joins the project's mix while
// the clip is enabled, in a group and not frozen, follows the clip's speed,
// is copied with it and leaves the mix with it, and sounds as its file
// across every cut and join; other material has none.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
