/*
 * Checks how a sticker clip's model sets up its engine track: its length and place, the animations
 * in its entrance, loop and exit roles, and what a copy takes over. Each test makes a player with
 * an engine first, because the tracks live in that engine, and takes its sticker and animation
 * paths from ClipPackages. A broken package stands for failing input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Render/Edit/KYZUStickerTrack.h"
#include "Render/Edit/KYZUTrackAnimationEffect.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/StickerTrackItemModel.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

using StickerTrackItemModelTest = kytest::ProjectModelFixture;

TEST_F(StickerTrackItemModelTest, AStickerLastsItsDropOrTheEnginesThreeSeconds) {
    player(true);
    kytest::ClipPackages packages;
    // 75 frames at 25 a second are 3 seconds; 0 frames gives no length, and the engine's own 3
    // seconds apply. Both rounds therefore expect the same duration.
    for (const int frames : {75, 0}) {
        StickerTrackItemModel clip(packages.sticker(), 0, frames);
        ASSERT_NE(clip.stickerTrack(), nullptr) << frames;
        EXPECT_NEAR(clip.duration(), 3.0, 1e-9) << frames;
        // Centred on the canvas, whatever size its first frame gives it.
        EXPECT_EQ(clip.stickerTrack()->position().x, 960.0f) << frames;
        EXPECT_EQ(clip.stickerTrack()->position().y, 540.0f) << frames;
        EXPECT_EQ(clip.scale(), QPointF(1, 1)) << frames;
        EXPECT_FALSE(clip.isPlacedByUser()) << frames;
    }
    StickerTrackItemModel broken(packages.broken(), 0, 75);
    EXPECT_EQ(broken.stickerTrack(), nullptr);
    // Without a track there is nothing to attach to, so the setter has to return quietly and the
    // role stays empty.
    broken.setEntranceAnimation(packages.trackAnimation());
    EXPECT_EQ(broken.entranceAnimation(), nullptr);
}

TEST_F(StickerTrackItemModelTest, AnEntranceLastsAThirdOfTheStickerAtMostASecond) {
    player(true);
    kytest::ClipPackages packages;
    struct Case {
        int frames;
        double seconds;
    };
    // 50 frames are 2 seconds, a third of which is 2/3. 225 frames are 9 seconds, whose third
    // would be 3, so the limit of 1 second applies.
    for (const Case& c : {Case{50, 2.0 / 3.0}, Case{225, 1.0}}) {
        StickerTrackItemModel clip(packages.sticker(), 0, c.frames);
        clip.setEntranceAnimation(packages.trackAnimation());
        ASSERT_NE(clip.entranceAnimation(), nullptr);
        EXPECT_NEAR(clip.entranceAnimation()->duration(), c.seconds, 1e-6) << c.frames;
        EXPECT_EQ(clip.entranceAnimation()->followType(), 1);
        EXPECT_EQ(clip.entranceAnimation()->extendType(), 2);
    }
}

TEST_F(StickerTrackItemModelTest, EachRoleKeepsOneAnimationAndACopyCarriesExactlyTheSources) {
    player(true);
    kytest::ClipPackages packages;
    TrackControllerObject* row = addRow(TrackContentSticker);
    TrackControllerItem* item = dropClip(*row, packages.sticker(), 0, 150);
    // The row's kind decides which model the drop makes; with another kind the cast would give
    // null.
    auto& clip = *dynamic_cast<StickerTrackItemModel*>(item->itemModel());
    clip.setEntranceAnimation(packages.trackAnimation());
    clip.setLoopAnimation(packages.trackAnimation());
    clip.setExitAnimation(packages.trackAnimation());
    const std::string entrance = clip.entranceAnimation()->uuid();
    // A second exit replaces the first, and the broken package after it leaves that one in place,
    // so the count stays at 3 rather than growing to 4 or falling to 2.
    clip.setExitAnimation(packages.trackAnimation());
    clip.setExitAnimation(packages.broken());
    EXPECT_EQ(clip.stickerTrack()->trackAnimationEffectCount(), 3u);
    EXPECT_EQ(clip.entranceAnimation()->uuid(), entrance);
    clip.setExitAnimation(QString());
    // Clearing a role that is already empty must change nothing.
    clip.setExitAnimation(QString());
    EXPECT_EQ(clip.exitAnimation(), nullptr);
    EXPECT_EQ(clip.loopAnimation()->followType(), 3);
    EXPECT_EQ(clip.loopAnimation()->extendType(), 0);

    // Copied after the exit was cleared, so 2 effects are expected. Their uuids differ from the
    // source's: the copy has effects of its own.
    StickerTrackItemModel copy(clip);
    ASSERT_NE(copy.stickerTrack(), nullptr);
    EXPECT_EQ(copy.stickerTrack()->trackAnimationEffectCount(), 2u);
    ASSERT_NE(copy.entranceAnimation(), nullptr);
    ASSERT_NE(copy.loopAnimation(), nullptr);
    EXPECT_EQ(copy.exitAnimation(), nullptr);
    EXPECT_NE(copy.entranceAnimation()->uuid(), entrance);
    EXPECT_NE(copy.loopAnimation()->uuid(), clip.loopAnimation()->uuid());
}
