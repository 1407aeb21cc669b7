#pragma once

#include <QComboBox>

namespace KYZUVideoEngine::Cutbench {

// The editor's combo box: a plain list popup (a CListView) of at most five
// rows, whose opening and closing it reports, and a wheel guard: it acts on
// the mouse wheel only when its wheel flag is set (off by default), so
// that the wheel over a panel scrolls the panel. Owned by its Qt parent.
class CComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CComboBox(QWidget* parent = nullptr);

    void setWheelEnabled(bool enabled);
    // With the combo box's signals blocked.
    void setCurrentIndexSilently(int index);
    void setCurrentTextSilently(const QString& text);

signals:
    void signal_showEvent();
    void signal_closeEvent();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool mWheelEnabled = false;
};

}  // namespace KYZUVideoEngine::Cutbench
