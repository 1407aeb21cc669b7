/*
 * Adds a wheel guard and a silent setter to Qt's decimal spin box, whose range and rounding rules
 * still apply to values set silently.
 */
#include "editor/widgets/CDoubleSpinBox.h"

#include <QSignalBlocker>
#include <QWheelEvent>

namespace KYZUVideoEngine::Cutbench {

CDoubleSpinBox::CDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

void CDoubleSpinBox::setWheelEnabled(bool enabled) {
    mWheelEnabled = enabled;
}

void CDoubleSpinBox::setValueSilently(double value) {
    const QSignalBlocker blocker(this);
    setValue(value);
}

void CDoubleSpinBox::wheelEvent(QWheelEvent* event) {
    if (mWheelEnabled) {
        QAbstractSpinBox::wheelEvent(event);
    } else {
        // Ignoring the event lets Qt offer it to the parent widget.
        event->ignore();
    }
}

}  // namespace KYZUVideoEngine::Cutbench
