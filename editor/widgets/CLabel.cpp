/*
 * Turns mouse events on a label into signals without passing them on to QLabel, and keeps mHovered
 * so that a delayed check can tell whether the pointer stayed.
 */
#include "editor/widgets/CLabel.h"

#include <QTimer>

namespace KYZUVideoEngine::Cutbench {

CLabel::CLabel(QWidget* parent) : QLabel(parent) {}

CLabel::CLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void CLabel::setScaledPixmap(const QPixmap& pixmap) {
    setPixmap(pixmap);
    setScaledContents(true);
}

void CLabel::mousePressEvent(QMouseEvent* /*event*/) {
    emit signal_pressEvent();
}

void CLabel::mouseReleaseEvent(QMouseEvent* /*event*/) {
    emit signal_releaseEvent();
    emit clicked();
}

void CLabel::enterEvent(QEvent* /*event*/) {
    mHovered = true;
    emit signal_enterEvent();
    // Passing this as the context ties the call to the label: if the label is destroyed within the
    // second, the lambda does not run.
    QTimer::singleShot(1000, this, [this] {
        if (mHovered) emit signal_timeEnter();
    });
}

void CLabel::leaveEvent(QEvent* /*event*/) {
    mHovered = false;
    emit signal_leaveEvent();
}

}  // namespace KYZUVideoEngine::Cutbench
