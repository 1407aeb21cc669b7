/*
 * A styled line edit that either types as usual or, in hot key mode, keeps keys from QLineEdit and
 * reports them as text.
 */
#include "editor/widgets/CStyledLineEdit.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace KYZUVideoEngine::Cutbench {

namespace {

const QString kStyle =
    QStringLiteral("QLineEdit {border:0.5px solid #353535;border-radius:5px;font-size:14px}");

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt;
}

}  // namespace

CStyledLineEdit::CStyledLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setStyleSheet(kStyle);
}

CStyledLineEdit::CStyledLineEdit(QWidget* parent) : QLineEdit(parent) {
    setStyleSheet(kStyle);
}

void CStyledLineEdit::setHotKeyEnabled(bool enabled) {
    mHotKeyEnabled = enabled;
}

void CStyledLineEdit::keyPressEvent(QKeyEvent* event) {
    if (!mHotKeyEnabled) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The keypad flag says where a key is, not that a modifier is held.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    // A modifier pressed by itself can already show up in the held flags, so its key code is
    // checked too; otherwise Ctrl alone would count as a combination.
    if (held == Qt::NoModifier || isModifierKey(event->key())) {
        emit signal_HotKey(text());
        return;
    }
    // Modifier flags and key codes use separate bits, so the sum holds both: Ctrl and S give
    // "Ctrl+S".
    const QString combination =
        QKeySequence(static_cast<int>(held) + event->key()).toString(QKeySequence::PortableText);
    emit signal_HotKey(combination);
    // Set after the signal, so a receiver that reads text() still sees the previous content.
    setText(combination);
}

}  // namespace KYZUVideoEngine::Cutbench
