/*
 * A spin box that passes the wheel on to its parent, through ignore, unless its flag is set.
 */
#include "editor/widgets/CSpinBox.h"

#include <QSignalBlocker>
#include <QWheelEvent>

namespace KYZUVideoEngine::Cutbench {

CSpinBox::CSpinBox(QWidget* parent) : QSpinBox(parent) {}

void CSpinBox::setWheelEnabled(bool enabled) {
    mWheelEnabled = enabled;
}

void CSpinBox::setValueSilently(int value) {
    // Blocks valueChanged for this call only, then restores the earlier state.
    const QSignalBlocker blocker(this);
    setValue(value);
}

void CSpinBox::wheelEvent(QWheelEvent* event) {
    if (mWheelEnabled) {
        QAbstractSpinBox::wheelEvent(event);
    } else {
        event->ignore();
    }
}

}  // namespace KYZUVideoEngine::Cutbench
