/*
 * Gives each preview test a shown GL player of 320x180 that the project model knows, and a few
 * helpers to start an engine, add a clip and read pixels. A test calls startEngine before
 * addStill, because the engine is made by the first redraw. The model is one instance for the
 * whole process, so TearDown puts its values back for the tests that follow.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QColor>
#include <QImage>
#include <QSize>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "tests/support/editor/PlayerHarness.h"
#include "tests/support/editor/StandInCalls.h"

namespace kytest {

// A preview player shown on the test's display and registered with the
// project model, at a small project size; put back afterwards.
class PreviewFixture : public ::testing::Test {
protected:
    using GLVideoPlayer = KYZUVideoEngine::Cutbench::GLVideoPlayer;
    using ProjectModel = KYZUVideoEngine::Cutbench::ProjectModel;

    void SetUp() override {
        model().setEditSize(QSize(320, 180));
        mPlayer = std::make_unique<GLVideoPlayer>();
        // When this fails, the test's body is skipped, but TearDown still runs.
        ASSERT_TRUE(showPlayer(*mPlayer, QSize(320, 180))) << "the display gives the preview no GL context";
        model().setPlayer(mPlayer.get());
        StandInCalls::clear();
    }

    void TearDown() override {
        // The model drops its pointer before the player is destroyed, so it never holds a dead
        // one.
        model().setPlayer(nullptr);
        mPlayer.reset();
        model().setEditSize(QSize(1920, 1080));
        model().seekToFrame(0);
        StandInCalls::clear();
    }

    static ProjectModel& model() { return *ProjectModel::instance(); }
    GLVideoPlayer& player() { return *mPlayer; }

    // The engine made by a first redraw, paused.
    KYEdit::KYZUEditManager& startEngine() {
        // A reset starts the frame timer; the pause stops it, so frames come only when a test asks
        // for them. The redraw must be waited for, as currentEditManager is dereferenced right
        // after it.
        mPlayer->reset();
        mPlayer->pause();
        redrawAndWait(*mPlayer);
        return *mPlayer->currentEditManager();
    }

    // A red still (or the still file given), seconds long, in a new group.
    void addStill(double seconds,
                  const std::string& file = std::string(KY_FIXTURE_DIR) + "/editor_still.png") {
        // Held to the end of the function, so no frame is drawn between making the track and
        // placing it.
        KYZUVideoEngine::Cutbench::EditManagerLock lock(model());
        ASSERT_NE(lock.editManager(), nullptr);
        const KYEdit::KYZUResource still(KYEdit::KYZUResourceTypeMediaFile, file);
        KYEdit::KYZUMediaTrack* track = lock.editManager()->createMediaTrack(still, seconds, nullptr);
        ASSERT_NE(track, nullptr);
        lock.editManager()->addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0);
    }

    QImage grab() { return mPlayer->grabFramebuffer(); }
    QColor pixel(const QImage& image, double x, double y) {
        // Scaling by the size less one maps 1.0 to the last pixel: for a width of 320, 0.5 gives
        // 159 and 1.0 gives 319.
        return image.pixelColor(static_cast<int>(x * (image.width() - 1)),
                                static_cast<int>(y * (image.height() - 1)));
    }

    std::unique_ptr<GLVideoPlayer> mPlayer;
};

}  // namespace kytest
