// Test stand-in of the preview player. It records what the editor asks of
// it; its renderer (a stand-in too) renders on the test's own thread, on the
// test's EGL context, through a real engine that the first render creates
// after reset(). Its render mutex is the renderer's std::mutex, so the
// project model's lock excludes threads as the real player's does. The
// preview issue deletes this file when it builds the class.
#include "editor/view/GLVideoPlayer.h"

#include "Render/Edit/KYZUEditManager.h"
#include "editor/model/ProjectModel.h"
#include "editor/view/GLVideoPlayerHandler.h"
#include "editor/view/GLVideoPlayerRenderer.h"
#include "editor/view/PlayerTexture.h"
#include "editor/view/TemplateGLVideoPlayerHandler.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

using kytest::StandInCalls;

// Owns the handler and the renderer, and turns the editor's requests into renderer calls. reset()
// installs a handler without an engine, a redraw request reaches the renderer through the
// renderRequested signal, and release() drops the handler once it has an engine. Handler changes
// happen under the renderer's mutex, which is not recursive: code that holds it, as between
// lockEditManager() and unlockEditManager(), must not call a method that locks it again, such as
// pause(), release() or an immediate seek().
GLVideoPlayer::GLVideoPlayer(QWidget* parent) : QOpenGLWidget(parent) {
    mRenderer = new GLVideoPlayerRenderer(this);
    connect(this, &GLVideoPlayer::renderRequested, mRenderer, &GLVideoPlayerRenderer::render);
}

GLVideoPlayer::~GLVideoPlayer() {
    release();
    // release() leaves a handler that has no engine yet, so that one is deleted here. The renderer
    // goes last because release() locks through it.
    delete mHandler;
    mRenderer->stop();
    delete mRenderer;
}

void GLVideoPlayer::reset() {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::reset"));
    // Has to come before lock(), since release() takes the same mutex itself.
    release();
    mRenderer->lock();
    // Only a handler that never got an engine is still here; in the other case the pointer is
    // already null.
    delete mHandler;
    mHandler = new TemplateGLVideoPlayerHandler();
    mResetPending = true;
    mRenderer->unlock();
}

void GLVideoPlayer::release() {
    mPlaying.store(false);
    mRenderer->lock();
    // A handler without an engine has nothing to release in the renderer and stays in place, ready
    // for its first render.
    if (mHandler && mHandler->editManager()) {
        mRenderer->releaseHandler();
        delete mHandler;
        mHandler = nullptr;
        if (mHeldTexture) mHeldTexture->deref();
        mHeldTexture = nullptr;
    }
    mRenderer->unlock();
    // Emitted after the unlock, so a connected slot may take the render mutex itself.
    emit signal_pause();
}

bool GLVideoPlayer::play() {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::play"));
    if (!mHandler) return false;
    mPlaying.store(true);
    return true;
}

void GLVideoPlayer::pause() {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::pause"));
    mPlaying.store(false);
    // Taking and dropping the mutex waits for a frame that is being drawn, so none is in progress
    // when the pause is announced.
    mRenderer->lock();
    mRenderer->unlock();
    emit signal_pause();
}

void GLVideoPlayer::restart() {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::restart"));
}

void GLVideoPlayer::seek(int frame, bool immediate) {
    if (!mHandler || !mHandler->editManager() || frame < 0) return;
    mRenderer->seek(frame, immediate);
}

void GLVideoPlayer::seekAndRedraw(int frame) {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::seekAndRedraw(%1)").arg(frame));
    if (!mHandler) return;
    // Counting the frames sets the project's length, a time change: under
    // the render mutex, as a frame may be drawing.
    mRenderer->lock();
    const bool hasFrames = mHandler->totalFrames() > 0;
    // Must be released before seek(), which locks the mutex again for an immediate seek.
    mRenderer->unlock();
    // With no frames the position falls back to 0, so a request for frame 40 in an empty project
    // seeks to 0.
    seek(hasFrames ? frame : 0, true);
    requestRedraw();
}

void GLVideoPlayer::requestRedraw() {
    // Direction 2 draws at the current position without stepping on.
    if (!isTimerRunning()) emit renderRequested(2);
}

bool GLVideoPlayer::isTimerRunning() const {
    return false;
}

bool GLVideoPlayer::isPlaying() const {
    return mPlaying.load();
}

GLVideoPlayerHandler* GLVideoPlayer::handler() const {
    return mHandler;
}

// The mutex stays locked on return, even when the result is null, so each call needs its
// unlockEditManager().
KYEdit::KYZUEditManager* GLVideoPlayer::lockEditManager() {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::lockEditManager"));
    mRenderer->lock();
    return mHandler ? mHandler->editManager() : nullptr;
}

void GLVideoPlayer::unlockEditManager() {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::unlockEditManager"));
    mRenderer->unlock();
}

KYEdit::KYZUEditManager* GLVideoPlayer::currentEditManager() const {
    return mHandler ? mHandler->editManager() : nullptr;
}

void GLVideoPlayer::setBackgroundColor(const QColor& color) {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::setBackgroundColor(%1)").arg(color.name()));
    mBackgroundColor = color;
    pause();
}

void GLVideoPlayer::setBackgroundImage(const QString& path) {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::setBackgroundImage(%1)").arg(path));
}

void GLVideoPlayer::setFrameHandler(GLVideoPlayerRendererFrameHandler* handler) {
    mRenderer->setFrameHandler(handler);
}

void GLVideoPlayer::updateOutputTexture() {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::updateOutputTexture"));
    ProjectModel* model = ProjectModel::instance();
    PlayerTexture* texture = mRenderer->outputTexture(model->editWidth(), model->editHeight());
    if (KYEdit::KYZUEditManager* engine = lockEditManager()) {
        engine->setOutputTexture(static_cast<int>(texture->textureId()));
    }
    // Outside the if, because the lock is held whether or not there was an engine.
    unlockEditManager();
}

void GLVideoPlayer::exportVideo(const QString& path) {
    StandInCalls::record(QStringLiteral("GLVideoPlayer::exportVideo(%1)").arg(path));
}

void GLVideoPlayer::setScreenIndex(int index) {
    mScreenIndex = index;
}

void GLVideoPlayer::initializeGL() {}

void GLVideoPlayer::resizeGL(int width, int height) {
    mViewportWidth = width;
    mViewportHeight = height;
}

void GLVideoPlayer::paintGL() {}

void GLVideoPlayer::frameTimerEvent() {}

void GLVideoPlayer::contextCreated() {
    mResetPending = false;
}

void GLVideoPlayer::startRenderFrame(long frame) {
    emit playFrameBegin(frame);
}

void GLVideoPlayer::finishedRenderFrame(long frame) {
    emit playFrameFinished(frame);
}

void GLVideoPlayer::exportEnd(QString /*file*/, bool /*success*/) {}

}  // namespace KYZUVideoEngine::Cutbench
