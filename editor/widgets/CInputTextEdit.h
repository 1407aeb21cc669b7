#pragma once

#include <QTextEdit>

class QLabel;

namespace KYZUVideoEngine::Cutbench {

// The text box of the text panel. Enter finishes the input
// (signal_editFinish) without leaving a line break, Ctrl+Enter makes a new
// line; with Enter making new lines it is a plain text box. A counter in the
// lower right corner shows the characters (line breaks not counted) against
// a maximum, red once past it; the maximum is shown, not enforced. Owned by
// its Qt parent.
class CInputTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit CInputTextEdit(QWidget* parent = nullptr);

    // Shows the whole text's length against the new maximum; the colour and
    // the line-break correction follow at the next change of the text.
    void setMaxLength(int maxLength);
    // True: Enter makes a new line and the counter's tool tip goes; false:
    // Enter finishes and the tool tip gives the hint.
    void setEnterNewLine(bool value);
    void setFinishOnFocusOut(bool value);
    void setCounterVisible(bool visible);
    void setHintVisible(bool visible);
    // Sets the text with the signals blocked, so the counter stays as it
    // was, and puts the cursor at the end.
    void setPlainTextSilently(const QString& text);
    void moveCursorToEnd();

signals:
    void signal_editFinish();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateCounter();
    void moveCursorTo(int position);

    QLabel* mCounterLabel = nullptr;
    QLabel* mHintLabel = nullptr;
    int mMaxLength = 15;
    bool mEnterNewLine = false;
    bool mFinishOnFocusOut = false;
};

}  // namespace KYZUVideoEngine::Cutbench
