// The preview's frame rate on a one-track 1920x1080, 25 frames a second
// project of a generated H.264 clip, beside the engine's own draw of the
// same project and frames without any window.
// - The preview (a 960x540 widget on the display, the real engine on its
//   render thread) stepped frame after frame as fast as it shows them: each
//   play step is asked for once the widget has painted the one before, so
//   the rate is what drawing and painting reach when not held to the clock.
//   Counted, per frame: the wait from the step asked to the draw begun, the
//   render thread's draw (engine draw and GL finish), the delay from the
//   frame drawn to the widget's paint, and the paint with the window's
//   composition and swap (until the event loop is back).
// - The engine alone on a headless EGL context in a thread of its own, into
//   an offscreen 1920x1080 texture: the same calls the render thread makes
//   per frame (set the frame, draw, finish, step), the same frames.
// - The preview playing at the project's 25 frames a second: frames shown
//   a second and ticks dropped because a frame was still being drawn.
// Aim: the stepped preview within 1.2 times the engine's time per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUOptions.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/GL/OpenGLSuite.h"
#include "bench/editor_bench/EditorBenchRows.h"
#include "bench/editor_bench/HeadlessGLThread.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/GLVideoPlayerRendererFrameHandler.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/editor/PlayerHarness.h"

using namespace KYZUVideoEngine::Cutbench;

namespace kybench {

namespace {

using Clock = std::chrono::steady_clock;

const std::string kClip = KY_EDITOR_BENCH_CLIP;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRate = 25;
const QSize kPreviewSize(960, 540);
// Frames 1 to kFrames of the 12 s clip; frame 0 is drawn before the clock.
constexpr int kFrames = 150;
constexpr int kPlayMs = 6000;
// A stepped run that takes longer than this has stalled.
constexpr qint64 kStallMs = 120000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The stages of each frame: the render thread's draw (beforeDraw to
// afterDraw, which follows the GL finish), then the widget's next paint.
class FrameStages : public QObject, public GLVideoPlayerRendererFrameHandler {
public:
    void beforeDraw(KYEdit::KYZUEditManager* /*manager*/) override {
        const Clock::rep now = Clock::now().time_since_epoch().count();
        mDrawStart.store(now);
        const Clock::rep asked = mAskedAt.exchange(0);
        if (asked != 0) mWaitNs.fetch_add(now - asked);
    }
    void afterDraw(KYEdit::KYZUEditManager* /*manager*/) override {
        const Clock::rep now = Clock::now().time_since_epoch().count();
        mDrawNs.fetch_add(now - mDrawStart.load());
        mDraws.fetch_add(1);
        mDrawnAt.store(now);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const Clock::rep drawn = mDrawnAt.exchange(0);
            if (drawn != 0) {
                mPaintStart = Clock::now().time_since_epoch().count();
                mPaintDelayNs += mPaintStart - drawn;
                ++mPainted;
            }
        }
        return QObject::eventFilter(watched, event);
    }
    // A play step asked for now (GUI thread).
    void asked() { mAskedAt.store(Clock::now().time_since_epoch().count()); }
    // The event loop is back after the paint of a drawn frame: the widget's
    // paint, the window's composition and its swap are done (GUI thread).
    void shown() { mShowNs += Clock::now().time_since_epoch().count() - mPaintStart; }
    void clear() {
        mWaitNs.store(0);
        mShowNs = 0;
        mDrawNs.store(0);
        mDraws.store(0);
        mPaintDelayNs = 0;
        mPainted = 0;
    }
    // Frames drawn and then painted.
    int painted() const { return mPainted; }
    double drawMs() const { return mDraws.load() ? 1e-6 * mDrawNs.load() / mDraws.load() : 0.0; }
    double paintDelayMs() const { return mPainted ? 1e-6 * mPaintDelayNs / mPainted : 0.0; }
    double waitMs() const { return mDraws.load() ? 1e-6 * mWaitNs.load() / mDraws.load() : 0.0; }
    double showMs() const { return mPainted ? 1e-6 * mShowNs / mPainted : 0.0; }

private:
    std::atomic<Clock::rep> mAskedAt{0};
    std::atomic<Clock::rep> mWaitNs{0};
    std::atomic<Clock::rep> mDrawStart{0};
    std::atomic<Clock::rep> mDrawNs{0};
    std::atomic<int> mDraws{0};
    std::atomic<Clock::rep> mDrawnAt{0};
    Clock::rep mPaintDelayNs = 0;
    Clock::rep mPaintStart = 0;
    Clock::rep mShowNs = 0;
    int mPainted = 0;
};

bool addClip(KYEdit::KYZUEditManager& manager) {
    const KYEdit::KYZUResource clip(KYEdit::KYZUResourceTypeMediaFile, kClip);
    KYEdit::KYZUMediaTrack* track = manager.createMediaTrack(clip, nullptr);
    if (!track) return false;
    manager.addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0);
    return true;
}

// The preview on the display over the project model, the clip in its one
// track, frame 0 shown; put back when it goes.
class ShownPreview {
public:
    ShownPreview() {
        ProjectModel& model = *ProjectModel::instance();
        model.setEditSize(QSize(kWidth, kHeight));
        if (!kytest::showPlayer(mPlayer, kPreviewSize)) {
            mError = "the display gives the preview no GL context";
            return;
        }
        model.setPlayer(&mPlayer);
        mPlayer.reset();
        mPlayer.pause();
        kytest::redrawAndWait(mPlayer);
        {
            EditManagerLock lock(model);
            if (!lock.editManager() || !addClip(*lock.editManager())) {
                mError = "cannot make a track of " + kClip;
                return;
            }
        }
        mPlayer.setFrameHandler(&mStages);
        mPlayer.installEventFilter(&mStages);
        showFrameZero();
    }
    ~ShownPreview() {
        mPlayer.removeEventFilter(&mStages);
        mPlayer.setFrameHandler(ProjectModel::instance());
        ProjectModel::instance()->setPlayer(nullptr);
    }
    ShownPreview(const ShownPreview&) = delete;
    ShownPreview& operator=(const ShownPreview&) = delete;

    const std::string& error() const { return mError; }
    GLVideoPlayer& player() { return mPlayer; }
    FrameStages& stages() { return mStages; }

    // Frame 0 drawn and shown; the next play step moves on to frame 1 (a
    // step from the frame last drawn draws nothing).
    void showFrameZero() {
        mPlayer.seekAndRedraw(0);
        kytest::drainRenderThread(mPlayer);
        mPlayer.requestPlayStep();
        kytest::drainRenderThread(mPlayer);
        mStages.clear();
    }

    // Frames 1 to frames, each play step asked once the widget painted the
    // frame before; false when it stalled.
    bool stepFrames(int frames) {
        // Wakes the wait below now and then, to see a stall.
        QTimer heartbeat;
        heartbeat.start(100);
        QElapsedTimer stall;
        stall.start();
        for (int frame = 1; frame <= frames; ++frame) {
            const int painted = mStages.painted();
            mStages.asked();
            mPlayer.requestPlayStep();
            while (mStages.painted() == painted) {
                if (stall.elapsed() > kStallMs) return false;
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            mStages.shown();
        }
        kytest::drainRenderThread(mPlayer);
        return true;
    }

private:
    GLVideoPlayer mPlayer;
    FrameStages mStages;
    std::string mError;
};

void BM_PreviewStepped1080p(benchmark::State& state) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    ShownPreview preview;
    if (!preview.error().empty()) return state.SkipWithError(preview.error().c_str());
    for (auto _ : state) {
        preview.showFrameZero();
        const Clock::time_point start = Clock::now();
        if (!preview.stepFrames(kFrames)) return state.SkipWithError("the preview stalled");
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1e3);
        state.counters["ms_per_frame"] = ms / kFrames;
        state.counters["fps"] = kFrames * 1e3 / ms;
        state.counters["draw_ms"] = preview.stages().drawMs();
        state.counters["ask_to_draw_ms"] = preview.stages().waitMs();
        state.counters["draw_to_paint_ms"] = preview.stages().paintDelayMs();
        state.counters["paint_show_ms"] = preview.stages().showMs();
    }
}

void BM_EngineAlone1080p(benchmark::State& state) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    HeadlessGLThread thread;
    if (!thread.ready()) return state.SkipWithError("no headless GL context");
    KYVideoEngine::Core::OpenGLSuite* gl = nullptr;
    uint32_t target = 0;
    KYEdit::KYZUEditManager* manager = nullptr;
    thread.run([&] {
        gl = KYVideoEngine::Core::openGLSuite();
        target = makeRgbaTexture(kWidth, kHeight);
        // As the preview's engine handler makes it: sound on.
        KYEdit::KYZUOptions options(kWidth, kHeight, kRate);
        options.setEnableAudio(true);
        manager = new KYEdit::KYZUEditManager(options, false, target, -1);
        if (!addClip(*manager)) {
            delete manager;
            manager = nullptr;
        }
    });
    if (!manager) return state.SkipWithError(("cannot make a track of " + kClip).c_str());
    // What the render thread does for a play step that draws.
    auto drawFrame = [&](int64_t frame) {
        manager->setCurrentFrame(frame);
        manager->draw();
        gl->glFinish();
        manager->stepForward();
    };
    for (auto _ : state) {
        double ms = 0;
        thread.run([&] {
            drawFrame(0);
            const Clock::time_point start = Clock::now();
            for (int frame = 1; frame <= kFrames; ++frame) drawFrame(frame);
            ms = msSince(start);
        });
        state.SetIterationTime(ms / 1e3);
        state.counters["ms_per_frame"] = ms / kFrames;
        state.counters["fps"] = kFrames * 1e3 / ms;
    }
    thread.run([&] {
        delete manager;
        const unsigned int name = target;
        gl->glDeleteTextures(1, &name);
    });
}

void BM_PreviewPlays1080p(benchmark::State& state) {
    // The engine's log lines stay out of the table.
    const kytest::LogCapture quiet;
    ShownPreview preview;
    if (!preview.error().empty()) return state.SkipWithError(preview.error().c_str());
    GLVideoPlayer& player = preview.player();
    std::vector<Clock::time_point> shown;
    QObject::connect(&player, &GLVideoPlayer::playFrameFinished, &player,
                     [&](long) { shown.push_back(Clock::now()); });
    for (auto _ : state) {
        preview.showFrameZero();
        shown.clear();
        const uint64_t droppedBefore = player.droppedTicks();
        const Clock::time_point start = Clock::now();
        player.play();
        QTest::qWait(kPlayMs);
        player.pause();
        kytest::drainRenderThread(player);
        state.SetIterationTime(msSince(start) / 1e3);
        const double seconds =
            shown.size() > 1 ? std::chrono::duration<double>(shown.back() - shown.front()).count() : 0.0;
        state.counters["fps"] = seconds > 0 ? (static_cast<double>(shown.size()) - 1) / seconds : 0.0;
        state.counters["dropped_ticks"] = static_cast<double>(player.droppedTicks() - droppedBefore);
    }
}

}  // namespace

void registerFrameRateBenchmarks() {
    benchmark::RegisterBenchmark("BM_PreviewStepped1080p", BM_PreviewStepped1080p)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EngineAlone1080p", BM_EngineAlone1080p)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PreviewPlays1080p", BM_PreviewPlays1080p)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    RatioReporter::addRatio("preview ms/frame over the engine's alone",
                            "BM_PreviewStepped1080p/iterations:3/manual_time",
                            "BM_EngineAlone1080p/iterations:3/manual_time", "ms_per_frame");
}

}  // namespace kybench
