#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include <QColor>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSemaphore>
#include <QString>

#include "editor/model/ProjectPreview.h"

class QOffscreenSurface;
class QOpenGLBuffer;
class QOpenGLShaderProgram;
class QProgressDialog;
class QThread;
class QTimer;

namespace KYEdit {
class KYZUEditManager;
}

namespace KYZUVideoEngine::Cutbench {

class CTimer;
class GLVideoPlayerHandler;
class GLVideoPlayerRenderer;
class PlayerNotifier;
class PlayerTexture;
class SoundClock;

// The preview: a QOpenGLWidget on the GUI thread that owns the render
// thread, the renderer living there, the frame timer, the engine handler
// and the export progress dialog. It paints the latest rendered texture,
// plays, pauses, seeks and redraws, exports, and gives the rest of the
// program locked access to the engine: lockEditManager takes the renderer's
// render mutex, so an edit never runs while a frame is drawn. Public
// operations run on the GUI thread unless said otherwise.
//
// The engine's GL objects live in the renderer's context: the engine is
// made, resized, given a new output texture and deleted on the render
// thread, with that context current (runOnRenderThread). It is the
// project model's ProjectPreview.
class GLVideoPlayer : public QOpenGLWidget, public ProjectPreview, protected QOpenGLFunctions {
    Q_OBJECT

public:
    // Makes the engine handler that reset installs.
    using HandlerFactory = std::function<GLVideoPlayerHandler*()>;
    // Told of every lockEditManager (true) and unlockEditManager (false), on
    // the calling thread.
    using LockObserver = std::function<void(bool locked)>;

    explicit GLVideoPlayer(QWidget* parent = nullptr);
    ~GLVideoPlayer() override;

    // Releases the engine, installs a new engine handler and plays; the next
    // render creates the engine.
    void reset();
    void release();
    // False without a handler; else starts the frame timer at the handler's
    // rate. With an engine, playback starts at the engine's frame (a pending
    // seek's), where the engine's sound goes too; while playing, each tick
    // draws the frame where playback stands: the sound heard when the
    // preview is the project model's, whose sound then plays, else the
    // steady clock.
    bool play();
    // Stops the timer and waits for a frame being drawn. A pause of playback
    // leaves the engine, the project model's frame and the timeline's
    // pointer on the frame shown, or on the frame of a seekAndRedraw made
    // while playing that no play tick has drawn from yet (drawn then);
    // played frames not yet told to the timeline are no longer told.
    void pause() override;
    void restart();
    void seek(int frame, bool immediate);
    // Seeks at once (to 0 for an empty project) and redraws when not playing;
    // while playing, playback goes on from there, and a pause before the
    // next play tick stops there.
    void seekAndRedraw(int frame) override;
    // A play tick has drawn from the pending seek: a pause stops on the
    // frame shown from now on. The renderer calls it under the render mutex.
    void seekDrawnFrom();
    void requestRedraw();
    // The handler's total of frames, which moves the engine's duration to the
    // content's end, taken under the render mutex, as a frame may be drawing;
    // 0 without a handler. The caller must not hold the mutex. Any thread.
    uint64_t lockedTotalFrames() override;
    // The same for a caller that holds the render mutex.
    uint64_t totalFrames() override;
    bool isTimerRunning() const;
    // The frame timer's base interval in milliseconds.
    int frameInterval() const;
    // Ticks that drew nothing because they found the renderer busy, or the
    // tick before still waiting for it, since the player was made.
    uint64_t droppedTicks() const { return mDroppedTicks.load(); }
    // Frames that play ticks drew, and frames they passed over because they
    // came too late, since the player was made.
    uint64_t playedFrames() const;
    uint64_t skippedFrames() const;
    // Told with every playback move; a pause makes it new, so that moves
    // of frames played before it are dropped. Any thread.
    int playGeneration() const { return mPlayGeneration.load(); }
    // Any thread.
    bool isPlaying() const override;
    GLVideoPlayerHandler* handler() const;

    // Locks the render mutex, then returns the engine, or null without one;
    // the caller always calls unlockEditManager afterwards. Any thread.
    KYEdit::KYZUEditManager* lockEditManager() override;
    void unlockEditManager() override;
    // The engine without locking; null without a handler or an engine.
    KYEdit::KYZUEditManager* currentEditManager() const override;
    // Runs work on the render thread with the renderer's context current and
    // returns once it ran; the caller holds the render mutex (through
    // lockEditManager), and keeps holding it. Without a context yet the work
    // runs on the calling thread.
    void runOnRenderThread(const std::function<void()>& work) override;

    void setBackgroundColor(const QColor& color) override;
    void setBackgroundImage(const QString& path) override;
    void setFrameHandler(GLVideoPlayerRendererFrameHandler* handler) override;
    // A new output texture at the project model's edit size, given to the
    // engine under the engine lock.
    void updateOutputTexture() override;
    // Exports the project to the path on the render thread behind a
    // progress dialog, the window taking no input meanwhile but a close
    // request; an empty project gets an information box instead. Playback
    // pauses and the sound stops first; afterwards the frame shown before
    // is drawn again.
    void exportVideo(const QString& path) override;
    bool isExporting() const override { return mExporting; }
    void cancelExport() override;
    void setScreenIndex(int index);

    void lendRenderContext(QThread* thread);
    void returnRenderContext();
    void moveToRenderThread(QObject* object);
    bool requestPlayStep();
    bool requestConditionalRedraw();

    // Seams: the handler reset installs (null: the engine's own), and where
    // the export dialogs show (null: Qt's modal dialogs; not owned).
    void setHandlerFactory(HandlerFactory factory);
    void setNotifier(PlayerNotifier* notifier);
    // Set before any thread locks the engine (tests count the locks).
    void setLockObserver(LockObserver observer);
    // The sound the next play follows (not owned); null: the project
    // model's, when this is the model's preview (tests give their own).
    void setSoundToFollow(const SoundClock* sound) { mSoundToFollow = sound; }
    GLVideoPlayerRenderer* renderer() const { return mRenderer; }

signals:
    void renderRequested(int direction);
    void moveRenderContextToThread(QThread* thread);
    void startExport();
    void playStarted(int duration);
    void playFinished();
    void playFrameBegin(long frame);
    void playFrameFinished(long frame);
    void signal_pause();
    void signal_exportProgress(int pro);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private slots:
    void frameTimerEvent();
    void contextCreated();
    void startRenderFrame(long frame);
    void finishedRenderFrame(long frame);
    void exportEnd(QString file, bool success, QString why);
    // The render thread's playback move of a played frame: the timeline's
    // pointer follows (TrackControllerManager::setCurrentFramePosition),
    // unless a pause came since the frame was drawn.
    void playbackMove(int frame, int generation);

private:
    friend class GLVideoPlayerRenderer;

    void prepareGLResources();
    void makeConnections();
    void playStep();
    // The frame timer's first interval of five: ticks from the GUI thread.
    void leadInTick();
    // The sound that playback follows: the project model's, when this is
    // its preview.
    const SoundClock* soundToFollow() const;
    // Where a pause of playback stops, the engine brought there and the
    // frame drawn when it is not the one shown; the caller holds the render
    // mutex, and asks for the redraw once it has let it go.
    int settlePlayback(bool& redraw);
    PlayerTexture* textureToDraw();
    void drawTexture(PlayerTexture* texture);
    PlayerNotifier& notifier();
    void stopRenderThread();

    int mViewportWidth = 0;
    int mViewportHeight = 0;
    QColor mBackgroundColor = Qt::black;
    CTimer* mFrameTimer = nullptr;
    // The bank ticks first after all its timers' intervals: until then the
    // ticks come from here.
    QTimer* mLeadIn = nullptr;
    int mLeadInTicks = 0;
    QSemaphore* mFrameSemaphore = nullptr;
    int mScreenIndex = -1;
    QThread* mRenderThread = nullptr;
    QSemaphore mHandOverSemaphore;
    // Made and destroyed on the GUI thread; the renderer draws on it.
    QOffscreenSurface* mRenderSurface = nullptr;
    GLVideoPlayerRenderer* mRenderer = nullptr;
    PlayerTexture* mHeldTexture = nullptr;
    GLVideoPlayerHandler* mHandler = nullptr;
    HandlerFactory mHandlerFactory;
    LockObserver mLockObserver;
    QOpenGLBuffer* mQuadBuffer = nullptr;
    QOpenGLShaderProgram* mProgram = nullptr;
    bool mResetPending = false;
    std::atomic<bool> mPlaying{false};
    QProgressDialog* mProgressDialog = nullptr;
    std::atomic<bool> mExportCancelled{false};
    // From an export's start until it has unwound; GUI thread.
    bool mExporting = false;
    PlayerNotifier* mNotifier = nullptr;
    const SoundClock* mSoundToFollow = nullptr;
    // The frame shown when an export began, drawn again after it.
    int mFrameBeforeExport = 0;
    std::atomic<uint64_t> mDroppedTicks{0};
    std::atomic<int> mPlayGeneration{0};
    // The frame of a seekAndRedraw while playing, where a pause stops until
    // a play tick has drawn from it; -1 for none. Under the render mutex.
    int mSeekWhilePlaying = -1;
    bool mFirstFrameShown = false;
};

}  // namespace KYZUVideoEngine::Cutbench
