/*
 * Puts a real player widget over the shared project model, fills its engine through the caller's
 * build function and measures how frames reach the screen. The constructor ends on frame 0 with
 * mStages installed both as frame handler and as event filter, which is how paints are counted.
 * The measuring methods then either step frame by frame, draw directly on the render thread, or
 * play in real time, with or without sound. Play runs start from the frame the player is on, so
 * callers that repeat them go back with showFrameZero first.
 */
#include "bench/editor_bench/ShownPreview.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/GL/OpenGLSuite.h"
#include "editor/model/AudioManager.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/SoundClock.h"
#include "tests/support/editor/PlayerHarness.h"

namespace kybench {

namespace {

using KYZUVideoEngine::Cutbench::AudioManager;
using KYZUVideoEngine::Cutbench::EditManagerLock;
using KYZUVideoEngine::Cutbench::ProjectModel;

// A stepped run that takes longer than this has stalled.
constexpr qint64 kStallMs = 120000;

}  // namespace

ShownPreview::ShownPreview(const Build& build, QSize size) {
    ProjectModel& model = *ProjectModel::instance();
    model.setEditSize(QSize(1920, 1080));
    if (!kytest::showPlayer(mPlayer, size)) {
        mError = "the display gives the preview no GL context";
        return;
    }
    model.setPlayer(&mPlayer);
    mPlayer.reset();
    mPlayer.pause();
    kytest::redrawAndWait(mPlayer);
    {
        // The scope ends the lock before showFrameZero below has the render thread draw.
        EditManagerLock lock(model);
        if (!lock.editManager() || !build(*lock.editManager())) {
            mError = "cannot make the project's tracks";
            return;
        }
    }
    mPlayer.setFrameHandler(&mStages);
    mPlayer.installEventFilter(&mStages);
    showFrameZero();
}

// Also runs after a constructor that returned early with mError set. mStages is destroyed before
// mPlayer, being declared after it, so the player must let go of it here.
ShownPreview::~ShownPreview() {
    mPlayer.removeEventFilter(&mStages);
    mPlayer.setFrameHandler(ProjectModel::instance());
    ProjectModel::instance()->setPlayer(nullptr);
}

std::string ShownPreview::glIntegration() const {
    const QOpenGLContext* context = mPlayer.context();
    if (!context) return "no GL";
    const std::string handle = context->nativeHandle().typeName();
    if (handle.find("EGL") != std::string::npos) return "EGL";
    if (handle.find("GLX") != std::string::npos) return "GLX";
    return handle;
}

void ShownPreview::showFrameZero() {
    mPlayer.seekAndRedraw(0);
    kytest::drainRenderThread(mPlayer);
    // This step uses up the one that draws nothing after a seek, so the next request gives frame
    // 1. The stages are cleared last, once the render thread is drained, to leave these draws out
    // of the measurement.
    mPlayer.requestPlayStep();
    kytest::drainRenderThread(mPlayer);
    mStages.clear();
}

bool ShownPreview::stepFrames(int frames) {
    // Wakes the wait below now and then, to see a stall.
    QTimer heartbeat;
    heartbeat.start(100);
    QElapsedTimer stall;
    stall.start();
    for (int frame = 1; frame <= frames; ++frame) {
        // Read before the step is asked, so that a paint arriving at once still counts as a
        // change.
        const int painted = mStages.painted();
        mStages.asked();
        mPlayer.requestPlayStep();
        while (mStages.painted() == painted) {
            // The clock covers the whole run, not one frame: all the steps together have kStallMs.
            if (stall.elapsed() > kStallMs) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        mStages.shown();
    }
    kytest::drainRenderThread(mPlayer);
    return true;
}

double ShownPreview::drawOnRenderContext(int frames) {
    double ms = 0;
    EditManagerLock lock(*ProjectModel::instance());
    KYEdit::KYZUEditManager* engine = lock.editManager();
    if (!engine) return ms;
    mPlayer.runOnRenderThread([&] {
        KYVideoEngine::Core::OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 1; frame <= frames; ++frame) {
            engine->setCurrentFrame(frame);
            engine->draw();
            // Waits for the drawing to finish, so that the time holds the rasterising and not just
            // the issuing of commands.
            gl->glFinish();
            engine->stepForward();
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    });
    return ms;
}

ShownPreview::PlayedRun ShownPreview::play(int ms) {
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> shown;
    const QMetaObject::Connection counting =
        QObject::connect(&mPlayer, &KYZUVideoEngine::Cutbench::GLVideoPlayer::playFrameFinished, &mPlayer,
                         [&](long) { shown.push_back(Clock::now()); });
    const uint64_t droppedBefore = mPlayer.droppedTicks();
    const Clock::time_point start = Clock::now();
    mPlayer.play();
    QTest::qWait(ms);
    mPlayer.pause();
    kytest::drainRenderThread(mPlayer);
    QObject::disconnect(counting);
    PlayedRun run;
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.droppedTicks = static_cast<double>(mPlayer.droppedTicks() - droppedBefore);
    // Gaps are taken between neighbouring frames only; the wait before the first frame and after
    // the last is not counted, and fewer than two frames leave 0.
    for (size_t i = 1; i < shown.size(); ++i) {
        run.longestGapMs = std::max(
            run.longestGapMs, std::chrono::duration<double, std::milli>(shown[i] - shown[i - 1]).count());
    }
    const double seconds =
        shown.size() > 1 ? std::chrono::duration<double>(shown.back() - shown.front()).count() : 0.0;
    // Frames are counted as intervals: 201 frames with 8 s from first to last give 200 / 8 = 25.
    run.fps = seconds > 0 ? (static_cast<double>(shown.size()) - 1) / seconds : 0.0;
    return run;
}

ShownPreview::SoundRun ShownPreview::playWithSound(int ms) {
    using Clock = std::chrono::steady_clock;
    AudioManager& sound = *ProjectModel::instance()->audioManager();
    const int fps = ProjectModel::instance()->fps();
    const int64_t start = static_cast<int64_t>(mPlayer.handler()->currentFrame());
    int64_t lastShown = start;
    SoundRun run;
    // The sound's output opens with the play: its first byte is the sound
    // of the frame play starts at.
    mStages.setOnPainted([&](int64_t frame) {
        const double heard = sound.soundClock().read(Clock::now()).played;
        // Both sides count from the start of play: with start 0 at 25 fps, frame 50 painted when
        // 1.9 s have been heard is |50 - 47.5| = 2.5 frames away.
        run.largestDistanceFrames =
            std::max(run.largestDistanceFrames, std::abs(static_cast<double>(frame - start) - heard * fps));
        lastShown = frame;
    });
    const uint64_t drawnBefore = mPlayer.playedFrames();
    const uint64_t skippedBefore = mPlayer.skippedFrames();
    const Clock::time_point began = Clock::now();
    mPlayer.play();
    sound.start();
    QTest::qWait(ms);
    mPlayer.pause();
    sound.stop();
    // Taken before the waits below, so that draining the render thread and ending the audio thread
    // do not lengthen the play.
    run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    kytest::drainRenderThread(mPlayer);
    sound.waitForAudioThread();
    // The callback refers to this method's locals and must be gone before it returns.
    mStages.setOnPainted({});
    // From frame 0 to frame 250 at 25 fps is 250 * 1000 / 25 = 10000 ms; if nothing was painted,
    // lastShown is still start and this is 0.
    run.playedMs = static_cast<double>(lastShown - start) * 1000.0 / fps;
    run.drawn = static_cast<double>(mPlayer.playedFrames() - drawnBefore);
    run.skipped = static_cast<double>(mPlayer.skippedFrames() - skippedBefore);
    return run;
}

}  // namespace kybench
