#include "editor/preview/GLVideoPlayerRenderer.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include <QDebug>
#include <QFile>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QThread>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "editor/model/GLVideoPlayerRendererFrameHandler.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/ExportFailureText.h"
#include "editor/preview/FramePacing.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/preview/GLVideoPlayerHandler.h"
#include "editor/preview/PlayerTexture.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// The bit-rate factor of the export: width x height x rate x 0.25 bit/s.
constexpr float kExportBitsPerPixel = 0.25f;
// How far ahead of the clock a play tick looks at most: the time a frame
// took to draw, which the next one likely takes before it shows.
constexpr double kMostLookAheadSeconds = 0.2;
// The weight of the last frame's drawing time in the time a frame takes.
constexpr double kDrawTimeWeight = 0.25;

using SteadyClock = std::chrono::steady_clock;

}  // namespace

GLVideoPlayerRenderer::GLVideoPlayerRenderer(GLVideoPlayer* player, QOffscreenSurface* surface)
    : mSurface(surface), mPlayer(player) {}

GLVideoPlayerRenderer::~GLVideoPlayerRenderer() {
    // After shutDown the context belongs to the thread deleting the renderer
    // and is current nowhere; without it (the render thread never ran) the
    // texture goes with the context as it is.
    QOpenGLContext* context = mContext.exchange(nullptr);
    if (mOutputTexture && context && context->makeCurrent(mSurface)) {
        mOutputTexture->deref();
        mOutputTexture = nullptr;
        context->doneCurrent();
    }
    delete context;
}

void GLVideoPlayerRenderer::shutDown() {
    // The render thread is about to end: the texture goes here, with the
    // context current, and the context goes back to the player's thread,
    // which frees it with the surface.
    mRenderLock.lockForRender();
    QOpenGLContext* context = mContext.load();
    if (context) {
        const bool current = context->makeCurrent(mSurface);
        if (mOutputTexture) {
            if (!current)
                qWarning("GLVideoPlayerRenderer: the context is lost; the output texture goes with it");
            mOutputTexture->deref();
            mOutputTexture = nullptr;
        }
        if (current) context->doneCurrent();
        context->moveToThread(mPlayer->thread());
    }
    unlock();
}

void GLVideoPlayerRenderer::seek(int frame, bool immediate) {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    if (!handler) return;
    mPendingFrame.store(frame, std::memory_order_relaxed);
    mSeekPending.store(true, std::memory_order_release);
    if (!immediate) return;
    lock();
    seekHeld(frame);
    unlock();
}

void GLVideoPlayerRenderer::seekHeld(int frame) {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    if (!handler) return;
    mPendingFrame.store(frame, std::memory_order_relaxed);
    mSeekPending.store(true, std::memory_order_release);
    mLastFrame = -1;
    handler->seek(static_cast<uint64_t>(frame));
}

void GLVideoPlayerRenderer::startPlayback(const SoundClock* sound) {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    if (!handler || !handler->editManager()) return;
    int frame = static_cast<int>(handler->currentFrame());
    if (mSeekPending.exchange(false, std::memory_order_acquire)) {
        frame = mPendingFrame.load(std::memory_order_relaxed);
    }
    moveEngineTo(frame);
    // A frame other than the one shown is drawn first.
    if (frame != mLastFrame) mLastFrame = -1;
    mClock.setSound(sound);
    mClock.start(frame, handler->fps(), SteadyClock::now());
}

int GLVideoPlayerRenderer::settleOnFrameShown() {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    KYEdit::KYZUEditManager* engine = handler ? handler->editManager() : nullptr;
    if (engine && mLastFrame >= 0) engine->setCurrentFrame(mLastFrame);
    return mLastFrame;
}

void GLVideoPlayerRenderer::moveEngineTo(int frame) {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    KYEdit::KYZUEditManager* engine = handler->editManager();
    // The engine holds a frame within its duration: the content's, first.
    handler->totalFrames();
    engine->setCurrentFrame(frame);
    KYEdit::KYZUAudioManager* audio = engine->audioManager();
    const double rate = handler->fps();
    if (audio && rate > 0) {
        audio->setCurrentTime(static_cast<double>(static_cast<float>(frame) / static_cast<float>(rate)));
    }
}

PlayerTexture* GLVideoPlayerRenderer::outputTexture(int width, int height) {
    std::lock_guard<std::mutex> lock(mTextureMutex);
    if (mOutputTexture && mOutputTexture->width() == width && mOutputTexture->height() == height) {
        return mOutputTexture;
    }
    if (mOutputTexture) mOutputTexture->deref();
    mOutputTexture = new PlayerTexture(width, height);
    return mOutputTexture;
}

PlayerTexture* GLVideoPlayerRenderer::takeTexture() {
    std::lock_guard<std::mutex> lock(mTextureMutex);
    if (isBusy() || !mOutputTexture) return nullptr;
    mOutputTexture->ref();
    return mOutputTexture;
}

bool GLVideoPlayerRenderer::isBusy() {
    std::lock_guard<std::mutex> lock(mBusyMutex);
    return mBusy;
}

void GLVideoPlayerRenderer::setBusy(bool busy) {
    std::lock_guard<std::mutex> lock(mBusyMutex);
    mBusy = busy;
}

void GLVideoPlayerRenderer::lock() {
    mRenderLock.lock();
}

bool GLVideoPlayerRenderer::tryLock() {
    return mRenderLock.tryLock();
}

void GLVideoPlayerRenderer::unlock() {
    mRenderLock.unlock();
}

bool GLVideoPlayerRenderer::makeCurrent() {
    QOpenGLContext* context = mContext.load();
    return context && context->makeCurrent(mSurface);
}

void GLVideoPlayerRenderer::doneCurrent() {
    if (QOpenGLContext* context = mContext.load()) context->doneCurrent();
}

void GLVideoPlayerRenderer::releaseHandler() {
    if (GLVideoPlayerHandler* handler = mPlayer->handler()) {
        handler->release();
        mLastFrame = -1;
        mSeekPending.store(false);
    }
}

void GLVideoPlayerRenderer::setExportParams(const QString& path, const ExportCallback& callback) {
    std::lock_guard<std::mutex> hold(mExportMutex);
    mExportPath = path;
    mExportCallback = callback;
    mExportRunning = true;
}

void GLVideoPlayerRenderer::waitForExportEnd() {
    std::unique_lock<std::mutex> hold(mExportMutex);
    mExportEnded.wait(hold, [this] { return !mExportRunning; });
}

void GLVideoPlayerRenderer::stop() {
    // Under the render mutex, which the renderer takes once more as it goes.
    lock();
    mStop.store(true);
    unlock();
}

GLVideoPlayerRendererFrameHandler* GLVideoPlayerRenderer::frameHandler() const {
    return mFrameHandler.load();
}

void GLVideoPlayerRenderer::setFrameHandler(GLVideoPlayerRendererFrameHandler* handler) {
    mFrameHandler.store(handler);
}

void GLVideoPlayerRenderer::setContext(QOpenGLContext* context) {
    mContext.store(context);
}

void GLVideoPlayerRenderer::render(int direction) {
    // The tick asked for is here, drawn or not: the next may be asked.
    if (direction == kPlayTick) mPlayTickQueued.store(false);
    if (mStop.load() || !mContext.load()) return;
    mRenderLock.lockForRender();
    GLVideoPlayerHandler* handler = mPlayer->handler();
    if (mStop.load() || !handler) {
        unlock();
        return;
    }
    if (!makeCurrent()) {
        // Drawing without a current context would send the engine's GL calls
        // nowhere, or into another context.
        if (!mMakeCurrentFailed)
            qWarning("GLVideoPlayerRenderer::render: the context cannot be made current");
        mMakeCurrentFailed = true;
        unlock();
        return;
    }
    mMakeCurrentFailed = false;
    if (!mGLFunctionsReady) {
        initializeOpenGLFunctions();
        mGLFunctionsReady = true;
    }
    setBusy(true);
    if (!handler->editManager()) createEngine();
    if (direction == kPlayTick) {
        playTick();
    } else {
        int frame = static_cast<int>(handler->currentFrame());
        if (mSeekPending.exchange(false, std::memory_order_acquire)) {
            frame = mPendingFrame.load(std::memory_order_relaxed);
        }
        if (shouldDraw(direction, frame)) {
            drawFrame(direction, frame);
        } else {
            reportAudioPosition();
        }
    }
    doneCurrent();
    setBusy(false);
    QMetaObject::invokeMethod(mPlayer, "update", Qt::AutoConnection);
    unlock();
}

void GLVideoPlayerRenderer::createEngine() {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    ProjectModel* model = ProjectModel::instance();
    // The texture has the project's size, as every later one has.
    PlayerTexture* texture = outputTexture(model->editWidth(), model->editHeight());
    handler->createRenderContext(true, texture->textureId(), model->editWidth(), model->editHeight(),
                                 model->fps());
    emit contextCreated();
}

bool GLVideoPlayerRenderer::shouldDraw(int direction, int frame) {
    switch (direction) {
        case 0:
            return static_cast<uint64_t>(frame) <= mPlayer->handler()->totalFrames();
        case 1:
            return frame > 0;
        default:
            return true;
    }
}

int GLVideoPlayerRenderer::drawFrame(int direction, int frame) {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    KYEdit::KYZUEditManager* engine = handler->editManager();
    engine->setCurrentFrame(frame);
    GLVideoPlayerRendererFrameHandler* frameHandler = mFrameHandler.load();
    if (frameHandler) frameHandler->beforeDraw(engine);
    int64_t current = static_cast<int64_t>(handler->currentFrame());
    int drawn = -1;
    if (current != static_cast<int64_t>(mLastFrame)) {
        emit frameRenderStart(static_cast<long>(current));
        const SteadyClock::time_point began = SteadyClock::now();
        handler->draw();
        mLastFrame = static_cast<int>(current);
        drawn = mLastFrame;
        glFinish();
        // Smoothed: one slow frame does not push the next ones ahead.
        const double took = std::chrono::duration<double>(SteadyClock::now() - began).count();
        mDrawSeconds += kDrawTimeWeight * (took - mDrawSeconds);
        if (frameHandler) frameHandler->afterDraw(engine);
        // The end asked for while paused (a seek there, the forward button)
        // or played to with the sound: the engine shows its last frame, the
        // time told is the end's. While playing, the end comes only once the
        // sound has finished too, so the sound's last blocks still play.
        // The total is asked for only then: asking sets the engine's length
        // to its content's, which an empty project's first draw must not fix.
        KYEdit::KYZUAudioManager* audio = engine->audioManager();
        bool atEnd = engine->isComeToEnd() && audio && audio->isFinished();
        if (!atEnd && !mPlayer->isPlaying() && frame > 0)
            atEnd = static_cast<uint64_t>(frame) >= handler->totalFrames();
        if (atEnd) current = static_cast<int64_t>(handler->totalFrames());
        if (mPlayer->isPlaying()) askPlaybackMove(current);
        emit frameRenderFinished(static_cast<long>(current));
    }
    if (direction == 0) handler->stepForward();
    return drawn;
}

// A seek while playing starts playback again at its frame; else the tick
// draws the frame due when it will show, a frame's drawing time from now.
void GLVideoPlayerRenderer::playTick() {
    if (!mPlayer->isPlaying()) return;
    GLVideoPlayerHandler* handler = mPlayer->handler();
    const SteadyClock::time_point now = SteadyClock::now();
    int frame = -1;
    if (mSeekPending.exchange(false, std::memory_order_acquire)) {
        frame = mPendingFrame.load(std::memory_order_relaxed);
        moveEngineTo(frame);
        mClock.start(frame, handler->fps(), now);
        mLastFrame = -1;
        mPlayer->seekDrawnFrom();
    } else {
        const auto ahead = std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(std::min(mDrawSeconds, kMostLookAheadSeconds)));
        frame = paceFrame(mLastFrame, mClock.position(now + ahead));
    }
    if (frame < 0) return;
    frame = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(frame), handler->totalFrames()));
    const int shown = mLastFrame;
    const int drawn = drawFrame(kPlayTick, frame);
    if (drawn < 0) {
        reportPlayedEnd();
        return;
    }
    mPlayedFrames.fetch_add(1);
    if (shown >= 0 && drawn > shown + 1) mSkippedFrames.fetch_add(static_cast<uint64_t>(drawn - shown - 1));
}

void GLVideoPlayerRenderer::reportPlayedEnd() {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    KYEdit::KYZUEditManager* engine = handler->editManager();
    KYEdit::KYZUAudioManager* audio = engine->audioManager();
    if (mLastFrame < 0 || !engine->isComeToEnd() || !audio || !audio->isFinished()) return;
    const auto total = static_cast<int64_t>(handler->totalFrames());
    askPlaybackMove(total);
    emit frameRenderFinished(static_cast<long>(total));
}

void GLVideoPlayerRenderer::reportAudioPosition() {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    const uint64_t audio = handler->audioFrame();
    if (audio >= handler->totalFrames()) return;
    if (mPlayer->isPlaying()) askPlaybackMove(static_cast<int64_t>(audio));
    emit frameRenderStart(static_cast<long>(audio));
    emit frameRenderFinished(static_cast<long>(audio));
}

void GLVideoPlayerRenderer::askPlaybackMove(int64_t frame) {
    // Queued to the GUI thread with a copy of the frame; the player hands it
    // to the timeline's clip controller there.
    QMetaObject::invokeMethod(mPlayer, "playbackMove", Qt::QueuedConnection,
                              Q_ARG(int, static_cast<int>(std::min<int64_t>(frame, INT_MAX))),
                              Q_ARG(int, mPlayer->playGeneration()));
}

void GLVideoPlayerRenderer::moveContextToThread(QThread* thread) {
    // Held until the borrower returns the context.
    mRenderLock.lockForRender();
    QOpenGLContext* context = mContext.load();
    if (context) context->moveToThread(thread);
    mPlayer->mHandOverSemaphore.release();
}

void GLVideoPlayerRenderer::returnContext() {
    QOpenGLContext* context = mContext.load();
    if (context) {
        context->doneCurrent();
        context->moveToThread(thread());
    }
    unlock();
}

// The export's parameters and its end pass between the threads under the
// export mutex, which also orders what the GUI thread did before it.
void GLVideoPlayerRenderer::exportVideoToThread() {
    QString path;
    ExportCallback callback;
    {
        std::lock_guard<std::mutex> hold(mExportMutex);
        path.swap(mExportPath);
        callback = mExportCallback;
    }
    if (!path.isEmpty()) exportTo(path, callback);
    std::lock_guard<std::mutex> hold(mExportMutex);
    mExportRunning = false;
    mExportEnded.notify_all();
}

void GLVideoPlayerRenderer::exportTo(const QString& path, const ExportCallback& callback) {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    KYEdit::KYZUEditManager* engine = handler ? handler->editManager() : nullptr;
    bool ok = false;
    QString why;
    if (!engine || !makeCurrent()) {
        qWarning() << "GLVideoPlayerRenderer::exportVideoToThread: no engine to export" << path;
        why = exportFailureText(KYEdit::KYZUExportErrorNone, {}, path);
    } else {
        engine->setExportVideoCallback(callback);
        const std::string file = QFile::encodeName(path).toStdString();
        ok = engine->exportVideo(file, kExportBitsPerPixel);
        // A movie not written whole never takes the path's name: the file
        // there stays as it was.
        if (!ok) why = exportFailureText(engine->lastExportError(), engine->lastExportErrorDetail(), path);
        doneCurrent();
        // The export drew into the output texture: the next render draws again.
        mRenderLock.lockForRender();
        mLastFrame = -1;
        unlock();
    }
    emit signal_exportEnd(path, ok, why);
}

void GLVideoPlayerRenderer::runHandedWork() {
    mRenderLock.runHandedWork();
}

}  // namespace KYZUVideoEngine::Cutbench
