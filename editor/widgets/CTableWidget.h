#pragma once

#include <QTableWidget>

namespace KYZUVideoEngine::Cutbench {

// The table of the panels: a release on empty space clears the selection
// and emits signal_unCheckedItem, the Delete key emits signal_keyDelete.
// No built-in drag and drop, a custom context menu. Owned by its Qt parent.
class CTableWidget : public QTableWidget {
    Q_OBJECT

public:
    explicit CTableWidget(QWidget* parent = nullptr);

    void setClearOnBlankClick(bool value);
    void setClearOnFocusOut(bool value);

signals:
    void signal_unCheckedItem();
    void signal_keyDelete();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool mClearOnBlankClick = true;
    bool mClearOnFocusOut = false;
};

}  // namespace KYZUVideoEngine::Cutbench
