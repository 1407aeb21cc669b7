/*
 * Checks how an audio clip model mirrors its edits onto the engine's audio track. Each test asks
 * the fixture for a player with an engine first, then makes clips from a ten-second tone, either
 * directly or by dropping one on a row, and reads the result back from the model and from the
 * track behind it. Frame numbers turn into seconds at 25 frames a second.
 */
#include <gtest/gtest.h>

#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AudioTrackItemModel.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

using AudioTrackItemModelTest = kytest::ProjectModelFixture;

TEST_F(AudioTrackItemModelTest, ASoundDroppedAtAFrameStartsThereForItsLength) {
    player(true);
    // Only the start is given: frame 50 / 25 = 2.0 s. The length of 10 s comes from the file.
    AudioTrackItemModel clip(fixture("clip_tone_10s.wav"), 50);
    ASSERT_NE(clip.audioTrack(), nullptr);
    EXPECT_TRUE(clip.isDurationLimited());
    EXPECT_DOUBLE_EQ(clip.startTime(), 2.0);
    EXPECT_NEAR(clip.duration(), 10.0, 1e-6);
    EXPECT_DOUBLE_EQ(clip.audioTrack()->startTime(), 2.0);
}

// The clip of 10 s at 2 s, its whole file.
TEST_F(AudioTrackItemModelTest, TrimmingTheLeftEdgeNeverOutgrowsTheFileNorWrapsTheInPoint) {
    player(true);
    struct Case {
        const char* what;
        double to;
        double offset, duration;
    };
    // The clip first covers 2 to 12 s. Trimmed right to 4 s it loses 2 s, so the in-point is 2,
    // the duration 8 and the end stays at 12. Trimmed left to 1 s it would need an in-point of -1;
    // that stops at 0, the duration stays 10 and the end moves to 11.
    const Case cases[] = {
        {"left to 1 s: the file cannot fill 11 s", 1, 0, 10},
        {"right to 4 s", 4, 2, 8},
    };
    for (const Case& c : cases) {
        AudioTrackItemModel clip(fixture("clip_tone_10s.wav"), 50);
        clip.setSourceDurationFrames(250);
        clip.trimStartTo(c.to);
        EXPECT_NEAR(clip.sourceOffset(), c.offset, 1e-6) << c.what;
        EXPECT_NEAR(clip.duration(), c.duration, 1e-6) << c.what;
        EXPECT_NEAR(clip.startTime(), c.to, 1e-6) << c.what;
        EXPECT_NEAR(clip.audioTrack()->offset(), c.offset, 1e-6) << c.what;
    }
}

TEST_F(AudioTrackItemModelTest, VolumeAndFadesAreTheTracks) {
    player(true);
    AudioTrackItemModel clip(fixture("clip_tone_10s.wav"), 0);
    clip.setVolume(80);
    EXPECT_EQ(clip.volume(), 80);
    clip.setFadeInDuration(1.5);
    clip.setFadeOutDuration(0.5);
    EXPECT_FLOAT_EQ(clip.fadeInDuration(), 1.5f);
    EXPECT_FLOAT_EQ(clip.fadeOutDuration(), 0.5f);

    // Without a readable file there is no track; setters must then do nothing and getters give
    // zero.
    AudioTrackItemModel unreadable(fixture("missing.wav"), 0);
    EXPECT_EQ(unreadable.audioTrack(), nullptr);
    unreadable.setVolume(80);
    EXPECT_EQ(unreadable.volume(), 0);
    EXPECT_EQ(unreadable.speed(), 0.0f);
}

TEST_F(AudioTrackItemModelTest, DisablingSwitchesTheTrackOffAndTakesItOutOfItsGroup) {
    player(true);
    TrackControllerObject* row = addRow(TrackContentAudio);
    TrackControllerItem* item = dropClip(*row, fixture("clip_tone_10s.wav"), 25, 250);
    auto& clip = *dynamic_cast<AudioTrackItemModel*>(item->itemModel());
    const std::string id = clip.trackUuid().toStdString();
    ASSERT_NE(row->trackGroup()->track(id), nullptr);
    // Disabling takes the track out of the group's lookup, but the clip keeps it, so enabling can
    // put the same id back at its old start, frame 25 or 1.0 s.
    clip.setEnabled(false);
    EXPECT_FALSE(clip.audioTrack()->isEnabled());
    EXPECT_EQ(row->trackGroup()->track(id), nullptr);
    clip.setEnabled(true);
    EXPECT_TRUE(clip.audioTrack()->isEnabled());
    ASSERT_NE(row->trackGroup()->track(id), nullptr);
    EXPECT_DOUBLE_EQ(clip.audioTrack()->startTime(), 1.0);

    // A copy gets a track with its own id, in the same group as the original's.
    AudioTrackItemModel copy(clip);
    ASSERT_NE(copy.audioTrack(), nullptr);
    EXPECT_NE(copy.trackUuid(), clip.trackUuid());
    EXPECT_NE(row->trackGroup()->track(copy.trackUuid().toStdString()), nullptr);
}
