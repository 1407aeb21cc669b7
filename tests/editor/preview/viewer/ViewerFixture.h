/*
 * Puts the editor's real main window on screen for each viewer test and gives the tests a user's
 * actions and their results to work with. The project model and the timeline manager are
 * singletons that outlive the window, so set-up prepares them and tear-down puts them back for the
 * next test. Helpers change the project either in the engine directly or by drop events on the
 * timeline. Drawing happens on a render thread, so helpers that read a drawn frame first wait for
 * that thread.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QSignalSpy>
#include <QTest>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/app/MainWidget.h"
#include "editor/app/MainWindow.h"
#include "editor/helper/UserNotice.h"
#include "editor/model/AudioManager.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/BaseViewerWidget.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerWidget.h"
#include "editor/timeline/TrackGraphicsView.h"
#include "editor/timeline/TrackTimeLineView.h"
#include "editor/widgets/AssetItemData.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/DragData.h"
#include "editor/widgets/DragStart.h"
#include "tests/support/editor/MemoryAudioSink.h"
#include "tests/support/editor/PlayerHarness.h"
#include "tests/support/editor/SignalWait.h"
#include "tests/support/editor/StandInCalls.h"
#include "tests/support/editor/TimelineRuler.h"
#include "tests/support/editor/WidgetTestFont.h"

namespace kytest {

inline QString fixture(const char* name) {
    return QString::fromStdString(std::string(KY_FIXTURE_DIR) + "/" + name);
}

// Reads the button's icon from its style sheet, so it tells what the user sees, not the status the
// button was given.
inline bool showsPause(const KYZUVideoEngine::Cutbench::CPushButton& button) {
    return button.styleSheet().contains(QStringLiteral("/pause.png"));
}

// The main window shown on the test's display, its viewer's own player
// drawing through a real engine (seeks recorded), sound into memory, the
// timeline at 4 pixels a frame.
class ViewerFixture : public ::testing::Test {
protected:
    using DualVideoViewerWidget = KYZUVideoEngine::Cutbench::DualVideoViewerWidget;
    using GLVideoPlayer = KYZUVideoEngine::Cutbench::GLVideoPlayer;
    using GLVideoPlayerRenderer = KYZUVideoEngine::Cutbench::GLVideoPlayerRenderer;
    using MainWindow = KYZUVideoEngine::Cutbench::MainWindow;
    using ProjectModel = KYZUVideoEngine::Cutbench::ProjectModel;
    using TrackControllerItem = KYZUVideoEngine::Cutbench::TrackControllerItem;
    using TrackControllerManager = KYZUVideoEngine::Cutbench::TrackControllerManager;

    void SetUp() override {
        useWidgetTestFont();
        mWindow = std::make_unique<MainWindow>();
        TimelineRuler::useFirstScale(*timeline().rulerView()->ruler());
        model().audioManager()->setSinkFactory(sharedSinkFactory(mSink));
        mWindow->resize(1100, 720);
        mWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mWindow.get()));
        GLVideoPlayer& shown = player();
        // The GL context comes only after the window is exposed, so the wait follows show(); a
        // display without GL fails here after 5 seconds.
        ASSERT_TRUE(waitUntil([&] { return shown.renderer()->hasContext(); }, 5000))
            << "the display gives the preview no GL context";
        // The factory is set before reset(), and a frame is drawn before the engine is asked for,
        // since engine() dereferences the edit manager unchecked.
        shown.setHandlerFactory([] { return new RecordingHandler(); });
        shown.reset();
        shown.pause();
        redrawAndWait(shown);
        ASSERT_NE(shown.currentEditManager(), nullptr);
        // Drops the calls recorded during set-up, so a test finds only its own.
        StandInCalls::clear();
    }

    // Runs after a fatal failure in SetUp too. Playback is paused first, the singletons are
    // emptied while the window still stands, and the window goes last.
    void TearDown() override {
        if (mWindow) player().pause();
        timeline().selectItem(QString());
        timeline().removeAllRows();
        timeline().itemMap().clear();
        model().audioManager()->stop();
        model().audioManager()->setSinkFactory(nullptr);
        // Undoes what single tests install: their resizer and notice sink may be locals that are
        // gone by now.
        model().setEditResizer(nullptr);
        KYZUVideoEngine::Cutbench::UserNotice::setSink(nullptr);
        model().setEditSize(QSize(1920, 1080));
        model().seekToFrame(0);
        mWindow.reset();
        StandInCalls::clear();
    }

    static ProjectModel& model() { return *ProjectModel::instance(); }
    static TrackControllerManager& timeline() { return *TrackControllerManager::instance(); }
    DualVideoViewerWidget& panel() { return *mWindow->mainWidget()->previewPanel(); }
    GLVideoPlayer& player() { return *panel().viewerWidget()->videoPlayer(); }
    KYEdit::KYZUEditManager& engine() { return *player().currentEditManager(); }

    // A red still, seconds long, in a new group.
    void addStill(double seconds) {
        // Held to the end of the function, so the render thread never meets a track that has no
        // group yet. A failed ASSERT leaves only this helper; the test itself goes on.
        KYZUVideoEngine::Cutbench::EditManagerLock lock(model());
        ASSERT_NE(lock.editManager(), nullptr);
        const KYEdit::KYZUResource picture(KYEdit::KYZUResourceTypeMediaFile,
                                           fixture("editor_still.png").toStdString());
        KYEdit::KYZUMediaTrack* track = lock.editManager()->createMediaTrack(picture, seconds, nullptr);
        ASSERT_NE(track, nullptr);
        lock.editManager()->addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0);
    }

    // A library entry dragged onto the tracks and dropped at the viewport
    // point, as a user drops it; the drop's clip, null when none was made.
    TrackControllerItem* dropEntry(const KYZUVideoEngine::Cutbench::AssetItemData& entry, QPoint at) {
        using KYZUVideoEngine::Cutbench::DragStart;
        // The drag events only point to the payload, so it has to outlive all three of them.
        const std::unique_ptr<KYZUVideoEngine::Cutbench::DragData> payload =
            DragStart::makePayload(entry, DragStart::listViewStyle());
        QWidget* tracks = timeline().trackView()->viewport();
        // A copy, not a reference: the drop changes the live map, and the new clip is the one
        // whose uuid is absent here.
        const auto before = timeline().itemMap();
        QDragEnterEvent enter(at, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tracks, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tracks, &move);
        QDropEvent drop(at, Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tracks, &drop);
        for (const auto& [uuid, item] : timeline().itemMap()) {
            if (before.find(uuid) == before.end()) return item;
        }
        return nullptr;
    }

    // Draws the frame and makes it the current one, the time pointer's.
    void goTo(int frame) {
        // Pointer and engine are moved separately. The frame must lie below the project's length,
        // because at the end the engine stays on its last frame (149 of 150) and the check fails.
        timeline().setCurrentFramePosition(frame);
        player().seekAndRedraw(frame);
        drainRenderThread(player());
        ASSERT_EQ(engine().currentFrame(), frame);
    }

    // The frame drawn after a jump.
    template <typename Jump>
    long drawnAfter(Jump jump) {
        // The spy stands before the jump, so frames the jump draws itself count too; the last one
        // is returned, or -1 when none came. From frame 10 of 60, a forward jump of 100 frames is
        // held and gives 60.
        QSignalSpy drawn(player().renderer(), &GLVideoPlayerRenderer::frameRenderFinished);
        jump();
        redrawAndWait(player());
        return drawn.isEmpty() ? -1 : drawn.back().at(0).value<long>();
    }

    // Shared with the sink factory, so a test can look at the sink the audio manager plays into.
    // Declared before the window, it is destroyed after it.
    std::shared_ptr<MemoryAudioSink> mSink = std::make_shared<MemoryAudioSink>();
    std::unique_ptr<MainWindow> mWindow;
};

}  // namespace kytest
