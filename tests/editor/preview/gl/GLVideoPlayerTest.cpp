/*
 * Drives the preview player and its renderer on a real GL context and checks what they draw,
 * signal and lock. The GUI thread only asks for frames; a render thread draws them, so tests drain
 * that thread before they read pixels, signals or the engine's current frame. The number sent with
 * a request picks its kind: 0 is a play step that draws and moves on, 2 a plain redraw that leaves
 * the frame where it is. Drawing and editing exclude each other through the render mutex, which
 * lockEditManager takes, while painting the widget does without it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSemaphore>
#include <QSignalSpy>

#include "Render/Edit/KYZUAudioManager.h"
#include "editor/model/GLVideoPlayerRendererFrameHandler.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "editor/preview/PlayerTexture.h"
#include "editor/timeline/TrackControllerWidget.h"
#include "editor/timeline/TrackGraphicsView.h"
#include "editor/timeline/TrackPainterTimeLine.h"
#include "editor/timeline/TrackTimeAxisLine.h"
#include "editor/timeline/TrackTimeLineView.h"
#include "tests/editor/preview/gl/PreviewFixture.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

using GLVideoPlayerTest = kytest::PreviewFixture;

// Holds every frame for a while inside the render mutex, and says when one
// has begun.
class SlowFrames : public GLVideoPlayerRendererFrameHandler {
public:
    void beforeDraw(KYEdit::KYZUEditManager* /*manager*/) override {
        // Released before the sleep, so a test waiting on the semaphore wakes at the start of the
        // 100 ms hold, not at its end.
        entered.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    QSemaphore entered;
};

// Whether another thread can take the render mutex now.
bool freeForAnotherThread(GLVideoPlayerRenderer& renderer) {
    // The try runs on a thread of its own because the caller may hold the mutex itself, and a try
    // from the holder would say nothing about others. The join comes before the read, so a plain
    // bool is enough.
    bool taken = false;
    std::thread other([&] {
        taken = renderer.tryLock();
        if (taken) renderer.unlock();
    });
    other.join();
    return taken;
}

// The engine's handler, saying its rate is nothing.
class NoRateHandler : public TemplateGLVideoPlayerHandler {
public:
    double fps() override { return 0; }
};

// Takes the first argument of each recorded signal, in the order of emission, so a test can
// compare whole runs of frame numbers.
QList<long> frames(const QSignalSpy& spy) {
    QList<long> seen;
    for (const QList<QVariant>& arguments : spy) seen << arguments.at(0).value<long>();
    return seen;
}

}  // namespace

TEST_F(GLVideoPlayerTest, TheBackgroundFillsThePreviewWithAndWithoutAnEngine) {
    player().setBackgroundColor(QColor(0, 0, 255));
    EXPECT_EQ(pixel(grab(), 0.5, 0.5), QColor(0, 0, 255)) << "no handler, no engine";

    model().setEditSize(QSize(640, 360));
    startEngine();
    player().setBackgroundColor(QColor(255, 0, 0));
    player().seekAndRedraw(0);
    kytest::drainRenderThread(player());
    EXPECT_EQ(pixel(grab(), 0.5, 0.5), QColor(255, 0, 0));
    // The texture has the project's size, 640x360, though the widget was shown at 320x180.
    EXPECT_EQ(kytest::outputTextureSize(player()), QSize(640, 360));
}

TEST_F(GLVideoPlayerTest, EveryPaintCoversTheWholeViewOverTheLastPicture) {
    // The widget keeps its framebuffer between paints: a paint that left a
    // part of it alone would show the picture before there.
    startEngine();
    addStill(2.0);
    kytest::redrawAndWait(player());
    const std::pair<double, double> points[] = {{0.0, 0.0}, {1.0, 0.0}, {0.5, 0.5}, {0.0, 1.0}, {1.0, 1.0}};
    const QColor blue(0, 0, 255);
    const QImage frame = grab();
    // Blue must be absent from all five points first; otherwise blue after the release could be
    // left over from this picture.
    for (const auto& [x, y] : points) ASSERT_NE(pixel(frame, x, y), blue) << x << ", " << y;

    // From here no engine draws, so the paint itself has to lay the background over the red still.
    player().release();
    player().setBackgroundColor(blue);
    const QImage background = grab();
    for (const auto& [x, y] : points)
        EXPECT_EQ(pixel(background, x, y), blue) << "no engine: " << x << ", " << y;

    startEngine();
    player().setBackgroundColor(QColor(0, 255, 0));
    kytest::drainRenderThread(player());
    const QImage empty = grab();
    for (const auto& [x, y] : points) {
        EXPECT_EQ(pixel(empty, x, y), QColor(0, 255, 0)) << "an empty project: " << x << ", " << y;
    }
}

TEST_F(GLVideoPlayerTest, AResizedProjectDrawsIntoItsNewTextureWholly) {
    startEngine();
    player().setBackgroundColor(QColor(0, 255, 0));
    model().setEditSize(QSize(1080, 1920));
    kytest::drainRenderThread(player());
    EXPECT_EQ(kytest::outputTextureSize(player()), QSize(1080, 1920));
    const QImage shown = grab();
    // The corners show what the centre cannot: a viewport kept from the 320x180 project would
    // colour just a part of the 1080x1920 texture.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.5, 0.5}, {0.0, 1.0}, {1.0, 1.0}}) {
        EXPECT_EQ(pixel(shown, x, y), QColor(0, 255, 0)) << x << ", " << y;
    }
}

TEST_F(GLVideoPlayerTest, PlayStepsDrawThenStepAndTheEndReportsTheTotal) {
    KYEdit::KYZUEditManager& engine = startEngine();
    addStill(2.0);
    QSignalSpy finished(&player(), &GLVideoPlayer::playFrameFinished);

    // With true the next step draws frame 0 even if it was the last one drawn, reports it, and
    // then moves the engine to 1. The seek with false below leaves out the drawing but not the
    // step.
    player().seek(0, true);
    player().requestPlayStep();
    kytest::drainRenderThread(player());
    EXPECT_EQ(frames(finished), QList<long>({0}));
    EXPECT_EQ(engine.currentFrame(), 1);

    // The frame drawn last: nothing is drawn or told, the engine still steps.
    finished.clear();
    player().seek(0, false);
    player().requestPlayStep();
    kytest::drainRenderThread(player());
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(engine.currentFrame(), 1);

    // Direction 1 does not draw frame 0: it tells the sound's frame.
    player().seek(0, true);
    player().requestConditionalRedraw();
    kytest::drainRenderThread(player());
    EXPECT_EQ(frames(finished), QList<long>({0}));

    // The last frame of picture and sound reports the total, and stays.
    finished.clear();
    // 2 s at 25 frames a second are 50 frames, numbered 0 to 49. Two steps on frame 49 give a
    // single report, the total of 50, and the engine does not run past 49.
    player().seek(49, true);
    player().requestPlayStep();
    player().requestPlayStep();
    kytest::drainRenderThread(player());
    EXPECT_EQ(frames(finished), QList<long>({50}));
    EXPECT_EQ(engine.currentFrame(), 49);
}

// The timeline's pointer and ruler marker follow the played frames, moved
// on the GUI thread (the ruler's first scale: 4 pixels a frame).
TEST_F(GLVideoPlayerTest, EachPlayedFrameAsksTheTimelineForOnePlaybackMoveOnTheGuiThread) {
    TrackControllerWidget timeline;
    TrackTimeAxisLine& pointer = *timeline.tracksView()->timePointer();
    startEngine();
    addStill(2.0);
    player().seek(10, true);
    player().play();
    QSignalSpy drawn(player().renderer(), &GLVideoPlayerRenderer::frameRenderFinished);
    QSignalSpy userMoves(&pointer, &TrackTimeAxisLine::signal_PosChanged);
    emit player().renderRequested(0);
    emit player().renderRequested(0);
    // Returns once the render thread has worked off both ticks queued before it. It handles no
    // events on this thread, so the pointer's moves are still waiting and the check for 0 holds.
    QMetaObject::invokeMethod(
        player().renderer(), [] {}, Qt::BlockingQueuedConnection);
    EXPECT_EQ(frames(drawn), QList<long>({10, 11}));
    EXPECT_EQ(pointer.pointerX(), 0) << "queued to the GUI thread";
    QCoreApplication::processEvents();
    player().pause();
    // The last frame drawn is 11, and 11 frames at 4 pixels each are 44. Frame 10 alone would have
    // left the pointer at 40.
    EXPECT_EQ(pointer.pointerX(), 44);
    EXPECT_EQ(timeline.rulerView()->ruler()->currentX(), 44);
    EXPECT_EQ(userMoves.count(), 0) << "a playback move is no user move";
}

TEST_F(GLVideoPlayerTest, ATickQueuedBeforeAPauseOnlyRedraws) {
    KYEdit::KYZUEditManager& engine = startEngine();
    addStill(2.0);
    player().seekAndRedraw(5);
    kytest::drainRenderThread(player());
    QSignalSpy requests(&player(), &GLVideoPlayer::renderRequested);
    // Calls the timer's slot by name while the player is paused, which is what a tick already in
    // the queue at the pause amounts to. It must ask for kind 2, since kind 0 would step the
    // engine from 5 to 6.
    QMetaObject::invokeMethod(&player(), "frameTimerEvent");
    kytest::drainRenderThread(player());
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.first().at(0).toInt(), 2);
    EXPECT_EQ(engine.currentFrame(), 5);
}

// A seek made while playing is where a pause stops only until a play tick
// has drawn from it: once playback has gone on from it, a pause stops on
// the frame shown, not back at the seek.
TEST_F(GLVideoPlayerTest, APauseAfterPlayTicksDrewFromASeekStopsOnTheFrameShown) {
    KYEdit::KYZUEditManager& engine = startEngine();
    // 8 s are 200 frames, so some 600 ms of playback from frame 20 stay far from the end.
    addStill(8.0);
    ASSERT_TRUE(player().play());
    player().seekAndRedraw(20);
    QSignalSpy drawn(player().renderer(), &GLVideoPlayerRenderer::frameRenderFinished);
    for (int tick = 0; tick < 3; ++tick) {
        emit player().renderRequested(GLVideoPlayerRenderer::kPlayTick);
        kytest::drainRenderThread(player());
        // 200 ms are five frame intervals of 40 ms, time enough for playback to get past the seek.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const QList<long> played = frames(drawn);
    ASSERT_FALSE(played.isEmpty());
    EXPECT_EQ(played.front(), 20) << "the first tick draws the seek";
    ASSERT_GT(played.back(), 20) << "playback went on from it";
    player().pause();
    kytest::drainRenderThread(player());
    // The expected frame is read from the signals and not fixed, because how far playback gets
    // depends on the clock.
    EXPECT_EQ(engine.currentFrame(), static_cast<uint64_t>(played.back()));
}

TEST_F(GLVideoPlayerTest, TheFrameIntervalFollowsTheHandlersRate) {
    // The handler comes with the first reset, so before it play has nothing to run and returns
    // false.
    EXPECT_FALSE(player().play()) << "no handler";
    player().reset();
    // 1000 ms / 30 gives 33 in whole milliseconds. Once the redraw below has made the engine, play
    // takes its 25 frames a second and 1000 / 25 gives 40.
    EXPECT_EQ(player().frameInterval(), 33) << "30 frames a second before the engine";
    EXPECT_TRUE(player().isTimerRunning());
    player().pause();
    kytest::redrawAndWait(player());
    ASSERT_NE(player().currentEditManager(), nullptr);
    EXPECT_TRUE(player().play());
    EXPECT_EQ(player().frameInterval(), 40);
    player().pause();
    EXPECT_FALSE(player().isTimerRunning());
}

TEST_F(GLVideoPlayerTest, ARateOfNothingKeepsTheTimersIntervalAndASeekLeavesTheSound) {
    startEngine();
    // Playing once sets the interval to 40, so that the reset below has an earlier value to keep;
    // a fresh player would show 33.
    player().play();
    player().pause();
    player().setHandlerFactory([] { return new NoRateHandler(); });
    kytest::QtMessages messages;
    player().reset();
    EXPECT_EQ(player().frameInterval(), 40) << "the last rate's interval stays";
    EXPECT_EQ(messages.lines(QtWarningMsg).filter(QStringLiteral("not positive")).size(), 1);
    player().pause();
    kytest::redrawAndWait(player());
    KYEdit::KYZUEditManager* engine = player().currentEditManager();
    ASSERT_NE(engine, nullptr);
    addStill(2.0);
    // The render thread uses the handler too, so it is read under the lock.
    player().lockEditManager();
    EXPECT_EQ(player().handler()->totalFrames(), 0u) << "no rate, no frames; the engine lasts the content";
    player().unlockEditManager();
    player().seek(10, true);
    EXPECT_EQ(engine->currentFrame(), 10);
    // Without a rate frame 10 has no time in seconds, so the seek moves the picture's frame and
    // leaves the sound at 0.
    EXPECT_EQ(engine->audioManager()->currentTime(), 0.0);
    player().setHandlerFactory(nullptr);
}

TEST_F(GLVideoPlayerTest, AFrameWhoseContextCannotBeMadeCurrentIsSkipped) {
    startEngine();
    // A context of the preview's kind on a surface that was never made.
    QOffscreenSurface unmade;
    auto* context = new QOpenGLContext();
    context->setShareContext(player().context());
    ASSERT_TRUE(context->create());
    GLVideoPlayerRenderer renderer(&player(), &unmade);
    // The context has no parent and is not deleted here: the renderer takes it over and destroys
    // it at its own end.
    renderer.setContext(context);
    QSignalSpy started(&renderer, &GLVideoPlayerRenderer::frameRenderStart);
    kytest::QtMessages messages;
    // Called directly, so both kinds of frame are tried on this thread and the results can be read
    // at once. Two skipped frames must give one warning.
    renderer.render(2);
    renderer.render(0);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(messages.lines(QtWarningMsg).filter(QStringLiteral("cannot be made current")).size(), 1)
        << "told once";
    EXPECT_TRUE(renderer.tryLock()) << "the skipped frame let the render mutex go";
    renderer.unlock();
}

TEST_F(GLVideoPlayerTest, ARenderersEndFreesItsTextureThenItsContext) {
    QOffscreenSurface surface;
    surface.setFormat(player().context()->format());
    surface.create();
    auto* context = new QOpenGLContext();
    context->setShareContext(player().context());
    ASSERT_TRUE(context->create());
    bool contextGone = false;
    QObject::connect(context, &QObject::destroyed, [&contextGone] { contextGone = true; });
    // Whether the texture name lives, seen from the widget's context of the same share group.
    auto textureLives = [this](unsigned int id) {
        player().makeCurrent();
        const bool lives = player().context()->functions()->glIsTexture(id) == GL_TRUE;
        player().doneCurrent();
        return lives;
    };
    unsigned int id = 0;
    {
        GLVideoPlayerRenderer renderer(&player(), &surface);
        renderer.setContext(context);
        // The output texture is made on first use, which needs the renderer's context to be
        // current.
        ASSERT_TRUE(renderer.makeCurrent());
        id = renderer.outputTexture(64, 32)->textureId();
        renderer.doneCurrent();
        // Makes sure the name was alive before shutDown, so that its absence afterwards means it
        // was freed.
        ASSERT_TRUE(textureLives(id));
        // The context was let go above, so shutDown has to make it current itself to delete the
        // texture. The context object must survive this and go only when the renderer leaves the
        // block.
        renderer.shutDown();
        EXPECT_FALSE(textureLives(id)) << "the render thread's last work frees the texture";
        EXPECT_TRUE(renderer.tryLock()) << "and lets the render mutex go";
        renderer.unlock();
        EXPECT_FALSE(contextGone);
    }
    EXPECT_TRUE(contextGone) << "the context goes with the renderer";
}

TEST_F(GLVideoPlayerTest, AFrameBeingDrawnHoldsOffTheEditLockAndNotThePainting) {
    startEngine();
    SlowFrames slow;
    player().setFrameHandler(&slow);
    const QImage before = grab();
    player().seekAndRedraw(0);
    // Waits until the render thread is inside beforeDraw and holds the mutex; a timer started
    // earlier would also count the time until the frame began.
    slow.entered.acquire();
    QElapsedTimer waited;
    waited.start();
    // The widget paints the texture it holds without waiting.
    EXPECT_EQ(grab(), before);
    // The hold lasts 100 ms and the timer starts a moment after it, hence 90: painting must finish
    // within that time, and taking the lock must last at least as long.
    EXPECT_LT(waited.elapsed(), 90);
    KYEdit::KYZUEditManager* engine = player().lockEditManager();
    EXPECT_GE(waited.elapsed(), 90);
    EXPECT_NE(engine, nullptr);
    // Painting while the lock is held does not wait for it either.
    EXPECT_EQ(grab(), before);
    player().unlockEditManager();
    // The slow handler is a local of this test, so the player must not keep its pointer into
    // TearDown.
    player().setFrameHandler(&model());
}

TEST_F(GLVideoPlayerTest, WithoutAnEngineTheLockGivesNullAndStillExcludes) {
    EXPECT_EQ(player().lockEditManager(), nullptr) << "no handler";
    EXPECT_FALSE(freeForAnotherThread(*player().renderer()));
    // A null engine does not mean the lock was not taken: each lockEditManager needs its unlock,
    // even after null.
    player().unlockEditManager();
    // The reset makes the handler, but the engine comes only with a first redraw. That is why this
    // does not use startEngine.
    player().reset();
    player().pause();
    EXPECT_EQ(player().lockEditManager(), nullptr) << "a handler, no engine";
    EXPECT_FALSE(freeForAnotherThread(*player().renderer()));
    player().unlockEditManager();
    EXPECT_TRUE(freeForAnotherThread(*player().renderer()));
}

TEST_F(GLVideoPlayerTest, AResetMakesAFreshEngineAndTheWidgetStillPaints) {
    startEngine();
    player().setBackgroundColor(QColor(0, 0, 255));
    kytest::drainRenderThread(player());
    const QImage first = grab();
    addStill(2.0);
    kytest::redrawAndWait(player());
    startEngine();
    // The 2 s still added above is gone, so the content's length is 0 again.
    EXPECT_EQ(player().currentEditManager()->contentMaxTime(false), 0.0);
    player().setBackgroundColor(QColor(0, 0, 255));
    kytest::drainRenderThread(player());
    EXPECT_EQ(grab(), first) << "an empty project shows its background as the last one did";
}

TEST_F(GLVideoPlayerTest, TheFirstFrameOfTheEngineShownIsLoggedOnce) {
    const QString shown = QStringLiteral("preview: first frame shown");
    kytest::QtMessages messages;
    // Painted before any engine exists, so the log line must not appear yet; the later grabs show
    // two different engine frames and still give just one.
    grab();
    EXPECT_FALSE(messages.lines(QtInfoMsg).contains(shown)) << "the background alone is no frame";
    startEngine();
    kytest::drainRenderThread(player());
    grab();
    addStill(1.0);
    kytest::redrawAndWait(player());
    grab();
    EXPECT_EQ(messages.lines(QtInfoMsg).count(shown), 1);
}
