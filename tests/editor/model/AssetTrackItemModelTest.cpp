/*
 * Covers the clip model's link to its engine track: placement on the canvas, length, transition,
 * speed, freeze, volume and copying. Most tests build a model straight from a file and compare its
 * getters with mediaTrack(), which holds the resulting times. The copy test needs a clip dropped
 * on a row instead, because the copy's track joins the source's track group. A clip whose file
 * cannot be read has no track and answers with defaults.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QDir>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

using AssetTrackItemModelTest = kytest::ProjectModelFixture;

namespace {

// The item must hold a media clip: the cast result is dereferenced unchecked, so an item with
// another kind of model may not be passed.
AssetTrackItemModel& mediaOf(TrackControllerItem* item) {
    return *dynamic_cast<AssetTrackItemModel*>(item->itemModel());
}

}  // namespace

// Fitted inside the 1920 x 1080 canvas, its aspect kept, its centre at the
// canvas's; of the project's size, its corner at the canvas origin.
TEST_F(AssetTrackItemModelTest, AStillLastsSixSecondsAVideoItsOwnLengthBothFittedIntoTheCanvas) {
    player(true);
    struct Case {
        const char* what;
        QString path;
        double seconds;
        // The smaller of 1920 / width and 1080 / height. For 64 x 36 both are 30; for 100 x 200 it
        // is min(19.2, 5.4) = 5.4.
        double scale;
        // The corner of the unscaled picture centred on the canvas: 64 x 36 gives (1920 - 64) / 2
        // = 928 and (1080 - 36) / 2 = 522. The scale does not enter into it.
        QPointF topLeft;
    };
    const Case cases[] = {
        {"a still", still(64, 36), 6.0, 30.0, {928, 522}},
        {"a still named in Chinese with a space",
         still(64, 36, QString::fromUtf8("素材 1.png")),
         6.0,
         30.0,
         {928, 522}},
        {"a video", fixture("clip_video_10s.mp4"), 10.0, 30.0, {928, 522}},
        {"a portrait still", still(100, 200, QStringLiteral("portrait.png")), 6.0, 5.4, {910, 440}},
        {"a still of the project's size", still(1920, 1080, QStringLiteral("full.png")), 6.0, 1.0, {0, 0}},
    };
    for (const Case& c : cases) {
        AssetTrackItemModel clip(c.path, 0);
        ASSERT_NE(clip.mediaTrack(), nullptr) << c.what;
        EXPECT_NEAR(clip.duration(), c.seconds, 1e-9) << c.what;
        EXPECT_NEAR(clip.scale().x(), c.scale, 1e-5) << c.what;
        EXPECT_NEAR(clip.scale().y(), c.scale, 1e-5) << c.what;
        EXPECT_EQ(clip.position(), c.topLeft) << c.what;
        // The engine track stores the centre, whereas the model's position() is the corner, so the
        // two differ for the same placement.
        EXPECT_FLOAT_EQ(clip.mediaTrack()->position().x, 960.0f) << c.what;
        EXPECT_FLOAT_EQ(clip.mediaTrack()->position().y, 540.0f) << c.what;
        EXPECT_NE(clip.maskModel(), nullptr) << c.what;
    }
}

TEST_F(AssetTrackItemModelTest, AFileTheEngineCannotReadMakesAClipWithoutATrack) {
    player(true);
    // The name promises a video but the content is plain text, so opening fails on what the file
    // holds and not on a missing path.
    const QString text = QString::fromStdString(mDir.write("notes.mp4", "not a video"));
    AssetTrackItemModel clip(text, 0);
    EXPECT_EQ(clip.mediaTrack(), nullptr);
    EXPECT_EQ(clip.maskModel(), nullptr);
    // With no track the getters still have to answer: normal speed, full volume, and no
    // transition, freeze or mask.
    EXPECT_FLOAT_EQ(clip.speed(), 1.0f);
    EXPECT_EQ(clip.volume(), 100);
    EXPECT_FALSE(clip.hasTransition());
    EXPECT_FALSE(clip.hasFreezeFrame());
    EXPECT_FALSE(clip.hasMask());
    // A setter on a clip without a track must do nothing, and the duration stays 0.
    clip.setTransition(kytest::ClipPackages().transition());
    EXPECT_DOUBLE_EQ(clip.duration(), 0.0);
}

// A 4 s clip whose transition comes back 1 s long.
TEST_F(AssetTrackItemModelTest, ATransitionLengthensTheTrackByItsLength) {
    player(true);
    kytest::ClipPackages packages;
    AssetTrackItemModel clip(still(64, 36), 0);
    clip.setDuration(4);
    clip.setTransition(packages.transition());
    ASSERT_TRUE(clip.hasTransition());
    EXPECT_FLOAT_EQ(clip.transitionDuration(), 1.0f);
    // The clip's own 4 s plus 1 s of transition. Shortening the transition to 0.5 s gives 4.5, so
    // only the added part changes.
    EXPECT_NEAR(clip.duration(), 5.0, 1e-9);
    clip.setTransitionDuration(0.5f);
    EXPECT_NEAR(clip.duration(), 4.5, 1e-9);
    // setDuration() takes the clip's own length without the transition: 3 + 0.5 = 3.5 on the
    // track.
    clip.setDuration(3);
    EXPECT_NEAR(clip.mediaTrack()->duration(), 3.5, 1e-9);
    clip.setTransitionDuration(1.0f);
    // Setting the same own length again must not add the transition twice; the track stays at 3 +
    // 1 = 4.
    clip.setDuration(3);
    EXPECT_NEAR(clip.mediaTrack()->duration(), 4.0, 1e-9);
    clip.setTransition(packages.broken());
    EXPECT_TRUE(clip.hasTransition()) << "a package that cannot be used changes nothing";
    // An empty path takes the transition off and gives back its time, leaving the clip's own 3 s.
    clip.setTransition(QString());
    EXPECT_FALSE(clip.hasTransition());
    EXPECT_NEAR(clip.duration(), 3.0, 1e-9);
    EXPECT_FLOAT_EQ(clip.transitionDuration(), 0.0f);
}

TEST_F(AssetTrackItemModelTest, AfterASpeedChangeTheTimesAreTheTracks) {
    player(true);
    AssetTrackItemModel clip(fixture("clip_video_10s.mp4"), 25);
    clip.setSourceDurationFrames(250);
    // At double speed the 10 s of material plays in 5 s. The model has to take start, duration and
    // source duration from the track afterwards, since values it held from before would be out of
    // date.
    clip.setSpeed(2.0f);
    EXPECT_FLOAT_EQ(clip.speed(), 2.0f);
    EXPECT_NEAR(clip.duration(), 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(clip.duration(), clip.mediaTrack()->duration());
    EXPECT_DOUBLE_EQ(clip.startTime(), clip.mediaTrack()->startTime());
    EXPECT_DOUBLE_EQ(clip.sourceDuration(), clip.mediaTrack()->resourceDuration());
    EXPECT_NEAR(clip.sourceDuration(), 5.0, 1e-9);

    clip.setSpeedCurve({});
    EXPECT_FALSE(clip.mediaTrack()->hasSpeedCurve()) << "an empty curve changes nothing";
    // A curve flat at 0.5 makes the clip last longer than its 10 s of material, where it had been
    // 5 s at double speed.
    clip.setSpeedCurve({{QPointF(0, 0.5), QPointF(0.3, 0.5), QPointF(0.6, 0.5), QPointF(1, 0.5)}});
    EXPECT_TRUE(clip.mediaTrack()->hasSpeedCurve());
    EXPECT_DOUBLE_EQ(clip.duration(), clip.mediaTrack()->duration());
    EXPECT_DOUBLE_EQ(clip.startTime(), clip.mediaTrack()->startTime());
    EXPECT_DOUBLE_EQ(clip.sourceDuration(), clip.mediaTrack()->resourceDuration());
    EXPECT_GT(clip.duration(), 10.0);
}

// The in-point of 2 s puts the material's time 0 at 3 s on the timeline:
// frame 175 (7 s) is 4 s into the material.
TEST_F(AssetTrackItemModelTest, AFreezeHoldsTheFrameOfTheTimelineTimeAlsoOnATrimmedClip) {
    player(true);
    AssetTrackItemModel clip(fixture("clip_video_10s.mp4"), 0);
    clip.setSourceOffset(2);
    clip.setStartTime(5);
    // Without the in-point the result would be 7 - 5 = 2 s, so this clip tells the two
    // calculations apart.
    clip.setFreezeTime(175);
    EXPECT_TRUE(clip.hasFreezeFrame());
    EXPECT_NEAR(clip.mediaTrack()->freezeTime(), 4.0, 1e-9);
    // A negative frame releases the freeze.
    clip.setFreezeTime(-1);
    EXPECT_FALSE(clip.hasFreezeFrame());
}

TEST_F(AssetTrackItemModelTest, TheVolumeIsTheSoundsInPercent) {
    player(true);
    AssetTrackItemModel video(fixture("clip_video_10s.mp4"), 0);
    ASSERT_NE(video.mediaTrack()->audio(), nullptr);
    video.setVolume(80);
    EXPECT_EQ(video.volume(), 80);
    AssetTrackItemModel picture(still(64, 36), 0);
    // The call has no effect on a clip without sound, so the volume stays at 100 instead of 20.
    picture.setVolume(20);
    EXPECT_EQ(picture.volume(), 100) << "a still has no sound";
}

TEST_F(AssetTrackItemModelTest, ACopyCarriesOneEffectPerRoleUnderNewUuidsAndNoTransition) {
    player(true);
    kytest::ClipPackages packages;
    TrackControllerObject* row = addRow(TrackContentMedia);
    // The source sits on a row, which gives the copy a track group to join; a clip on no row
    // yields a copy without a track.
    TrackControllerItem* item = dropClip(*row, fixture("clip_video_10s.mp4"), 0, 250);
    AssetTrackItemModel& source = mediaOf(item);
    source.setFilter(packages.filter());
    source.setVideoEffect(packages.videoEffect());
    source.setEntranceAnimation(packages.animation());
    source.setColorValue(7, 30);
    source.setTransition(packages.transition());
    source.maskModel()->setMaskType(2);
    // The fraction is dropped on reading, so the copy's mask reports 45, not 46.
    source.maskModel()->setRotation(45.7f);
    ASSERT_TRUE(source.hasTransition());

    AssetTrackItemModel copy(source);
    ASSERT_NE(copy.mediaTrack(), nullptr);
    EXPECT_NE(copy.trackUuid(), source.trackUuid());
    // The copy's track must be found under its new uuid in the same group as the source's.
    EXPECT_EQ(row->trackGroup()->track(copy.trackUuid().toStdString()), copy.track());
    EXPECT_FALSE(copy.hasTransition());
    EXPECT_EQ(copy.mediaTrack()->filterEffectCount(), 1u);
    EXPECT_EQ(copy.mediaTrack()->videoEffectCount(), 1u);
    EXPECT_EQ(copy.mediaTrack()->animationEffectCount(), 1u);
    EXPECT_EQ(copy.mediaTrack()->genericEffectCount(), 1u);
    ASSERT_NE(copy.filterEffect(), nullptr);
    ASSERT_NE(copy.videoEffect(), nullptr);
    ASSERT_NE(copy.entranceAnimation(), nullptr);
    EXPECT_NE(copy.filterEffect()->uuid(), source.filterEffect()->uuid());
    EXPECT_NE(copy.videoEffect()->uuid(), source.videoEffect()->uuid());
    EXPECT_NE(copy.entranceAnimation()->uuid(), source.entranceAnimation()->uuid());
    EXPECT_EQ(copy.exitAnimation(), nullptr);
    EXPECT_EQ(copy.colorValue(7), 30);
    // Counted again after colorValue(7): had the model not recognised the copied effect as its
    // own, that read could have added a second one.
    EXPECT_EQ(copy.mediaTrack()->genericEffectCount(), 1u) << "the copied colour effect is the copy's own";
    EXPECT_TRUE(copy.hasMask());
    EXPECT_EQ(copy.maskModel()->rotation(), 45);
    // The copied mask has to point at the copy's track, or editing it would reach the source.
    EXPECT_EQ(copy.maskModel()->trackUuid(), copy.trackUuid().toStdString());
}

TEST_F(AssetTrackItemModelTest, ACopyOfAClipOnNoRowLeavesNoTrackBehind) {
    player(true);
    AssetTrackItemModel source(still(64, 36), 0);
    // Counted after the source is built, so that any track the copy leaves in the edit manager
    // shows up as a difference.
    const size_t tracks = model().editManager()->tracks().size();
    AssetTrackItemModel copy(source);
    EXPECT_EQ(copy.track(), nullptr);
    EXPECT_EQ(model().editManager()->tracks().size(), tracks);
}
