#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include <QObject>
#include <QOpenGLFunctions>
#include <QString>

#include "Render/Edit/KYZUExportVideoState.h"

class QOffscreenSurface;
class QOpenGLContext;
class QThread;

namespace KYZUVideoEngine::Cutbench {

class GLVideoPlayer;
class GLVideoPlayerRendererFrameHandler;
class PlayerTexture;

// The preview's renderer, moved to the preview's render thread. It owns an
// offscreen surface and a GL context that shares with the preview widget,
// the output texture and the render mutex, which it holds for a whole frame
// (and which the project model's edit lock takes). Its render slot creates
// the engine on first use, sets the engine's frame, draws it and asks the
// widget to repaint; it also runs exports.
//
// Lock order when nested: the render mutex, then the texture mutex, then
// the busy mutex.
class GLVideoPlayerRenderer : public QObject, protected QOpenGLFunctions {
    Q_OBJECT

public:
    // The engine's export callback: true cancels.
    using ExportCallback = std::function<bool(float percent, KYEdit::KYZUExportVideoState state)>;

    explicit GLVideoPlayerRenderer(GLVideoPlayer* player);
    ~GLVideoPlayerRenderer() override;

    // Without a handler nothing; else the next render draws the frame, and
    // with immediate set the engine moves there now (under the render mutex).
    void seek(int frame, bool immediate);
    // The output texture when it has this size, else a new one in its place.
    PlayerTexture* outputTexture(int width, int height);
    // A new reference to the output texture; null while busy or without one.
    PlayerTexture* takeTexture();
    bool isBusy();
    void setBusy(bool busy);
    // The render mutex.
    void lock();
    void unlock();
    void makeCurrent();
    // Deletes the engine through the handler.
    void releaseHandler();
    void setExportParams(const QString& path, const ExportCallback& callback);
    void stop();
    GLVideoPlayerRendererFrameHandler* frameHandler() const;
    void setFrameHandler(GLVideoPlayerRendererFrameHandler* handler);
    void setContext(QOpenGLContext* context);

signals:
    void contextCreated();
    void frameRenderStart(long frame);
    void frameRenderFinished(long frame);
    void signal_exportEnd(QString file, bool success);

public slots:
    // 0 a play step, 1 a redraw of a frame above 0, 2 (and any other) a redraw.
    void render(int direction);
    void moveContextToThread(QThread* thread);
    void exportVideoToThread();

private:
    QString mExportPath;
    ExportCallback mExportCallback;
    bool mSeekPending = false;
    int mPendingFrame = 0;
    int mLastFrame = -1;
    PlayerTexture* mOutputTexture = nullptr;
    std::mutex mTextureMutex;
    GLVideoPlayerRendererFrameHandler* mFrameHandler = nullptr;
    bool mGLFunctionsReady = false;
    std::mutex mBusyMutex;
    bool mBusy = false;
    QOpenGLContext* mContext = nullptr;
    QOffscreenSurface* mSurface = nullptr;
    GLVideoPlayer* mPlayer = nullptr;
    // Not recursive: its holder must not seek, pause, release or reset.
    std::mutex mRenderMutex;
    std::atomic<bool> mStop{false};
};

}  // namespace KYZUVideoEngine::Cutbench
