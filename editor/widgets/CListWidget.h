#pragma once

#include <QListWidget>

namespace KYZUVideoEngine::Cutbench {

// The list widget of the panels, reporting as CListView does (a left
// release on a row gives its item), with a CListDelegate that lays its
// editors over the whole row. Hiding it says nothing; closing it does.
// Owned by its Qt parent.
class CListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit CListWidget(QWidget* parent = nullptr);

    void setClearOnBlankClick(bool value);
    void setClearOnFocusOut(bool value);
    void setFocusOnEnter(bool value);

signals:
    void signal_unCheckedItem();
    void signal_selectedItem(QListWidgetItem* item);
    void signal_keyDelete();
    void signal_close();
    void signal_show();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool mClearOnBlankClick = true;
    bool mClearOnFocusOut = false;
    bool mFocusOnEnter = false;
};

}  // namespace KYZUVideoEngine::Cutbench
