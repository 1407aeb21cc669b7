#pragma once

#include <QSpinBox>

namespace KYZUVideoEngine::Cutbench {

// A spin box of whole numbers with the editor's wheel guard: it acts on the mouse wheel only
// when its wheel flag is set (off by default), so that the wheel over a
// panel scrolls the panel. Owned by its Qt parent.
class CSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit CSpinBox(QWidget* parent = nullptr);

    void setWheelEnabled(bool enabled);
    // With the spin box's signals blocked.
    void setValueSilently(int value);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool mWheelEnabled = false;
};

}  // namespace KYZUVideoEngine::Cutbench
