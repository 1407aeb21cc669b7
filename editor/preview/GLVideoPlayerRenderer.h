#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include <QObject>
#include <QOpenGLFunctions>
#include <QString>

#include "Render/Edit/KYZUExportVideoState.h"
#include "editor/preview/PlaybackClock.h"
#include "editor/preview/RenderLock.h"

class QOffscreenSurface;
class QOpenGLContext;
class QThread;

namespace KYZUVideoEngine::Cutbench {

class GLVideoPlayer;
class GLVideoPlayerRendererFrameHandler;
class PlayerTexture;
class SoundClock;

// The preview's renderer, moved to the preview's render thread. It draws
// with a GL context that shares with the preview widget, on an offscreen
// surface that the player owns (a surface must go on the GUI thread), into
// the output texture, and holds the render mutex for a whole frame (the
// project model's engine lock takes the same mutex). Its render slot creates
// the engine on first use, sets the engine's frame, draws it and asks the
// widget to repaint; it also runs exports. While the preview plays, the
// frame timer's ticks draw the frame where playback stands (PlaybackClock:
// the sound heard, or the steady clock), paced by paceFrame: a frame that
// comes too late is skipped. Before the render thread ends,
// shutDown frees the texture there, with the context current, and hands the
// context to the player's thread, where the renderer is deleted.
//
// Lock order when nested: the render mutex, then the texture mutex, then
// the busy mutex.
class GLVideoPlayerRenderer : public QObject, protected QOpenGLFunctions {
    Q_OBJECT

public:
    // The engine's export callback: true cancels.
    using ExportCallback = std::function<bool(float percent, KYEdit::KYZUExportVideoState state)>;
    // The render direction of the frame timer's ticks while playing: the
    // frame where playback stands; nothing once the preview has paused.
    static constexpr int kPlayTick = 3;

    // On the GUI thread, before the move to the render thread.
    GLVideoPlayerRenderer(GLVideoPlayer* player, QOffscreenSurface* surface);
    ~GLVideoPlayerRenderer() override;

    // Without a handler nothing; else the next render draws the frame, and
    // with immediate set the engine moves there now (under the render mutex).
    void seek(int frame, bool immediate);
    // The immediate seek for a caller that holds the render mutex.
    void seekHeld(int frame);
    // Playback starts: at a pending seek's frame, else at the engine's; the
    // engine and its sound go there, and the playback clock starts there,
    // following the sound given (null: the steady clock). The caller holds
    // the render mutex.
    void startPlayback(const SoundClock* sound);
    // The engine stays on the frame drawn last (a play tick draws without
    // stepping on, a play step steps on): the frame a pause leaves shown;
    // -1 when none was drawn since a seek. The caller holds the render mutex.
    int settleOnFrameShown();
    // Frames drawn by play ticks, and frames they passed over, since the
    // renderer was made. Any thread.
    uint64_t playedFrames() const { return mPlayedFrames.load(); }
    uint64_t skippedFrames() const { return mSkippedFrames.load(); }
    // Whether a play tick may be queued now: false while one waits.
    bool queuePlayTick() { return !mPlayTickQueued.exchange(true); }
    // The output texture when it has this size, else a new one in its place;
    // with a context of the preview's share group current.
    PlayerTexture* outputTexture(int width, int height);
    // A new reference to the output texture; null while busy or without one.
    PlayerTexture* takeTexture();
    bool isBusy();
    void setBusy(bool busy);
    // The render mutex.
    void lock();
    bool tryLock();
    void unlock();
    RenderLock& renderLock() { return mRenderLock; }
    // Makes the context current on the surface; false without a context or
    // when the driver refuses.
    bool makeCurrent();
    void doneCurrent();
    bool hasContext() const { return mContext.load() != nullptr; }
    // Deletes the engine through the handler (render thread, context current).
    void releaseHandler();
    // The frame last drawn, -1 when the next render must draw; under the
    // render mutex.
    int lastFrame() const { return mLastFrame; }
    // The export that the next exportVideoToThread runs; from here until
    // that run has ended the export counts as running. GUI thread.
    void setExportParams(const QString& path, const ExportCallback& callback);
    // Waits until the export handed over last has unwound: the engine's
    // export returned and its end was reported. At once when none runs.
    void waitForExportEnd();
    void stop();
    GLVideoPlayerRendererFrameHandler* frameHandler() const;
    void setFrameHandler(GLVideoPlayerRendererFrameHandler* handler);
    // Hands over the context made by the player (moved to the render thread).
    void setContext(QOpenGLContext* context);
    // The borrower of the context: done current, the context back to the
    // render thread, the render mutex released.
    void returnContext();

signals:
    void contextCreated();
    void frameRenderStart(long frame);
    void frameRenderFinished(long frame);
    // With why: the failure box's words (empty after a written movie).
    void signal_exportEnd(QString file, bool success, QString why);

public slots:
    // 0 a play step, 1 a redraw of a frame above 0, 2 (and any other) a redraw.
    void render(int direction);
    void moveContextToThread(QThread* thread);
    void exportVideoToThread();
    // Runs the work that a holder of the render mutex handed over.
    void runHandedWork();
    // The render thread's last work (see the class comment).
    void shutDown();

private:
    void createEngine();
    bool shouldDraw(int direction, int frame);
    // The frame drawn, or -1 when it was the one drawn last.
    int drawFrame(int direction, int frame);
    void playTick();
    // The engine's frame and its sound to the frame, without a seek of the
    // handler.
    void moveEngineTo(int frame);
    // The sound's end and the picture's, told once the last frame is shown.
    void reportPlayedEnd();
    void reportAudioPosition();
    // The engine's export to the path, then its end reported.
    void exportTo(const QString& path, const ExportCallback& callback);
    void askPlaybackMove(int64_t frame);

    QString mExportPath;
    ExportCallback mExportCallback;
    // Guards the export's path, callback and running flag, which the render
    // thread clears as the export ends.
    std::mutex mExportMutex;
    std::condition_variable mExportEnded;
    bool mExportRunning = false;
    // Written by the GUI thread's seeks without the render mutex.
    std::atomic<bool> mSeekPending{false};
    std::atomic<int> mPendingFrame{0};
    int mLastFrame = -1;
    PlaybackClock mClock;
    // What a frame takes to draw, of late: play ticks draw the frame due
    // when it will show.
    double mDrawSeconds = 0;
    std::atomic<uint64_t> mPlayedFrames{0};
    std::atomic<uint64_t> mSkippedFrames{0};
    std::atomic<bool> mPlayTickQueued{false};
    PlayerTexture* mOutputTexture = nullptr;
    std::mutex mTextureMutex;
    std::atomic<GLVideoPlayerRendererFrameHandler*> mFrameHandler{nullptr};
    bool mGLFunctionsReady = false;
    bool mMakeCurrentFailed = false;
    std::mutex mBusyMutex;
    bool mBusy = false;
    std::atomic<QOpenGLContext*> mContext{nullptr};
    QOffscreenSurface* mSurface = nullptr;
    GLVideoPlayer* mPlayer = nullptr;
    // Not recursive: its holder must not seek, pause, release or reset.
    RenderLock mRenderLock;
    std::atomic<bool> mStop{false};
};

}  // namespace KYZUVideoEngine::Cutbench
