/*
 * A slider whose wheel handling and jump to a left press each depend on a flag. The jump sits in
 * eventFilter, so it needs the filter to be installed as well as the flag set.
 */
#include "editor/widgets/CSlider.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace KYZUVideoEngine::Cutbench {

CSlider::CSlider(QWidget* parent) : QSlider(parent) {
    setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal{background:#005CFF}"));
}

CSlider::CSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
    setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal{background:rgba(0,92,255)}"));
}

void CSlider::setWheelEnabled(bool enabled) {
    mWheelEnabled = enabled;
}

void CSlider::setJumpToClick(bool enabled) {
    mJumpToClick = enabled;
}

void CSlider::setValueSilently(int value) {
    // The blocker restores the earlier blocking state when it goes out of scope, so a caller's own
    // blocking survives.
    const QSignalBlocker blocker(this);
    setValue(value);
}

bool CSlider::eventFilter(QObject* watched, QEvent* event) {
    // A slider not laid out yet has no width to map the press onto: the
    // press then jumps nowhere.
    if (mJumpToClick && isEnabled() && event->type() == QEvent::MouseButtonPress && width() > 0) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            // Without the cast to double the integer division would give 0 for a press inside the
            // slider.
            const double fraction = double(press->x()) / width();
            // For a range of 0 to 100 and a width of 200, a press at x 50 gives 0.25 and so 25.
            // The cast drops any fraction.
            const int target = static_cast<int>(minimum() + (maximum() - minimum()) * fraction);
            if (target != sliderPosition()) setValue(target);
        }
    }
    // The base filter does not consume the press, so the slider's own handling still follows the
    // jump.
    return QSlider::eventFilter(watched, event);
}

void CSlider::wheelEvent(QWheelEvent* event) {
    if (mWheelEnabled) {
        QAbstractSlider::wheelEvent(event);
    } else {
        event->ignore();
    }
}

void CSlider::enterEvent(QEvent* event) {
    QSlider::enterEvent(event);
    emit signal_enterEvent();
}

void CSlider::leaveEvent(QEvent* event) {
    QSlider::leaveEvent(event);
    emit signal_leaveEvent();
}

}  // namespace KYZUVideoEngine::Cutbench
