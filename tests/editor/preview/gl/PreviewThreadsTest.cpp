// The preview's three threads together: the GUI thread plays, pauses,
// seeks, edits the project under the engine lock and drags a clip on the
// canvas while the render thread draws and the audio thread reads the mix.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUTextTrack.h"
#include "editor/canvas/EditorGraphicsView.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioManager.h"
#include "editor/preview/GLVideoPlayerHandler.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "tests/editor/preview/gl/PreviewFixture.h"
#include "tests/support/editor/MemoryAudioSink.h"

using namespace KYZUVideoEngine::Cutbench;

using PreviewThreads = kytest::PreviewFixture;

TEST_F(PreviewThreads, PlayPauseSeekEditAndSoundTogether) {
    startEngine();
    addStill(2.0);
    {
        EditManagerLock lock(model());
        const KYEdit::KYZUResource tone(KYEdit::KYZUResourceTypeAudioFile,
                                        std::string(KY_FIXTURE_DIR) + "/editor_tone.wav");
        ASSERT_NE(lock.editManager()->createAudioTrack(tone, 2.0, nullptr), nullptr);
    }
    // A clip of its own group on a canvas over the 320 x 180 project.
    AssetTrackItemModel clip(QString::fromUtf8(KY_FIXTURE_DIR "/editor_still.png"), 0);
    {
        EditManagerLock lock(model());
        clip.setGroupUuid(lock.editManager()->addGroupAtIndex(0)->uuid());
    }
    clip.setPosition(QPointF(100, 50));
    EditorGraphicsView canvas;
    canvas.resize(320, 180);
    canvas.show();
    canvas.showTransformEditor(&clip);
    auto mouse = [&canvas](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &event);
    };

    auto sound = std::make_shared<kytest::MemoryAudioSink>();
    AudioManager& audio = *model().audioManager();
    audio.setSinkFactory(kytest::sharedSinkFactory(sound));

    for (int cycle = 0; cycle < 200; ++cycle) {
        player().play();
        audio.start();
        emit player().renderRequested(0);
        QCoreApplication::processEvents();
        player().seek(cycle % 50, false);
        QTest::qWait(cycle % 20 == 0 ? 120 : 1);
        player().pause();
        std::string made;
        {
            EditManagerLock lock(model());
            if (KYEdit::KYZUTextTrack* text = lock.editManager()->createTextTrack(1.0, nullptr))
                made = text->uuid();
        }
        model().seekToFrame((cycle * 7) % 50);
        {
            EditManagerLock lock(model());
            lock.editManager()->deleteTrack(made);
        }
        // A move of the clip by the canvas: its placement changes while
        // frames draw, and the preview redraws.
        const QPoint inside = canvas.canvasMatrix().map(clip.position() + QPointF(20, 20)).toPoint();
        mouse(QEvent::MouseMove, inside, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton);
        mouse(QEvent::MouseMove, inside + QPoint(cycle % 2 == 0 ? 1 : -1, 0), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, inside, Qt::NoButton);
        if (cycle % 2 == 0) audio.stop();
    }
    audio.stop();
    audio.waitForAudioThread();
    kytest::drainRenderThread(player());
    audio.setSinkFactory(nullptr);
    EXPECT_GT(sound->taken().size(), 0);
    EXPECT_NEAR(clip.position().x(), 100, 1.0) << "the moves went one way and back";
    canvas.clearEditorObject();
}

// The timeline, the ruler and the viewer ask the project's length on the GUI
// thread; the answer brings the engine's duration to the content's end, a
// time change, which the renderer makes too, under the render mutex, before
// every frame. A thread of the test's own stands for the renderer here: the
// thread sanitizer follows it, where the render thread's start goes through
// Qt.
TEST_F(PreviewThreads, TheProjectsLengthIsAskedWhileTheRendererCountsFrames) {
    startEngine();
    addStill(2.0);
    std::atomic<bool> done{false};
    std::atomic<int> counted{0};
    std::thread renderer([this, &done, &counted] {
        while (!done.load()) {
            player().renderer()->lock();
            player().handler()->totalFrames();
            player().renderer()->unlock();
            counted.fetch_add(1);
        }
    });
    while (counted.load() == 0) std::this_thread::yield();
    for (int round = 0; round < 2000; ++round) {
        EXPECT_EQ(model().totalFrames(), 50) << round;
        if (HasFailure()) break;
    }
    done.store(true);
    renderer.join();
    EXPECT_GT(counted.load(), 0);
}
