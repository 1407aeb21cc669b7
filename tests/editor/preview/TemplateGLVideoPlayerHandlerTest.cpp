/*
 * Checks the handler that owns the preview's engine, first without one and then with an engine
 * made at a given size and frame rate. The fixture creates the engine on request, fills it with
 * stills and releases it after the test; without a GL context its tests are skipped. Asking for
 * the total frames is more than a query, since it also brings the engine's duration in line with
 * the content, so tests ask for it before they check the engine's length.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/preview/TemplateGLVideoPlayerHandler.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

class TemplateHandler : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    // This runs after a skipped SetUp too, when the handler has no engine; the defaults test makes
    // the same call in that state.
    void TearDown() override { handler.release(); }

    // One call for each test: a second would return the engine already made and leave its size and
    // rate as they were.
    KYEdit::KYZUEditManager& engine(int width = 320, int height = 180, int fps = 25) {
        return *handler.createRenderContext(true, 0, width, height, fps);
    }
    // A still in a group of its own, seconds long.
    static void addStill(KYEdit::KYZUEditManager& manager, double seconds) {
        const KYEdit::KYZUResource still(KYEdit::KYZUResourceTypeMediaFile,
                                         std::string(KY_FIXTURE_DIR) + "/editor_still.png");
        KYEdit::KYZUMediaTrack* track = manager.createMediaTrack(still, seconds, nullptr);
        // A failed ASSERT leaves only this helper; the calling test goes on without the still.
        ASSERT_NE(track, nullptr);
        manager.addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0);
    }

    TemplateGLVideoPlayerHandler handler;
};

}  // namespace

TEST(TemplateGLVideoPlayerHandlerDefaults, WithoutAnEngineEveryQueryHasItsDefaultAndNothingActs) {
    TemplateGLVideoPlayerHandler handler;
    EXPECT_EQ(handler.editManager(), nullptr);
    EXPECT_EQ(handler.width(), 1920);
    EXPECT_EQ(handler.height(), 1080);
    EXPECT_EQ(handler.fps(), 30.0);
    EXPECT_EQ(handler.currentFrame(), 0u);
    // One frame without an engine, but 0 with an engine whose project is empty.
    EXPECT_EQ(handler.totalFrames(), 1u);
    EXPECT_EQ(handler.audioFrame(), 0u);
    handler.draw();
    handler.stepForward();
    handler.seek(50);
    handler.lockDraw();
    handler.unlockDraw();
    handler.release();
    EXPECT_EQ(handler.currentFrame(), 0u);
}

TEST_F(TemplateHandler, TheEngineHasTheProjectsSizeRateAndSound) {
    KYEdit::KYZUEditManager& made = engine(1080, 1920, 25);
    EXPECT_EQ(handler.editManager(), &made);
    EXPECT_EQ(handler.width(), 1080);
    EXPECT_EQ(handler.height(), 1920);
    EXPECT_EQ(handler.fps(), 25.0);
    EXPECT_NE(made.audioManager(), nullptr);

    // Set up before the second creation, so that it catches the warning this call gives.
    kytest::QtMessages messages;
    EXPECT_EQ(handler.createRenderContext(true, 0, 640, 360, 30), &made) << "the first engine stays";
    EXPECT_EQ(messages.count(QtWarningMsg), 1);
    EXPECT_EQ(handler.width(), 1080);
}

TEST_F(TemplateHandler, TheTotalFollowsTheContentAndMovesTheEnginesDuration) {
    KYEdit::KYZUEditManager& made = engine();
    // An empty project: no frames, and an engine of one frame to draw.
    EXPECT_EQ(handler.totalFrames(), 0u);
    EXPECT_EQ(made.frames(), 1);

    // The engine counts the 2.5 s in whole frames of its own (up to 63); the
    // total is the content's whole frames.
    addStill(made, 2.5);
    EXPECT_EQ(handler.totalFrames(), 62u);
    // The engine's 63 frames last 2.52 s, which is within the one frame (0.04 s) allowed here.
    EXPECT_NEAR(made.duration(), 2.5, 1.0 / 25);
}

TEST_F(TemplateHandler, ContentOfWholeFramesCountsThemAllAsTheMovieDoes) {
    KYEdit::KYZUEditManager& made = engine();
    // Seconds made from these frame counts fall a hair short of them.
    for (const int frames : {29, 113}) {
        // The second still gets another group from the same start, so the total becomes 113 and
        // not 29 + 113 = 142.
        addStill(made, frames / 25.0);
        EXPECT_EQ(handler.totalFrames(), static_cast<uint64_t>(frames));
        EXPECT_EQ(made.frames(), frames);
    }
}

TEST_F(TemplateHandler, ASeekMovesThePictureAndTheSound) {
    KYEdit::KYZUEditManager& made = engine();
    addStill(made, 4.0);
    // Called for its effect: it brings the engine's duration up to the still just added, so that
    // frame 50 of 100 lies inside it.
    handler.totalFrames();
    handler.seek(50);
    EXPECT_EQ(handler.currentFrame(), 50u);
    EXPECT_DOUBLE_EQ(made.audioManager()->currentTime(), 2.0);
    EXPECT_EQ(handler.audioFrame(), 50u);
    handler.stepForward();
    EXPECT_EQ(handler.currentFrame(), 51u);
}
