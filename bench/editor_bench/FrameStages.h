#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>

#include "editor/model/GLVideoPlayerRendererFrameHandler.h"

namespace kybench {

// The stages of each frame of the preview: the render thread's draw
// (beforeDraw to afterDraw, which follows the GL finish), then the widget's
// next paint. Installed as the renderer's frame handler and as an event
// filter of the player.
class FrameStages : public QObject, public KYZUVideoEngine::Cutbench::GLVideoPlayerRendererFrameHandler {
public:
    using Clock = std::chrono::steady_clock;

    void beforeDraw(KYEdit::KYZUEditManager* manager) override;
    void afterDraw(KYEdit::KYZUEditManager* manager) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A play step asked for now (GUI thread).
    void asked();
    // The event loop is back after the paint of a drawn frame: the widget's
    // paint, the window's composition and its swap are done (GUI thread).
    void shown();
    void clear();
    // Frames drawn and then painted.
    int painted() const { return mPainted; }
    // Told, at the paint of a drawn frame, which frame that is (GUI thread).
    void setOnPainted(std::function<void(int64_t frame)> told) { mOnPainted = std::move(told); }
    double drawMs() const;
    double paintDelayMs() const;
    double waitMs() const;
    double showMs() const;

private:
    std::atomic<Clock::rep> mAskedAt{0};
    std::atomic<Clock::rep> mWaitNs{0};
    std::atomic<Clock::rep> mDrawStart{0};
    std::atomic<Clock::rep> mDrawNs{0};
    std::atomic<int> mDraws{0};
    std::atomic<Clock::rep> mDrawnAt{0};
    std::atomic<int64_t> mDrawnFrame{0};
    std::function<void(int64_t)> mOnPainted;
    Clock::rep mPaintDelayNs = 0;
    Clock::rep mPaintStart = 0;
    Clock::rep mShowNs = 0;
    int mPainted = 0;
};

}  // namespace kybench
