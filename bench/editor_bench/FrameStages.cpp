/*
 * Splits each preview frame into wait, draw, paint delay and show time. A step leaves a time stamp
 * that the render thread picks up when it begins to draw; the finished draw leaves another for the
 * next paint on the GUI thread. Values that cross threads are atomic, the paint totals are plain.
 */
#include "bench/editor_bench/FrameStages.h"

#include <QEvent>

#include "Render/Edit/KYZUEditManager.h"

namespace kybench {

namespace {

FrameStages::Clock::rep now() {
    return FrameStages::Clock::now().time_since_epoch().count();
}

double averageMs(FrameStages::Clock::rep totalNs, int count) {
    return count ? 1e-6 * static_cast<double>(totalNs) / count : 0.0;
}

}  // namespace

void FrameStages::beforeDraw(KYEdit::KYZUEditManager* /*manager*/) {
    const Clock::rep start = now();
    mDrawStart.store(start);
    const Clock::rep askedAt = mAskedAt.exchange(0);
    // Taking the stamp resets it, so a request counts once and an unasked draw adds no wait.
    if (askedAt != 0) mWaitNs.fetch_add(start - askedAt);
}

void FrameStages::afterDraw(KYEdit::KYZUEditManager* manager) {
    const Clock::rep end = now();
    mDrawnFrame.store(manager->currentFrame());
    mDrawNs.fetch_add(end - mDrawStart.load());
    mDraws.fetch_add(1);
    // Stored last: a paint that sees this stamp also sees the frame number stored above.
    mDrawnAt.store(end);
}

bool FrameStages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // Repaints without a new frame find 0 and are not counted.
        const Clock::rep drawn = mDrawnAt.exchange(0);
        if (drawn != 0) {
            mPaintStart = now();
            mPaintDelayNs += mPaintStart - drawn;
            ++mPainted;
            if (mOnPainted) mOnPainted(mDrawnFrame.load());
        }
    }
    return QObject::eventFilter(watched, event);
}

void FrameStages::asked() {
    mAskedAt.store(now());
}

void FrameStages::shown() {
    mShowNs += now() - mPaintStart;
}

void FrameStages::clear() {
    mWaitNs.store(0);
    mShowNs = 0;
    mDrawNs.store(0);
    mDraws.store(0);
    mPaintDelayNs = 0;
    mPainted = 0;
}

double FrameStages::drawMs() const {
    return averageMs(mDrawNs.load(), mDraws.load());
}

double FrameStages::paintDelayMs() const {
    return averageMs(mPaintDelayNs, mPainted);
}

double FrameStages::waitMs() const {
    return averageMs(mWaitNs.load(), mDraws.load());
}

double FrameStages::showMs() const {
    return averageMs(mShowNs, mPainted);
}

}  // namespace kybench
