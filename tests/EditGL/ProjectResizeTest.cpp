// Whole projects through their JSON: a resize and back leaves a project of
// every kind of track, in groups and in a child composite, as it was, and
// the groups a stored project names keep their tracks' membership straight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Edit/KYZUAudio.h"
#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUStickerTrack.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "Render/Edit/KYZUVariant.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/EditGL/ProjectJsonText.h"
#include "tests/support/AudioTestSources.h"
#include "tests/support/PlayerTemplates.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using kytest::EditTestProject;
using kytest::fixture;

namespace {

// Both composites and tracks are drawn or built with GL textures here, so without a context the
// tests are skipped.
class ProjectResize : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

// Two linear keys on property 1, the position, at 0 and 1000 ms. Halfway between (16, 9) and (48,
// 27), at 500 ms, the track would stand at (32, 18).
void keyPositions(KYZURenderTrack* track, KYZUVec2 first, KYZUVec2 second) {
    track->addKeyframe(1, 0, KYZUVariant(first), KYZUProgressInterpolatorLinear);
    track->addKeyframe(1, 1000, KYZUVariant(second), KYZUProgressInterpolatorLinear);
}

}  // namespace

// The stored JSON and two drawn frames are taken first, then the project is doubled, checked and
// halved again, and all three have to come back exactly. The frame at 0.5 s covers the keyframed
// track and the child composite, the one at 2.5 s the sticker.
TEST_F(ProjectResize, AProjectResizedAndBackIsStoredAndDrawnAsBefore) {
    EditTestProject project(64, 36);
    KYZUEditManager& manager = project.manager();
    KYZUTrackGroup* bottom = manager.addGroupAtIndex(0);
    KYZUTrackGroup* top = manager.addGroupAtIndex(1);

    KYZUMediaTrack* red = project.fullFrame(bottom, kytest::kRed, 2.0);
    ASSERT_NE(red, nullptr);
    red->setPosition(16.0f, 9.0f);
    red->setScale(0.5f, 0.25f);
    keyPositions(red, {16.0f, 9.0f}, {48.0f, 27.0f});
    // A single key in the scale property beside two in the position, so the resize has more than
    // one keyed property to convert.
    red->addKeyframe(2, 500, KYZUVariant(KYZUVec2{0.5f, 0.75f}), KYZUProgressInterpolatorLinear);

    KYZUMediaTrack* clip = manager.createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("track_ten_seconds.mp4")), 4.0, nullptr);
    ASSERT_NE(clip, nullptr);
    clip->setSpeed(2.0);
    top->addTrackById(clip->uuid(), 1.0);

    // The child gets no size of its own here. It takes the project's, which is why it is 128 wide
    // after the resize.
    KYZUComposite* child = manager.createComposite(50, nullptr);
    KYZUTrackGroup* inner = child->addGroupAtIndex(0);
    KYZUMediaTrack* blue = child->createMediaTrack(project.solid(32, 18, kytest::kBlue), 2.0, nullptr);
    ASSERT_NE(blue, nullptr);
    blue->setPosition(48.0f, 9.0f);
    inner->addTrackById(blue->uuid(), 0.0);
    // The child becomes visible through a media track that has the composite as its resource. Blue
    // belongs to the child and not to the project's own track list.
    KYZUMediaTrack* shown = manager.createMediaTrack(KYZUResource(child), 2.0, nullptr);
    ASSERT_NE(shown, nullptr);
    top->addTrackById(shown->uuid(), 0.0);
    shown->setScale(0.5f, 0.5f);

    kytest::TempDir folders;
    // A template of its own kind ("type" 1) whose one layer is a green solid.
    const std::string stickerConfig = kytest::oneCompTemplate(
        1, 16, 16, 50, R"({"type": 1, "uuid": "fill", "source": "fill", "range": [0, 0, 50]})",
        R"({"type": 4, "key": "fill", "name": "#FF00FF00", "size": [16, 16]})", R"(, "mod_type": 66)");
    const KYZUResource sticker(KYZUResourceTypeSticker,
                               kytest::packageFolder(folders, "sticker", stickerConfig));
    KYZUStickerTrack* stuck = manager.createStickerTrack(sticker, 1.5, nullptr);
    ASSERT_NE(stuck, nullptr);
    stuck->setPosition(8.0f, 30.0f);
    top->addTrackById(stuck->uuid(), 2.0);
    KYZUTextTrack* text = manager.createTextTrack(2.0, nullptr);
    ASSERT_NE(text, nullptr);
    text->setContent("Hi");
    text->setFontSize(12.0f);
    bottom->addTrackById(text->uuid(), 2.5);

    project.drawAt(0.5);
    const std::vector<uint8_t> drawn = project.pixels();
    // The sticker shows from 2 s on, over the bottom left corner.
    project.drawAt(2.5);
    const std::vector<uint8_t> stuckDrawn = project.pixels();
    // Track positions count from the top and pixel rows from the bottom: the sticker's centre at y
    // = 30 in a 36 px high frame is row 36 - 30 = 6.
    EXPECT_TRUE(kytest::near(project.pixel(8, 6), kytest::kGreen));
    // Taken after both frames, in the same state from which red's position and scale are read
    // below.
    const std::string stored = manager.internal()->projectJson();
    // The resize makes every track and composite anew: only ids stay.
    const std::string redId = red->uuid();
    const std::string shownId = shown->uuid();
    const std::string childId = child->uuid();
    // As the last frame's keyframes left them.
    const KYZUVec2 placed = red->position();
    const KYZUVec2 scaled = red->scale();

    // After this call red, shown and child point to objects that no longer exist. The checks look
    // them up again by the ids copied above.
    ASSERT_TRUE(manager.resetEditSize(128, 72, false));
    auto* moved = dynamic_cast<KYZURenderTrack*>(manager.track(redId));
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(moved->position().x, placed.x * 2.0f);
    EXPECT_FLOAT_EQ(moved->position().y, placed.y * 2.0f);
    EXPECT_FLOAT_EQ(moved->scale().x, scaled.x * 2.0f);
    EXPECT_FLOAT_EQ(moved->scale().y, scaled.y * 2.0f);
    // The keyframes are scaled along with the placement: the last key's x goes from 48 to 96. The
    // map is ordered by time, so rbegin() is the key at 1000 ms.
    EXPECT_FLOAT_EQ(moved->keyframes(1).rbegin()->second.value.getVec2().x, 96.0f);
    // The child follows the project: the track that shows it keeps its scale.
    auto* showing = dynamic_cast<KYZUMediaTrack*>(manager.track(shownId));
    ASSERT_NE(showing, nullptr);
    EXPECT_TRUE(showing->isValid());
    EXPECT_FLOAT_EQ(showing->scale().x, 0.5f);
    EXPECT_EQ(manager.composite(childId)->width(), 128);
    project.drawAt(0.5);

    ASSERT_TRUE(manager.resetEditSize(64, 36, false));
    // The factors 2 and 0.5 are exact in binary floating point, so the values can return to the
    // same bits and the texts can be compared whole.
    EXPECT_EQ(manager.internal()->projectJson(), stored);
    // Red, the clip, the track showing the child, the sticker and the text. Red and the text are
    // in the bottom group, the other three in the top one.
    EXPECT_EQ(manager.tracks().size(), 5u);
    ASSERT_EQ(manager.groups().size(), 2u);
    EXPECT_EQ(manager.groups()[0]->tracks().size(), 2u);
    EXPECT_EQ(manager.groups()[1]->tracks().size(), 3u);
    project.drawAt(0.5);
    EXPECT_EQ(project.pixels(), drawn);
    project.drawAt(2.5);
    EXPECT_EQ(project.pixels(), stuckDrawn);
}

// The first group lists its tracks before its id, and the other two share an id and both claim
// track b. A group left holding a deleted track would show in the loop at the end.
TEST_F(ProjectResize, StoredGroupsNamingTheirIdLateOrTwiceLetDeletedTracksGo) {
    const unsigned texture = kytest::createSolidTexture(8, 8, kytest::kRed);
    // Builds the JSON of a 1 s media track over the host texture, which is named by its GL number.
    // The texture belongs to the test, which deletes it at the end.
    auto track = [&](const char* id) {
        return R"({"type":0,"base":{"id":")" + std::string(id) +
               R"(","t_dur":1.0},"media":{"pack":{"type":1,"w":8,"h":8,"tex":)" + std::to_string(texture) +
               "}}}";
    };
    const std::string stored =
        R"({"options":{"width":64,"height":36,"fps":25},"base":{"dur_f":50,"tracks":[)" + track("a") + "," +
        track("b") +
        R"(],"groups":[{"tracks":["a"],"id":"late"},{"id":"twice","tracks":["b"]},)"
        R"({"id":"twice","tracks":["b"]}]}})";
    KYZUOptions options(64, 36, 25);
    options.setEnableAudio(false);
    KYZUEditManager manager(options, stored, false, 0, -1);
    ASSERT_EQ(manager.groups().size(), 3u);
    EXPECT_EQ(manager.groups()[0]->uuid(), "late");
    EXPECT_EQ(manager.track("a")->groupId(), "late");
    // The last group to name b gets it. The expected value is that group's own uuid, not the
    // literal from the JSON.
    EXPECT_EQ(manager.track("b")->groupId(), manager.groups()[2]->uuid());
    manager.deleteTrack("a");
    manager.deleteTrack("b");
    for (KYZUTrackGroup* group : manager.groups()) EXPECT_TRUE(group->tracks().empty()) << group->uuid();
    // One frame after the deletions, with three empty groups left to walk through.
    manager.draw();
    kytest::deleteTexture(texture);
}

TEST_F(ProjectResize, AudioTracksAndTheSoundOfClipsComeBackAsTheyWere) {
    KYZUOptions options(64, 36, 25);
    KYZUEditManager manager(options, false, 0, -1);
    // 250 frames at 25 fps are 10 s, room for the music from 0.5 s and the clip from 2.0 s.
    manager.setDurationInFrame(25 * 10);
    KYZUTrackGroup* group = manager.addGroupAtIndex(0);
    KYZUAudioTrack* music = manager.createAudioTrack(
        KYZUResource(KYZUResourceTypeAudioFile, kytest::audioFixture("audio_mono441.wav")), 1.5, nullptr);
    ASSERT_NE(music, nullptr);
    music->setVolume(0.5f);
    music->setFadeIn(0.25);
    group->addTrackById(music->uuid(), 0.5);
    KYZUMediaTrack* clip = manager.createMediaTrack(
        KYZUResource(KYZUResourceTypeMediaFile, fixture("audio_sounding_video_4s.mp4")), 2.0, nullptr);
    ASSERT_NE(clip, nullptr);
    // The clip's sound is an object of its own on the media track, and the settings below have to
    // survive as part of that track.
    ASSERT_NE(clip->audio(), nullptr);
    clip->audio()->setVolume(0.25f);
    clip->audio()->setFadeOut(0.5);
    clip->audio()->setPitch(1.5f);
    group->addTrackById(clip->uuid(), 2.0);
    const std::string musicId = music->uuid();
    const std::string clipId = clip->uuid();
    const std::string stored = manager.internal()->projectJson();

    // Two resizes in a row without a frame between them, so the audio settings pass through the
    // rebuilding twice before the comparison.
    ASSERT_TRUE(manager.resetEditSize(128, 72, false));
    ASSERT_TRUE(manager.resetEditSize(64, 36, false));
    EXPECT_EQ(manager.internal()->projectJson(), stored);
    auto* heard = dynamic_cast<KYZUAudioTrack*>(manager.track(musicId));
    ASSERT_NE(heard, nullptr);
    EXPECT_FLOAT_EQ(heard->volume(), 0.5f);
    EXPECT_EQ(heard->groupId(), manager.groups()[0]->uuid());
    auto* shown = dynamic_cast<KYZUMediaTrack*>(manager.track(clipId));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->audio(), nullptr);
    EXPECT_FLOAT_EQ(shown->audio()->pitch(), 1.5f);
    EXPECT_DOUBLE_EQ(shown->audio()->fadeOut(), 0.5);
    // One audio track was created, and the sound of the clip counts as the second.
    EXPECT_EQ(manager.audioManager()->audioTracks().size(), 2u);
}
