/*
 * Checks the edit manager as the root of a project: converting between frames and seconds,
 * refusing tracks and composites with an error code, and handing settings on to the render
 * manager. Each test builds its own manager from the same small project with audio off, so no
 * state passes between them. Creation calls report failure twice, by a null result and by an
 * optional error code, and the tests look at both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Media/SourceManager.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;

namespace {

// Audio is off for each manager built from these options, which is what the audio test below
// relies on.
KYZUOptions projectOptions(int fps = 25) {
    KYZUOptions options(64, 36, fps);
    options.setEnableAudio(false);
    return options;
}

}  // namespace

TEST(EditManager, FramesAndTimesOfAProjectAt25Fps) {
    KYZUEditManager manager(projectOptions(), false, 0, -1);
    EXPECT_EQ(manager.uuid(), "ky_edit_manager_2111");
    EXPECT_EQ(manager.editManager(), &manager);
    EXPECT_EQ(manager.fps(), 25);
    manager.setDurationInFrame(100);
    EXPECT_EQ(manager.frames(), 100);
    EXPECT_DOUBLE_EQ(manager.duration(), 4.0);

    struct FrameCase {
        int64_t frame;
        bool inside;
        int64_t stored;
    };
    // The stored frame is clamped to 0 through frames - 1, and the result tells whether the
    // request was in range. With 100 frames, 100 is already outside and is stored as 99.
    for (const FrameCase& c : {FrameCase{-5, false, 0}, FrameCase{100, false, 99}, FrameCase{99, true, 99},
                               FrameCase{0, true, 0}, FrameCase{50, true, 50}}) {
        EXPECT_EQ(manager.setCurrentFrame(c.frame), c.inside) << c.frame;
        EXPECT_EQ(manager.currentFrame(), c.stored) << c.frame;
    }
    manager.setCurrentFrame(99);
    // On the last frame a step is refused and the position stays.
    EXPECT_FALSE(manager.stepForward());
    EXPECT_EQ(manager.currentFrame(), 99);
    manager.setCurrentFrame(10);
    EXPECT_TRUE(manager.stepForward());
    EXPECT_EQ(manager.currentFrame(), 11);

    struct TimeCase {
        double seconds;
        int64_t frame;
    };
    // Times round down to a frame, with a small tolerance for values just below one: 0.99997 * 25
    // = 24.99925 counts as 25, while 0.9999 * 25 = 24.9975 gives 24.
    for (const TimeCase& c : {TimeCase{1.0, 25}, TimeCase{0.99997, 25}, TimeCase{0.9999, 24}}) {
        manager.setCurrentTime(c.seconds);
        EXPECT_EQ(manager.currentFrame(), c.frame) << c.seconds;
    }
    // 1e30 seconds makes a frame number far beyond int64_t, so it must be limited before the
    // conversion. It ends on the last frame, like other times past the end.
    EXPECT_FALSE(manager.setCurrentTime(1e30));
    EXPECT_EQ(manager.currentFrame(), 99);

    // Durations round up, so that the last part of a frame isn't lost, with the same kind of
    // tolerance: 2.00003 * 25 = 50.00075 stays 50, but 2.001 * 25 = 50.025 becomes 51. Negative
    // durations give 0.
    for (const TimeCase& c :
         {TimeCase{2.0, 50}, TimeCase{2.00003, 50}, TimeCase{2.001, 51}, TimeCase{-1.0, 0}}) {
        manager.setDuration(c.seconds);
        EXPECT_EQ(manager.frames(), c.frame) << c.seconds;
    }

    // An empty project has no last frame. The position must stay at 0 and not fall to frames - 1 =
    // -1.
    manager.setDurationInFrame(0);
    for (int64_t frame : {-1, 0, 5}) {
        manager.setCurrentFrame(frame);
        EXPECT_EQ(manager.currentFrame(), 0) << frame;
    }
}

TEST(EditManager, AudioOffGivesNoAudioManagerAndRefusesAudioTracks) {
    KYZUEditManager manager(projectOptions(), false, 0, -1);
    EXPECT_EQ(manager.audioManager(), nullptr);
    // Asked a second time, since the first call must not leave a manager behind.
    EXPECT_EQ(manager.audioManager(), nullptr);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    EXPECT_EQ(manager.createAudioTrack(KYZUResource(0u, 4, 4, true), 1.0, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_AUDIO_DISABLED);
}

TEST(EditManager, TrackCreationChecksTheResourceFirst) {
    kytest::TempDir dir;
    KYZUEditManager manager(projectOptions(), false, 0, -1);
    const KYZUResource sticker(KYZUResourceTypeSticker,
                               kytest::packageFolder(dir, "s", R"({"mod_type":66})"));
    ASSERT_TRUE(sticker.isValid());
    const KYZUResource filter(KYZUResourceTypeFilter, kytest::packageFolder(dir, "f", R"({"mod_type":2})"));
    ASSERT_TRUE(filter.isValid());

    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    // The sticker is valid but of the wrong kind for a media track, so the type error is reported.
    EXPECT_EQ(manager.createMediaTrack(sticker, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    for (KYZUResourceType type :
         {KYZUResourceTypeMediaFile, KYZUResourceTypeSticker, KYZUResourceTypeFilter}) {
        // The code is reset before each call so that a value left by the one before can't pass the
        // check. A missing path gives the invalid resource error even where the type is wrong too,
        // so validity is tested before type.
        error = KYZU_ERROR_NONE;
        EXPECT_EQ(manager.createMediaTrack(KYZUResource(type, dir.file("gone")), 2.0, &error), nullptr);
        EXPECT_EQ(error, KYZU_ERROR_INVALID_RESOURCE) << type;
        error = KYZU_ERROR_NONE;
        EXPECT_EQ(manager.createStickerTrack(KYZUResource(type, dir.file("gone")), &error), nullptr);
        EXPECT_EQ(error, KYZU_ERROR_INVALID_RESOURCE) << type;
    }
    error = KYZU_ERROR_NONE;
    EXPECT_EQ(manager.createStickerTrack(filter, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    // A null error pointer is allowed everywhere.
    EXPECT_EQ(manager.createMediaTrack(sticker, nullptr), nullptr);
    // None of the refused calls left a track behind.
    EXPECT_TRUE(manager.tracks().empty());
}

TEST(EditManager, ChildComposites) {
    KYZUEditManager manager(projectOptions(), false, 0, -1);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    EXPECT_EQ(manager.createComposite(0, 10, 5, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_INVALID_ARGUMENT);
    error = KYZU_ERROR_NONE;
    EXPECT_EQ(manager.createComposite(10, -1, 5, &error), nullptr);
    EXPECT_EQ(error, KYZU_ERROR_INVALID_ARGUMENT);

    error = KYZU_ERROR_NONE;
    KYZUComposite* own = manager.createComposite(320, 240, 50, &error);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(error, KYZU_ERROR_NONE);
    EXPECT_EQ(own->width(), 320);
    EXPECT_EQ(own->height(), 240);
    // The frame rate comes from the project, as createComposite takes only a size and a length: 50
    // frames at 25 fps are 2 seconds.
    EXPECT_EQ(own->fps(), 25);
    EXPECT_EQ(own->frames(), 50);
    EXPECT_DOUBLE_EQ(own->duration(), 2.0);
    EXPECT_EQ(own->editManager(), &manager);
    EXPECT_EQ(manager.composite(own->uuid()), own);

    // Given only a length, the composite takes the project's 64 x 36 and reports that it follows
    // it. The int64_t literal matches the type of the length.
    KYZUComposite* following = manager.createComposite(int64_t{10}, nullptr);
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->width(), 64);
    EXPECT_EQ(following->height(), 36);
    EXPECT_TRUE(dynamic_cast<KYCompositeImpl*>(following)->follows());
    EXPECT_NE(following->uuid(), own->uuid());

    const KYZUResource resource(own);
    EXPECT_TRUE(resource.isValid());
    EXPECT_EQ(resource.resourceType(), KYZUResourceTypeComposite);
    EXPECT_EQ(resource.compositeId(), own->uuid());
    EXPECT_EQ(resource.width(), 320);
    EXPECT_DOUBLE_EQ(resource.duration(), 2.0);

    // Copied first, because own must not be used once its deletion has been asked for.
    const std::string id = own->uuid();
    manager.deleteComposite("absent");
    manager.deleteComposite(id);
    EXPECT_EQ(manager.composite(id), nullptr);
    // The composite is out of reach at once, while its release waits as one pending task. The
    // unknown id queued none.
    EXPECT_EQ(manager.internal()->pendingTaskCount(), 1u);
}

TEST(EditManager, TheCacheBudgetIsGivenInMegabytes) {
    // The capture has to start before the manager is built, as both messages are logged during
    // construction.
    kytest::LogCapture log;
    KYZUOptions options = projectOptions();
    options.setEnableSourceManager(true);
    KYZUEditManager manager(options, false, 0, -1);
    EXPECT_TRUE(log.contains("SourceManager enabled, cache size : 300M"));
    EXPECT_TRUE(log.contains("Init KYEditManagerInternal, w: 64, h: 36, fps : 25"));
    ZuEditRender* root = manager.internal()->renderManager();
    ASSERT_NE(root->sourceManager(), nullptr);
    // 300 megabytes of 1024 * 1024 bytes are 314572800 bytes.
    EXPECT_EQ(root->renderSettings()->cacheBytes(), 314572800);
    EXPECT_FALSE(root->renderSettings()->audioEnabled());
}

TEST(EditManager, TheHostsContextPointerIsKeptAndHandedBack) {
    KYZUEditManager manager(projectOptions(), false, 0, -1);
    // Only the address matters: the manager returns the pointer as it was given, so a plain int
    // will do.
    int marker = 0;
    EXPECT_EQ(manager.getGLContext(), nullptr);
    manager.setGLContext(&marker);
    EXPECT_EQ(manager.getGLContext(), &marker);
    // It is no sequence delegate: video sequences never see it.
    EXPECT_EQ(manager.internal()->renderManager()->videoSequenceDelegate(), nullptr);
}
