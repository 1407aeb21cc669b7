#pragma once

#include <QDoubleSpinBox>

namespace KYZUVideoEngine::Cutbench {

// A spin box of decimal numbers with the editor's wheel guard: it acts on the mouse wheel only
// when its wheel flag is set (off by default), so that the wheel over a
// panel scrolls the panel. Owned by its Qt parent.
class CDoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit CDoubleSpinBox(QWidget* parent = nullptr);

    void setWheelEnabled(bool enabled);
    // With the spin box's signals blocked.
    void setValueSilently(double value);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool mWheelEnabled = false;
};

}  // namespace KYZUVideoEngine::Cutbench
