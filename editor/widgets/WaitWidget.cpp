/*
 * Draws the busy wheel in two ways. The widget form runs on a timer: each tick advances the angle
 * and asks for a repaint, and the paint event is caught by the widget's own event filter, which
 * draws the bars. The static form keeps no widget state and takes its angle from the shared
 * per-key store.
 */
#include "editor/widgets/WaitWidget.h"

#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

#include "editor/widgets/WaitWidgetAngle.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kBars = 8;
constexpr int kStepDegrees = 45;

QColor faded(QColor color, int bar) {
    // Bar 0 is opaque, bar 7 has alpha 0.125.
    color.setAlphaF(1.0 - double(bar) / kBars);
    return color;
}

}  // namespace

// Integer division rounds the sizes down: size 20 gives bars 4 wide and 12 long, starting 16 from
// the centre and ending at 28, inside the half width of 30.
WaitWidget::WaitWidget(int size, QWidget* parent)
    : QWidget(parent),
      mSize(size),
      mBarWidth(size / 5),
      mBarLength(3 * size / 5),
      mBarOffset(2 * (2 * size / 5)) {
    hide();
    setFixedSize(3 * size, 3 * size);
}

void WaitWidget::start() {
    // Painting depends on this filter; installing it again on a restart adds no duplicate.
    installEventFilter(this);
    mRunning = true;
    if (mTimerId == 0) mTimerId = startTimer(100, Qt::CoarseTimer);
    show();
}

void WaitWidget::stop() {
    mRunning = false;
    if (mTimerId != 0) killTimer(mTimerId);
    mTimerId = 0;
    hide();
}

void WaitWidget::timerEvent(QTimerEvent* /*event*/) {
    if (!mRunning) return;
    mAngle = (mAngle + kStepDegrees) % 360;
    update();
}

bool WaitWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Paint && mRunning) paintWheel();
    // The base returns false, so the event still reaches the widget.
    return QObject::eventFilter(watched, event);
}

// The brightest bar lies at mAngle; the others trail behind it
// counter-clockwise, each 45 degrees further back and an eighth fainter. A
// bar lies along the turned downward axis, its left edge half a bar width
// right of the axis.
void WaitWidget::paintWheel() {
    mPainter = new QPainter(this);
    mPainter->setPen(Qt::NoPen);
    mPainter->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kBars; ++i) {
        mPainter->setBrush(faded(mColor, i));
        mPainter->save();
        mPainter->translate(width() / 2.0, height() / 2.0);
        mPainter->rotate(mAngle - kStepDegrees * i);
        mPainter->drawRoundedRect(QRectF(mBarWidth / 2, mBarOffset, mBarWidth, mBarLength), 2, 2,
                                  Qt::RelativeSize);
        mPainter->restore();
    }
    // The painter must end before the paint event does.
    delete mPainter;
    mPainter = nullptr;
}

void WaitWidget::paintSpinner(QPainter* painter, const QRectF& rect, const QString& key) {
    // Advances on every call, so the turning speed follows the caller's repaint rate.
    const int angle = WaitWidgetAngle::instance()->nextAngle(key);
    const double w = rect.width();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kBars; ++i) {
        painter->setBrush(faded(QColor(105, 105, 105), i));
        painter->save();
        painter->translate(rect.x(), rect.y());
        painter->rotate(angle - kStepDegrees * i);
        painter->drawRoundedRect(QRectF(int(w / 15), int(4 * w / 15), int(w / 15), int(w / 5)), 2, 2,
                                 Qt::RelativeSize);
        painter->restore();
    }
}

}  // namespace KYZUVideoEngine::Cutbench
