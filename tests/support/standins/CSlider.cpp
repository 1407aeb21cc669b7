// Test stand-in of the widget kit's CSlider, behaving as its owner describes
// it; the widget kit deletes this file when it builds the class.
#include "editor/widgets/CSlider.h"

#include <QMouseEvent>
#include <QSignalBlocker>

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
    // Blocks all of the slider's signals until the function returns, while the value itself still
    // changes.
    const QSignalBlocker blocker(this);
    setValue(value);
}

bool CSlider::eventFilter(QObject* watched, QEvent* event) {
    // Acts only on events of objects this slider was installed on as a filter. The width check
    // keeps the division below from dividing by zero.
    if (mJumpToClick && isEnabled() && event->type() == QEvent::MouseButtonPress && width() > 0) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            // Maps the click's share of the width onto the range, cutting off the fraction: with 0
            // to 100 over 200 pixels, a click at x = 50 gives 25.
            const int target =
                static_cast<int>(minimum() + double(maximum() - minimum()) * press->x() / width());
            if (target != sliderPosition()) setValue(target);
        }
    }
    // The press is passed on even after a jump, so the filter doesn't swallow it.
    return QSlider::eventFilter(watched, event);
}

void CSlider::wheelEvent(QWheelEvent* event) {
    // With the wheel disabled the base class never sees the event, so the value stays.
    if (mWheelEnabled) QAbstractSlider::wheelEvent(event);
}

void CSlider::enterEvent(QEvent* event) {
    QSlider::enterEvent(event);
    // Emitted after the base class has handled the event, as the leave signal is.
    emit signal_enterEvent();
}

void CSlider::leaveEvent(QEvent* event) {
    QSlider::leaveEvent(event);
    emit signal_leaveEvent();
}

}  // namespace KYZUVideoEngine::Cutbench
