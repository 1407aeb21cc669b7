// The preview playing a one-track 1280x720, 25 frames a second project made
// of a generated H.264 clip, for 10 s on the real engine (GLX on the
// display): frames shown a second, ticks dropped because a frame was still
// being drawn, and the time from a frame drawn to the widget painting it.
// Beside it, in the same run, `ffmpeg -i <clip> -pix_fmt rgba -f null -` on
// the same 250 frames: the frames a second that decoding alone reaches.
// Aim: 25 frames a second, no dropped tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/editor/EditorBench.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/GLVideoPlayerRendererFrameHandler.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "tests/support/editor/PlayerHarness.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kClip = std::string(KY_FIXTURE_DIR) + "/preview_bench_720.mp4";
// Ten seconds at 25 frames a second are 250 frames, the number the peer decodes.
constexpr int kPlayMs = 10000;
constexpr int kPeerFrames = 250;

// When each frame was drawn (render thread) and when the widget next
// painted (GUI thread): the delay between the two.
class PaintDelay : public QObject, public GLVideoPlayerRendererFrameHandler {
public:
    // Runs on the render thread and only stores a stamp. A second frame drawn before the next
    // paint overwrites the first, so the delay is measured from the newest frame.
    void afterDraw(KYEdit::KYZUEditManager* /*manager*/) override {
        mDrawnAt.store(Clock::now().time_since_epoch().count());
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Taking the stamp also clears it, so a repaint without a new frame (an expose, say)
            // adds no sample. Zero stands for no frame waiting.
            const Clock::rep drawn = mDrawnAt.exchange(0);
            if (drawn != 0) {
                const auto delay = Clock::now().time_since_epoch() - Clock::duration(drawn);
                delaysMs.push_back(std::chrono::duration<double, std::milli>(delay).count());
            }
        }
        // The base filter returns false, so the paint event still reaches the widget. The delay
        // therefore ends as the event arrives, before the painting itself.
        return QObject::eventFilter(watched, event);
    }
    std::vector<double> delaysMs;

private:
    std::atomic<Clock::rep> mDrawnAt{0};
};

bool addClip(ProjectModel& model) {
    // Held until the function returns, so the track is made and placed in its group under one
    // lock.
    EditManagerLock lock(model);
    if (!lock.editManager()) return false;
    const KYEdit::KYZUResource clip(KYEdit::KYZUResourceTypeMediaFile, kClip);
    KYEdit::KYZUMediaTrack* track = lock.editManager()->createMediaTrack(clip, nullptr);
    if (!track) return false;
    lock.editManager()->addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0);
    return true;
}

void BM_PreviewPlays720p(benchmark::State& state) {
    ProjectModel& model = *ProjectModel::instance();
    model.setEditSize(QSize(1280, 720));
    GLVideoPlayer player;
    if (!kytest::showPlayer(player, QSize(640, 360))) {
        state.SkipWithError("the display gives the preview no GL context");
        return;
    }
    // The model now points at a local player, so each way out from here has to set it back to
    // null.
    model.setPlayer(&player);
    player.reset();
    player.pause();
    kytest::redrawAndWait(player);
    if (!addClip(model)) {
        state.SkipWithError(("cannot make a track of " + kClip).c_str());
        model.setPlayer(nullptr);
        return;
    }
    PaintDelay delay;
    player.setFrameHandler(&delay);
    player.installEventFilter(&delay);
    // The first frame is sought and drawn before the clock starts, which keeps that work out of
    // the figures.
    player.seekAndRedraw(0);
    kytest::drainRenderThread(player);

    std::vector<double> shownAtMs;
    QElapsedTimer clock;
    QObject::connect(&player, &GLVideoPlayer::playFrameFinished, &player,
                     [&](long) { shownAtMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6); });
    for (auto _ : state) {
        delay.delaysMs.clear();
        shownAtMs.clear();
        // The player's count runs on across plays, so only the difference belongs to this one.
        const uint64_t droppedBefore = player.droppedTicks();
        clock.start();
        player.play();
        // The wait keeps the event loop running. A plain sleep would block the GUI thread and no
        // paint event would arrive.
        QTest::qWait(kPlayMs);
        player.pause();
        kytest::drainRenderThread(player);
        // Measured from the first frame to the last, which leaves out the start-up and the drain.
        // With fewer than two frames there is no interval, and the rate is given as 0.
        const double seconds = shownAtMs.size() > 1 ? (shownAtMs.back() - shownAtMs.front()) / 1000.0 : 0.0;
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["frames"] = static_cast<double>(shownAtMs.size());
        // n frames span n - 1 intervals: 250 frames 40 ms apart cover 9.96 s, and 249 / 9.96 gives
        // 25.
        state.counters["fps"] = seconds > 0 ? (static_cast<double>(shownAtMs.size()) - 1) / seconds : 0.0;
        state.counters["dropped_ticks"] = static_cast<double>(player.droppedTicks() - droppedBefore);
        double sum = 0;
        for (double d : delay.delaysMs) sum += d;
        state.counters["paint_delay_ms"] = delay.delaysMs.empty() ? 0.0 : sum / delay.delaysMs.size();
        state.counters["paint_delay_max_ms"] =
            delay.delaysMs.empty() ? 0.0 : *std::max_element(delay.delaysMs.begin(), delay.delaysMs.end());
    }
    // The delay object is declared after the player and so is destroyed before it; both the filter
    // and the handler must let go of it first.
    player.removeEventFilter(&delay);
    player.setFrameHandler(&model);
    model.setPlayer(nullptr);
}

void BM_FFmpegDecodesRgba(benchmark::State& state) {
    if (!kybench::haveProgram("ffmpeg")) {
        state.SkipWithError("ffmpeg not found (package ffmpeg)");
        return;
    }
    for (auto _ : state) {
        const kybench::PeerRun run =
            kybench::runPeerMeasured({"ffmpeg", "-nostdin", "-v", "error", "-i", kClip, "-frames:v",
                                      std::to_string(kPeerFrames), "-pix_fmt", "rgba", "-f", "null", "-"});
        // A negative time marks a failed run and must not reach SetIterationTime or the division
        // below.
        if (run.seconds < 0) {
            state.SkipWithError("ffmpeg failed on the clip");
            return;
        }
        state.SetIterationTime(run.seconds);
        // Each pass overwrites the counter, so the figure kept is the last run's: 250 frames in
        // 0.5 s would give 500.
        state.counters["fps"] = kPeerFrames / run.seconds;
    }
}

// The names carry the suffixes that Iterations() and UseManualTime() add at registration, so a
// changed iteration count below has to be changed here too. The ratio compares the "fps" counters,
// not the times.
const bool kRatios = [] {
    kybench::RatioReporter::addRatio("preview frames/s over ffmpeg decode frames/s",
                                     "BM_PreviewPlays720p/iterations:1/manual_time",
                                     "BM_FFmpegDecodesRgba/iterations:5/manual_time", "fps");
    return true;
}();

}  // namespace

BENCHMARK(BM_PreviewPlays720p)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFmpegDecodesRgba)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "preview_bench draws through GLX and needs a display: "
                     "xvfb-run -a -s '-screen 0 1920x1080x24' build/bench/preview_bench\n");
        return 1;
    }
    // Qt reads the platform name when the application object is made, so it is set before the
    // benchmarks' runner is called. A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    return kybench::runEditorBenchmarks(argc, argv);
}
