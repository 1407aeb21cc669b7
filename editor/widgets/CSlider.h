#pragma once

#include <QSlider>

namespace KYZUVideoEngine::Cutbench {

// The editor's slider in the accent blue. It acts on the mouse wheel only
// when its wheel flag is set (off by default), so that the wheel over a
// panel scrolls the panel; with jump to click a left press moves it to the
// value under the pointer. Owned by its Qt parent.
class CSlider : public QSlider {
    Q_OBJECT

public:
    explicit CSlider(QWidget* parent = nullptr);
    CSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    void setWheelEnabled(bool enabled);
    void setJumpToClick(bool enabled);
    // Sets the value with the slider's signals blocked.
    void setValueSilently(int value);

    // Acts when the slider filters its own events (jump to click).
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void signal_enterEvent();
    void signal_leaveEvent();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool mWheelEnabled = false;
    bool mJumpToClick = false;
};

}  // namespace KYZUVideoEngine::Cutbench
