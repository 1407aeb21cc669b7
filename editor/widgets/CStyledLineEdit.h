#pragma once

#include <QLineEdit>

namespace KYZUVideoEngine::Cutbench {

// A line edit with a thin grey border and rounded corners that can capture
// a key combination: while capturing, a combination with a modifier is
// reported (signal_HotKey, in the portable text form such as "Ctrl+S") and
// shown, and any other key reports the current text and types nothing.
// Owned by its Qt parent.
class CStyledLineEdit : public QLineEdit {
    Q_OBJECT

public:
    CStyledLineEdit(const QString& text, QWidget* parent = nullptr);
    explicit CStyledLineEdit(QWidget* parent = nullptr);

    void setHotKeyEnabled(bool enabled);

signals:
    void signal_HotKey(QString key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool mHotKeyEnabled = false;
};

}  // namespace KYZUVideoEngine::Cutbench
