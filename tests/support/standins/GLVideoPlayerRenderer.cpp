// Test stand-in of the preview renderer. It lives on the thread that makes
// it (the test's, whose EGL context is current) and renders when asked,
// under its render mutex, through the real engine of the handler. The
// preview issue deletes this file when it builds the class.
#include "editor/view/GLVideoPlayerRenderer.h"

#include "Render/Edit/KYZUEditManager.h"
#include "editor/model/ProjectModel.h"
#include "editor/view/GLVideoPlayer.h"
#include "editor/view/GLVideoPlayerHandler.h"
#include "editor/view/GLVideoPlayerRendererFrameHandler.h"
#include "editor/view/PlayerTexture.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

// Draws one frame per render() call through the player's current handler, creating the engine if
// the handler has none. seek() leaves a target frame that the next render() picks up, and
// mLastFrame prevents the same frame from being drawn twice. The render mutex guards the drawing,
// while separate mutexes guard the output texture and the busy flag, so render() can use both
// while it holds the first.
GLVideoPlayerRenderer::GLVideoPlayerRenderer(GLVideoPlayer* player) : mPlayer(player) {}

GLVideoPlayerRenderer::~GLVideoPlayerRenderer() {
    if (mOutputTexture) mOutputTexture->deref();
}

// Without immediate, the frame only waits for the next render(). With it, the handler moves at
// once under the render mutex, so the caller must not hold that mutex.
void GLVideoPlayerRenderer::seek(int frame, bool immediate) {
    GLVideoPlayerHandler* handler = mPlayer->handler();
    if (!handler) return;
    mPendingFrame = frame;
    mSeekPending = true;
    if (!immediate) return;
    std::lock_guard<std::mutex> lock(mRenderMutex);
    // No frame has the number -1, so the next render() draws even if the target is the frame
    // already shown.
    mLastFrame = -1;
    handler->seek(static_cast<uint64_t>(frame));
}

PlayerTexture* GLVideoPlayerRenderer::outputTexture(int width, int height) {
    std::lock_guard<std::mutex> lock(mTextureMutex);
    // A texture of the same size is reused, so its id stays valid for the engine; another size
    // drops this object's reference and makes a new texture.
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
    // The added reference belongs to the caller, who gives it back with deref(). It keeps the
    // texture alive if outputTexture() replaces it meanwhile.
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
    mRenderMutex.lock();
}

void GLVideoPlayerRenderer::unlock() {
    mRenderMutex.unlock();
}

void GLVideoPlayerRenderer::makeCurrent() {}

// Takes no lock itself: GLVideoPlayer::release() calls it with the render mutex held, and deletes
// the handler afterwards.
void GLVideoPlayerRenderer::releaseHandler() {
    if (GLVideoPlayerHandler* handler = mPlayer->handler()) {
        handler->release();
        mLastFrame = -1;
        mSeekPending = false;
    }
}

void GLVideoPlayerRenderer::setExportParams(const QString& path, const ExportCallback& callback) {
    mExportPath = path;
    mExportCallback = callback;
}

void GLVideoPlayerRenderer::stop() {
    mStop.store(true);
}

GLVideoPlayerRendererFrameHandler* GLVideoPlayerRenderer::frameHandler() const {
    return mFrameHandler;
}

void GLVideoPlayerRenderer::setFrameHandler(GLVideoPlayerRendererFrameHandler* handler) {
    mFrameHandler = handler;
}

void GLVideoPlayerRenderer::setContext(QOpenGLContext* context) {
    mContext = context;
}

void GLVideoPlayerRenderer::render(int direction) {
    kytest::StandInCalls::record(QStringLiteral("GLVideoPlayerRenderer::render(%1)").arg(direction));
    if (mStop.load()) return;
    std::lock_guard<std::mutex> lock(mRenderMutex);
    GLVideoPlayerHandler* handler = mPlayer->handler();
    if (!handler) return;
    setBusy(true);
    // True at the first render after GLVideoPlayer::reset(). The engine is created with the output
    // texture's id, so the texture has to be made before it.
    if (!handler->editManager()) {
        PlayerTexture* texture = outputTexture(handler->width(), handler->height());
        ProjectModel* model = ProjectModel::instance();
        handler->createRenderContext(true, texture->textureId(), model->editWidth(), model->editHeight(),
                                     model->fps());
        emit contextCreated();
    }
    int frame = static_cast<int>(handler->currentFrame());
    // A waiting seek replaces the handler's position once and is then used up.
    if (mSeekPending) {
        mSeekPending = false;
        frame = mPendingFrame;
    }
    // Direction 0 draws up to and including the total frame count, direction 1 only above frame 0,
    // and other values in any position. At frame 0, direction 1 therefore draws nothing.
    const bool draw = direction == 0   ? static_cast<uint64_t>(frame) <= handler->totalFrames()
                      : direction == 1 ? frame > 0
                                       : true;
    if (draw) {
        KYEdit::KYZUEditManager* engine = handler->editManager();
        engine->setCurrentFrame(frame);
        if (mFrameHandler) mFrameHandler->beforeDraw(engine);
        const int current = static_cast<int>(handler->currentFrame());
        // Compares the position read back from the handler, not the requested one. Two redraws at
        // frame 12 without a seek between them draw once, and afterDraw() is skipped with the
        // second.
        if (current != mLastFrame) {
            handler->draw();
            mLastFrame = current;
            if (mFrameHandler) mFrameHandler->afterDraw(engine);
        }
        // Steps after drawing, so the next forward render shows the following frame.
        if (direction == 0) handler->stepForward();
    }
    setBusy(false);
}

void GLVideoPlayerRenderer::moveContextToThread(QThread* /*thread*/) {}

void GLVideoPlayerRenderer::exportVideoToThread() {
    mExportPath.clear();
}

}  // namespace KYZUVideoEngine::Cutbench
