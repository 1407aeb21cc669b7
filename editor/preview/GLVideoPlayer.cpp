#include "editor/preview/GLVideoPlayer.h"

#include <algorithm>
#include <utility>

#include <QDebug>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QProgressDialog>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "Render/Edit/KYZUColor.h"
#include "Render/Edit/KYZUEditManager.h"
#include "editor/helper/CTimer.h"
#include "editor/model/AudioManager.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/ExportInputBlock.h"
#include "editor/preview/ExportProgress.h"
#include "editor/preview/GLVideoPlayerHandler.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "editor/preview/PlayerNotifier.h"
#include "editor/preview/PlayerTexture.h"
#include "editor/preview/TemplateGLVideoPlayerHandler.h"
#include "editor/timeline/TrackControllerManager.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kInitialFrameInterval = 33;
// The project must be longer than this for an export.
constexpr double kShortestExport = 0.01;
// How long the render thread may take to end before a warning.
constexpr unsigned long kThreadStopWarningMs = 5000;

// Two triangles over the whole view: x, y, z, s, t each; row 0 of the
// texture at the bottom.
constexpr float kQuad[] = {1,  1,  0, 1, 1, 1,  -1, 0, 1, 0, -1, -1, 0, 0, 0,
                           -1, -1, 0, 0, 0, -1, 1,  0, 0, 1, 1,  1,  0, 1, 1};
constexpr int kQuadStride = 5 * sizeof(float);

const char* const kVertexShader =
    "attribute vec3 vertex;\n"
    "attribute vec2 texCoord;\n"
    "varying vec2 texc;\n"
    "void main() {\n"
    "    gl_Position = vec4(vertex.x, vertex.y, 0.0, 1.0);\n"
    "    texc = texCoord;\n"
    "}\n";

const char* const kFragmentShader =
    "uniform sampler2D texture;\n"
    "varying vec2 texc;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(texture, texc);\n"
    "}\n";

// The format of the widget, the renderer's surface and its context. The
// texture program is GLSL 1.10 without vertex arrays, so the context is a
// compatibility one (a core profile means nothing below 3.2).
QSurfaceFormat surfaceFormat() {
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setVersion(2, 0);
    return format;
}

// Ends an event loop when the widget it watches hides.
class EndOnHide : public QObject {
public:
    EndOnHide(QWidget& widget, QEventLoop& loop) : mWidget(widget), mLoop(loop) {
        widget.installEventFilter(this);
    }
    ~EndOnHide() override { mWidget.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == &mWidget && event->type() == QEvent::Hide) mLoop.quit();
        return false;
    }

private:
    QWidget& mWidget;
    QEventLoop& mLoop;
};

// The export dialogs as Qt's dialogs: the progress dialog runs in a loop of
// its own until it hides (exec would make it modal in Qt's sense, which
// drops the window's close request), the boxes are modal.
class ModalNotifier : public PlayerNotifier {
public:
    void runProgress(QProgressDialog& dialog) override {
        QEventLoop loop;
        const EndOnHide end(dialog, loop);
        dialog.setVisible(true);
        if (dialog.isVisible()) loop.exec();
    }
    void information(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
    }
    void critical(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox::critical(parent, title, text, QMessageBox::Yes);
    }
};

}  // namespace

GLVideoPlayer::GLVideoPlayer(QWidget* parent) : QOpenGLWidget(parent) {
    mFrameSemaphore = new QSemaphore(1);
    mFrameTimer = new CTimer();
    mFrameTimer->setInterval(kInitialFrameInterval);
    mLeadIn = new QTimer(this);
    mLeadIn->setTimerType(Qt::PreciseTimer);
    setFormat(surfaceFormat());
    // Every paint covers the whole view (the texture, or the background
    // colour without one), so Qt need not clear the widget's framebuffer
    // before it: its colour and its depth and stencil buffer (which Qt
    // attaches whatever the format asks, and which nothing here uses) would
    // be cleared for nothing on every frame, a whole-view pass on a
    // software rasteriser.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);

    mRenderThread = new QThread();
    mRenderSurface = new QOffscreenSurface();
    mRenderSurface->setFormat(surfaceFormat());
    mRenderSurface->create();
    mRenderer = new GLVideoPlayerRenderer(this, mRenderSurface);
    mRenderer->moveToThread(mRenderThread);
    mFrameTimer->moveToThread(mRenderThread);

    mProgressDialog = new QProgressDialog(this);
    mProgressDialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    mProgressDialog->setRange(0, 100);
    mProgressDialog->setFixedSize(200, 90);
    // Modal in effect, not in Qt's sense: while it runs the window takes no
    // input (ExportInputBlock) but still hears a close request.
    mProgressDialog->setModal(false);
    mProgressDialog->reset();
    mProgressDialog->setVisible(false);
    mProgressDialog->close();

    makeConnections();
    mRenderThread->start(QThread::InheritPriority);
}

GLVideoPlayer::~GLVideoPlayer() {
    release();
    mRenderer->stop();
    stopRenderThread();
    delete mRenderSurface;
    mRenderSurface = nullptr;
    makeCurrent();
    delete mFrameSemaphore;
    delete mFrameTimer;
    delete mQuadBuffer;
    delete mProgram;
    doneCurrent();
    delete mHandler;
}

void GLVideoPlayer::makeConnections() {
    connect(mFrameTimer, &CTimer::signal_TimeOut, this, &GLVideoPlayer::frameTimerEvent);
    connect(mLeadIn, &QTimer::timeout, this, &GLVideoPlayer::leadInTick);
    connect(mProgressDialog, &QProgressDialog::canceled, this, [this] { mExportCancelled.store(true); });
    connect(mRenderer, &GLVideoPlayerRenderer::signal_exportEnd, this, &GLVideoPlayer::exportEnd);
    connect(this, &GLVideoPlayer::signal_exportProgress, mProgressDialog, &QProgressDialog::setValue);
    connect(this, &GLVideoPlayer::startExport, mRenderer, &GLVideoPlayerRenderer::exportVideoToThread);
    connect(this, &GLVideoPlayer::renderRequested, mRenderer, &GLVideoPlayerRenderer::render);
    connect(mRenderer, &GLVideoPlayerRenderer::contextCreated, this, &GLVideoPlayer::contextCreated);
    connect(mRenderer, &GLVideoPlayerRenderer::frameRenderStart, this, &GLVideoPlayer::startRenderFrame);
    connect(mRenderer, &GLVideoPlayerRenderer::frameRenderFinished, this,
            &GLVideoPlayer::finishedRenderFrame);
    // Lending the context needs the render thread's side of the hand-over.
    connect(this, &GLVideoPlayer::moveRenderContextToThread, mRenderer,
            &GLVideoPlayerRenderer::moveContextToThread);
}

void GLVideoPlayer::stopRenderThread() {
    if (mRenderThread->isRunning()) {
        QMetaObject::invokeMethod(mRenderer, "shutDown", Qt::BlockingQueuedConnection);
        // All the render thread did, it did under the render mutex.
        mRenderer->lock();
        mRenderer->unlock();
    }
    mRenderThread->quit();
    if (!mRenderThread->wait(kThreadStopWarningMs)) {
        qWarning("GLVideoPlayer: the render thread has not ended after %lu ms; waiting on",
                 kThreadStopWarningMs);
        mRenderThread->wait();
    }
    delete mRenderer;
    mRenderer = nullptr;
    delete mRenderThread;
    mRenderThread = nullptr;
}

void GLVideoPlayer::reset() {
    release();
    mRenderer->lock();
    delete mHandler;
    mHandler = mHandlerFactory ? mHandlerFactory() : new TemplateGLVideoPlayerHandler();
    mResetPending = true;
    mRenderer->unlock();
    play();
}

void GLVideoPlayer::release() {
    mPlaying.store(false);
    mLeadIn->stop();
    mRenderer->lock();
    if (mHandler && mHandler->editManager()) {
        mFrameTimer->stop();
        // The engine's GL objects live in the renderer's context: it goes
        // there, with the texture the widget held.
        runOnRenderThread([this] {
            mRenderer->releaseHandler();
            if (mHeldTexture) mHeldTexture->deref();
            mHeldTexture = nullptr;
        });
        delete mHandler;
        mHandler = nullptr;
    }
    mRenderer->seek(0, false);
    mRenderer->unlock();
    emit signal_pause();
}

bool GLVideoPlayer::play() {
    if (!mHandler) return false;
    // Under the render mutex: a tick queued before draws nothing of the
    // clock it replaces.
    mRenderer->lock();
    if (!mPlaying.exchange(true)) {
        mSeekWhilePlaying = -1;
        if (mHandler->editManager()) mRenderer->startPlayback(soundToFollow());
    }
    mRenderer->unlock();
    const double rate = mHandler->fps();
    if (rate > 0) {
        mFrameTimer->setInterval(static_cast<int>(1000 / rate));
    } else {
        qWarning("GLVideoPlayer::play: the frame rate %f is not positive; the timer keeps its interval",
                 rate);
    }
    mFrameTimer->start(-1);
    mLeadInTicks = 0;
    mLeadIn->start(mFrameTimer->interval());
    return true;
}

const SoundClock* GLVideoPlayer::soundToFollow() const {
    if (mSoundToFollow) return mSoundToFollow;
    ProjectModel* model = ProjectModel::instance();
    return model->player() == this ? &model->audioManager()->soundClock() : nullptr;
}

void GLVideoPlayer::pause() {
    const bool wasPlaying = mPlaying.exchange(false);
    mFrameTimer->stop();
    mLeadIn->stop();
    mRenderer->lock();
    mFrameSemaphore->acquire();
    mFrameSemaphore->release();
    bool redraw = false;
    const int settled = wasPlaying ? settlePlayback(redraw) : -1;
    mRenderer->unlock();
    if (wasPlaying) {
        // The frames played before are not told to the timeline any more:
        // the frame the pause stops on is, now.
        mPlayGeneration.fetch_add(1);
        if (redraw) emit renderRequested(2);
        if (settled >= 0) playbackMove(settled, mPlayGeneration.load());
    }
    emit signal_pause();
}

int GLVideoPlayer::settlePlayback(bool& redraw) {
    const int seekTarget = std::exchange(mSeekWhilePlaying, -1);
    KYEdit::KYZUEditManager* engine = mHandler ? mHandler->editManager() : nullptr;
    if (!engine) return -1;
    if (seekTarget >= 0) {
        mRenderer->seekHeld(seekTarget);
        redraw = true;
        return seekTarget;
    }
    const int shown = mRenderer->settleOnFrameShown();
    if (shown >= 0) return shown;
    // Nothing drawn since playback started at another frame than the one
    // shown: that frame is drawn now.
    redraw = true;
    return static_cast<int>(mHandler->currentFrame());
}

void GLVideoPlayer::leadInTick() {
    if (++mLeadInTicks >= mFrameTimer->timerCount() - 1) mLeadIn->stop();
    frameTimerEvent();
}

void GLVideoPlayer::restart() {
    if (!mHandler || !mHandler->editManager()) return;
    pause();
    mRenderer->seek(0, false);
    play();
}

void GLVideoPlayer::seek(int frame, bool immediate) {
    if (!mHandler || !mHandler->editManager() || frame < 0) return;
    mRenderer->seek(frame, immediate);
}

void GLVideoPlayer::seekAndRedraw(int frame) {
    if (!mHandler) return;
    const int target = lockedTotalFrames() > 0 ? frame : 0;
    if (target >= 0 && mHandler->editManager()) {
        // In the same hold as the seek: no play tick draws from it before
        // the pause knows of it.
        mRenderer->lock();
        mRenderer->seekHeld(target);
        if (mPlaying.load()) mSeekWhilePlaying = target;
        mRenderer->unlock();
    }
    requestRedraw();
}

void GLVideoPlayer::seekDrawnFrom() {
    mSeekWhilePlaying = -1;
}

uint64_t GLVideoPlayer::lockedTotalFrames() {
    mRenderer->lock();
    const uint64_t total = totalFrames();
    mRenderer->unlock();
    return total;
}

uint64_t GLVideoPlayer::totalFrames() {
    return mHandler ? mHandler->totalFrames() : 0;
}

void GLVideoPlayer::requestRedraw() {
    if (!isTimerRunning()) emit renderRequested(2);
}

bool GLVideoPlayer::isTimerRunning() const {
    return mFrameTimer->isRunning();
}

int GLVideoPlayer::frameInterval() const {
    return mFrameTimer->interval();
}

uint64_t GLVideoPlayer::playedFrames() const {
    return mRenderer->playedFrames();
}

uint64_t GLVideoPlayer::skippedFrames() const {
    return mRenderer->skippedFrames();
}

bool GLVideoPlayer::isPlaying() const {
    return mPlaying.load();
}

GLVideoPlayerHandler* GLVideoPlayer::handler() const {
    return mHandler;
}

KYEdit::KYZUEditManager* GLVideoPlayer::lockEditManager() {
    if (mLockObserver) mLockObserver(true);
    mRenderer->lock();
    return mHandler ? mHandler->editManager() : nullptr;
}

void GLVideoPlayer::unlockEditManager() {
    if (mLockObserver) mLockObserver(false);
    mRenderer->unlock();
}

KYEdit::KYZUEditManager* GLVideoPlayer::currentEditManager() const {
    return mHandler ? mHandler->editManager() : nullptr;
}

void GLVideoPlayer::runOnRenderThread(const std::function<void()>& work) {
    if (QThread::currentThread() == mRenderThread || !mRenderer->hasContext() ||
        !mRenderThread->isRunning()) {
        work();
        return;
    }
    mRenderer->renderLock().runHeld(
        [this, &work] {
            const bool current = mRenderer->makeCurrent();
            if (!current)
                qWarning("GLVideoPlayer::runOnRenderThread: the render context cannot be made current");
            work();
            if (current) mRenderer->doneCurrent();
        },
        [this] { QMetaObject::invokeMethod(mRenderer, "runHandedWork", Qt::QueuedConnection); });
}

void GLVideoPlayer::setBackgroundColor(const QColor& color) {
    mBackgroundColor = color;
    if (KYEdit::KYZUEditManager* engine = lockEditManager()) {
        engine->setBackgroundColor(
            KYEdit::KYZUColor{static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                              static_cast<float>(color.blueF()), static_cast<float>(color.alphaF())});
    }
    unlockEditManager();
    seekAndRedraw(mHandler ? static_cast<int>(mHandler->currentFrame()) : 0);
    pause();
}

void GLVideoPlayer::setBackgroundImage(const QString& /*path*/) {}

void GLVideoPlayer::setFrameHandler(GLVideoPlayerRendererFrameHandler* handler) {
    mRenderer->setFrameHandler(handler);
}

void GLVideoPlayer::updateOutputTexture() {
    ProjectModel* model = ProjectModel::instance();
    const int width = model->editWidth();
    const int height = model->editHeight();
    KYEdit::KYZUEditManager* engine = lockEditManager();
    // Without a context the first render makes the texture at this size.
    if (mRenderer->hasContext()) {
        runOnRenderThread([this, engine, width, height] {
            PlayerTexture* texture = mRenderer->outputTexture(width, height);
            if (engine) engine->setOutputTexture(static_cast<int>(texture->textureId()));
        });
    }
    unlockEditManager();
}

void GLVideoPlayer::exportVideo(const QString& path) {
    mExportCancelled.store(false);
    KYEdit::KYZUEditManager* engine = currentEditManager();
    if (!engine) {
        qWarning() << "GLVideoPlayer::exportVideo: there is no engine yet to export" << path;
        return;
    }
    if (engine->contentMaxTime(false) <= kShortestExport) {
        notifier().information(this, QString::fromUtf8("导出警告"),
                               QString::fromUtf8("你还未添加素材，无法导出!"));
        return;
    }
    // The export draws on the render thread without the render mutex: the
    // frame loop and the sound, which read the same engine, stop first.
    pause();
    ProjectModel::instance()->audioManager()->stop();
    mRenderer->lock();
    // The frame shown before, where the model stands (a seek's redraw may
    // still be on its way).
    ProjectModel* model = ProjectModel::instance();
    mFrameBeforeExport =
        model->player() == this ? model->currentFrame() : std::max(mRenderer->lastFrame(), 0);
    // The engine exports its own duration: bring it to the content's end,
    // which an edit since the last frame may have moved.
    mHandler->totalFrames();
    mRenderer->unlock();
    mRenderer->setExportParams(
        path, ExportProgress(mExportCancelled, [this](int percent) { emit signal_exportProgress(percent); }));
    mExporting = true;
    const ExportInputBlock block(window());
    emit startExport();
    notifier().runProgress(*mProgressDialog);
    // A cancel ends the dialog's modal run at once, while the export may
    // still draw its last frame and write the file's end: nothing of the
    // program reaches the engine until it has unwound.
    mRenderer->waitForExportEnd();
    mExporting = false;
}

void GLVideoPlayer::cancelExport() {
    if (!mExporting) return;
    mExportCancelled.store(true);
    // As the dialog's cancel button does: it hides, which ends its run.
    mProgressDialog->cancel();
}

void GLVideoPlayer::exportEnd(QString file, bool success, QString why) {
    // A cancelled or failed export leaves the target as it was: the engine
    // gives the movie the file's name only when it is whole.
    const bool cancelled = mExportCancelled.load();
    // The reason stands over the progress window, which it ends.
    if (!success && !cancelled) {
        qWarning().noquote() << "GLVideoPlayer: exporting" << file << "failed:" << why;
        QWidget* over = mProgressDialog->isVisible() ? static_cast<QWidget*>(mProgressDialog) : this;
        notifier().critical(over, QString::fromUtf8("导出失败"), why);
    }
    mProgressDialog->hide();
    seekAndRedraw(mFrameBeforeExport);
}

PlayerNotifier& GLVideoPlayer::notifier() {
    static ModalNotifier modal;
    return mNotifier ? *mNotifier : modal;
}

void GLVideoPlayer::setScreenIndex(int index) {
    mScreenIndex = index;
}

void GLVideoPlayer::lendRenderContext(QThread* thread) {
    emit moveRenderContextToThread(thread);
    mHandOverSemaphore.acquire();
    mRenderer->makeCurrent();
}

void GLVideoPlayer::returnRenderContext() {
    mRenderer->returnContext();
}

void GLVideoPlayer::moveToRenderThread(QObject* object) {
    object->moveToThread(mRenderThread);
}

bool GLVideoPlayer::requestPlayStep() {
    if (isTimerRunning()) return true;
    emit renderRequested(0);
    return false;
}

bool GLVideoPlayer::requestConditionalRedraw() {
    if (isTimerRunning()) return true;
    emit renderRequested(1);
    return false;
}

void GLVideoPlayer::setHandlerFactory(HandlerFactory factory) {
    mHandlerFactory = std::move(factory);
}

void GLVideoPlayer::setNotifier(PlayerNotifier* notifier) {
    mNotifier = notifier;
}

void GLVideoPlayer::setLockObserver(LockObserver observer) {
    mLockObserver = std::move(observer);
}

void GLVideoPlayer::initializeGL() {
    initializeOpenGLFunctions();
    prepareGLResources();
    auto* context = new QOpenGLContext();
    context->setFormat(surfaceFormat());
    context->setShareContext(QOpenGLWidget::context());
    if (!context->create()) {
        qWarning("GLVideoPlayer::initializeGL: the render context cannot be made; the preview stays empty");
        delete context;
        return;
    }
    context->moveToThread(mRenderThread);
    mRenderer->setContext(context);
}

void GLVideoPlayer::prepareGLResources() {
    mQuadBuffer = new QOpenGLBuffer(QOpenGLBuffer::VertexBuffer);
    mQuadBuffer->create();
    mQuadBuffer->bind();
    mQuadBuffer->allocate(kQuad, sizeof(kQuad));
    mQuadBuffer->release();

    auto* vertexShader = new QOpenGLShader(QOpenGLShader::Vertex);
    auto* fragmentShader = new QOpenGLShader(QOpenGLShader::Fragment);
    mProgram = new QOpenGLShaderProgram();
    vertexShader->setParent(mProgram);
    fragmentShader->setParent(mProgram);
    if (!vertexShader->compileSourceCode(kVertexShader))
        qDebug("VideoPlayer::prepareGLResource vertexShader");
    if (!fragmentShader->compileSourceCode(kFragmentShader)) {
        qDebug("VideoPlayer::prepareGLResource fragmentShader");
    }
    mProgram->addShader(vertexShader);
    mProgram->addShader(fragmentShader);
    mProgram->bindAttributeLocation("vertex", 0);
    mProgram->bindAttributeLocation("texCoord", 1);
    if (!mProgram->link()) qDebug("VideoPlayer::prepareGLResource screenProgram link");
    mProgram->bind();
    mProgram->release();
}

// The viewport is the widget's framebuffer, whose size Qt takes as the
// widget's size times the pixel ratio, rounded: at a ratio that is no whole
// number (1.5) a ratio cut to an integer would leave part of it unpainted.
void GLVideoPlayer::resizeGL(int width, int height) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const qreal ratio = mScreenIndex >= 0 && mScreenIndex < screens.size()
                            ? screens[mScreenIndex]->devicePixelRatio()
                            : devicePixelRatioF();
    const QSize pixels = QSize(width, height) * ratio;
    mViewportWidth = pixels.width();
    mViewportHeight = pixels.height();
}

void GLVideoPlayer::paintGL() {
    PlayerTexture* texture = textureToDraw();
    // The widget's framebuffer is made again on every resize: take the
    // present one, not the one bound at initialisation.
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    glViewport(0, 0, mViewportWidth, mViewportHeight);
    if (!mProgram || !mHandler || !mHandler->editManager() || !texture) {
        glClearColor(
            static_cast<float>(mBackgroundColor.redF()), static_cast<float>(mBackgroundColor.greenF()),
            static_cast<float>(mBackgroundColor.blueF()), static_cast<float>(mBackgroundColor.alphaF()));
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The quad covers every pixel of the view and does not blend: a clear
    // before it would be overwritten whole (the engine's picture already
    // lies over the background colour).
    drawTexture(texture);
    // One line when the window first shows a frame the engine drew: the
    // mark of a finished start in the program's log.
    if (!mFirstFrameShown) qInfo("preview: first frame shown");
    mFirstFrameShown = true;
}

PlayerTexture* GLVideoPlayer::textureToDraw() {
    // Never wait for a frame being drawn: paint the texture already held.
    if (mRenderer->isBusy() || !mRenderer->tryLock()) return mHeldTexture;
    if (PlayerTexture* taken = mRenderer->takeTexture()) {
        if (mHeldTexture) mHeldTexture->deref();
        mHeldTexture = taken;
    }
    mRenderer->unlock();
    return mHeldTexture;
}

void GLVideoPlayer::drawTexture(PlayerTexture* texture) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    mQuadBuffer->bind();
    mProgram->bind();
    mProgram->setAttributeBuffer(0, GL_FLOAT, 0, 3, kQuadStride);
    mProgram->setAttributeBuffer(1, GL_FLOAT, 3 * sizeof(float), 2, kQuadStride);
    mProgram->enableAttributeArray(0);
    mProgram->enableAttributeArray(1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->textureId());
    mProgram->setUniformValue("texture", 0);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    mProgram->disableAttributeArray(0);
    mProgram->disableAttributeArray(1);
    glBindTexture(GL_TEXTURE_2D, 0);
    mProgram->release();
    mQuadBuffer->release();
}

// A tick that finds a frame being drawn is dropped; so is one while the
// last one asked still waits on the render thread.
void GLVideoPlayer::frameTimerEvent() {
    mFrameSemaphore->acquire();
    const bool busy = mRenderer->isBusy();
    if (busy && mPlaying.load()) mDroppedTicks.fetch_add(1);
    if (mHandler && !busy) {
        if (!mPlaying.load()) {
            // A tick queued before a pause only redraws: it must not move the
            // engine past the paused frame.
            emit renderRequested(2);
        } else if (!mHandler->editManager()) {
            emit renderRequested(0);
        } else {
            playStep();
        }
    }
    mFrameSemaphore->release();
}

void GLVideoPlayer::playStep() {
    mRenderer->lock();
    const uint64_t current = mHandler->currentFrame();
    const uint64_t total = mHandler->totalFrames();
    const uint64_t audio = mHandler->audioFrame();
    mRenderer->unlock();
    if (current > total && audio > total) {
        emit playFinished();
    } else if (mRenderer->queuePlayTick()) {
        emit renderRequested(GLVideoPlayerRenderer::kPlayTick);
    } else {
        mDroppedTicks.fetch_add(1);
    }
}

void GLVideoPlayer::contextCreated() {
    if (mResetPending) {
        pause();
        mResetPending = false;
    }
    KYEdit::KYZUEditManager* engine = currentEditManager();
    emit playStarted(engine ? static_cast<int>(engine->duration()) : 0);
}

void GLVideoPlayer::playbackMove(int frame, int generation) {
    if (generation != mPlayGeneration.load()) return;
    if (TrackControllerManager* clips = TrackControllerManager::instance()) {
        clips->setCurrentFramePosition(frame);
    }
}

void GLVideoPlayer::startRenderFrame(long frame) {
    emit playFrameBegin(frame);
}

void GLVideoPlayer::finishedRenderFrame(long frame) {
    emit playFrameFinished(frame);
}

}  // namespace KYZUVideoEngine::Cutbench
