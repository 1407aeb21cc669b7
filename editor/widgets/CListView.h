#pragma once

#include <QListView>
#include <QModelIndex>

namespace KYZUVideoEngine::Cutbench {

// A list view that reports what the user does with it: a left release on a
// row gives its index, a release on empty space clears the selection, the
// Delete key, and the view's showing, hiding and closing. Static movement,
// no built-in drag and drop, a custom context menu. The base of the
// resource panels' drag-source lists and the popup of CComboBox. Owned by
// its Qt parent.
class CListView : public QListView {
    Q_OBJECT

public:
    explicit CListView(QWidget* parent = nullptr);

    // On by default: a release on empty space clears the selection and
    // emits signal_unCheckedItem.
    void setClearOnBlankClick(bool value);
    // Off by default: losing the focus to a mouse click clears the selection.
    void setClearOnFocusOut(bool value);
    // Off by default: the pointer entering the view gives it the focus.
    void setFocusOnEnter(bool value);

signals:
    void signal_unCheckedItem();
    void signal_selectedItem(QModelIndex& index);
    void signal_keyDelete();
    // Emitted on close and on hide.
    void signal_close();
    void signal_show();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool mClearOnBlankClick = true;
    bool mClearOnFocusOut = false;
    bool mFocusOnEnter = false;
};

}  // namespace KYZUVideoEngine::Cutbench
