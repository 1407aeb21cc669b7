/*
 * A text box that turns Enter into an end-of-input signal and shows a character counter. Each key
 * goes to the base class first, then the Enter handling corrects the text and the cursor. Changes
 * of the text reach the counter through textChanged, so edits made with signals blocked do not
 * update it. Code that replaces the whole text has to place the cursor again, since setPlainText
 * sends it to the start.
 */
#include "editor/widgets/CInputTextEdit.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QVBoxLayout>

namespace KYZUVideoEngine::Cutbench {

namespace {

const char* const kHint = "Enter确认,Ctrl+Enter换行";

QString counterText(int length, int maxLength) {
    return QStringLiteral("%1/%2").arg(length).arg(maxLength);
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

CInputTextEdit::CInputTextEdit(QWidget* parent) : QTextEdit(parent) {
    mHintLabel = new QLabel(QString::fromUtf8(kHint), this);
    QFont hintFont = mHintLabel->font();
    hintFont.setPixelSize(11);
    mHintLabel->setFont(hintFont);

    mCounterLabel = new QLabel(counterText(0, mMaxLength), this);
    mCounterLabel->setFixedHeight(24);
    mCounterLabel->setStyleSheet(QStringLiteral("color:white"));
    mCounterLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    mCounterLabel->hide();

    setStyleSheet(QStringLiteral("QToolTip{background-color:rgb(38,38,38)}"));

    // The labels float in the lower right corner, over the text.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto* row = new QHBoxLayout();
    row->setContentsMargins(5, 5, 5, 5);
    row->addStretch();
    row->addWidget(mHintLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    row->addWidget(mCounterLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(row);

    connect(this, &QTextEdit::textChanged, this, &CInputTextEdit::updateCounter);
    // Called for its side effect: the flag is already false, but the tool tip still has to be set.
    setEnterNewLine(false);
}

void CInputTextEdit::setMaxLength(int maxLength) {
    mMaxLength = maxLength;
    mCounterLabel->setText(counterText(toPlainText().length(), maxLength));
}

void CInputTextEdit::setEnterNewLine(bool value) {
    mEnterNewLine = value;
    mCounterLabel->setToolTip(value ? QString() : QString::fromUtf8(kHint));
}

void CInputTextEdit::setFinishOnFocusOut(bool value) {
    mFinishOnFocusOut = value;
}

void CInputTextEdit::setCounterVisible(bool visible) {
    mCounterLabel->setVisible(visible);
}

void CInputTextEdit::setHintVisible(bool visible) {
    mHintLabel->setVisible(visible);
}

void CInputTextEdit::setPlainTextSilently(const QString& text) {
    blockSignals(true);
    setPlainText(text);
    // Signals are on again before the cursor moves, so cursorPositionChanged can still come out of
    // this call.
    blockSignals(false);
    moveCursorToEnd();
}

void CInputTextEdit::moveCursorToEnd() {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}

void CInputTextEdit::updateCounter() {
    const QString text = toPlainText();
    // Line breaks are taken off: "ab", a break and "cd" are 5 characters long and count as 4.
    const int length = text.length() - text.count(QLatin1Char('\n'));
    // Reaching the maximum is still white: with a maximum of 15, the 16th character turns the
    // counter red.
    mCounterLabel->setStyleSheet(length > mMaxLength ? QStringLiteral("color:red")
                                                     : QStringLiteral("color:white"));
    mCounterLabel->setText(counterText(length, mMaxLength));
}

void CInputTextEdit::moveCursorTo(int position) {
    QTextCursor moved = textCursor();
    // The Enter handling can ask for -1 when the cursor stands at the start; clamping keeps the
    // position inside the text.
    moved.setPosition(std::clamp(position, 0, toPlainText().length()));
    setTextCursor(moved);
}

// The base inserts the paragraph break of Enter first; the handling below
// takes it out again (Enter finishes) or, for Ctrl+Enter, where the base
// inserts nothing, puts a line break in.
void CInputTextEdit::keyPressEvent(QKeyEvent* event) {
    QTextEdit::keyPressEvent(event);
    if (mEnterNewLine || !isEnter(event->key())) return;
    // Read after the base has run, so a break it inserted is already counted. Enter between "ab"
    // and "cd" gives position 3, with the break at index 2.
    const int position = textCursor().position();
    QString text = toPlainText();
    if (event->modifiers() & Qt::ControlModifier) {
        // With the cursor between "ab" and "cd" the position is 2: the break goes in at index 2
        // and the cursor moves to 3, the start of the new line.
        text.insert(position, QLatin1Char('\n'));
        setPlainText(text);
        moveCursorTo(position + 1);
        return;
    }
    // The character before the cursor is removed after a check that it is a break, so no typed
    // character is lost. In the example index 2 goes, "abcd" is back and the cursor returns to 2.
    if (position > 0 && position <= text.length() && text.at(position - 1) == QLatin1Char('\n')) {
        text.remove(position - 1, 1);
        setPlainText(text);
    }
    moveCursorTo(position - 1);
    // Sent last, so a listener reads the text without the break.
    emit signal_editFinish();
}

void CInputTextEdit::focusOutEvent(QFocusEvent* /*event*/) {
    // Comes whether or not the text changed, so with this flag a listener can be told twice about
    // one input: on Enter and again when the focus leaves.
    if (mFinishOnFocusOut) emit signal_editFinish();
}

}  // namespace KYZUVideoEngine::Cutbench
