#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace KYZUVideoEngine::Cutbench {

// The vertical scroll area of the setting panels and the base of the track
// headers' list. Its owners fill the public content layout. Unlike the
// other wheel-guarded controls its wheel flag starts on. Owned by its Qt
// parent.
class CScrollAreaWidget : public QScrollArea {
    Q_OBJECT

public:
    explicit CScrollAreaWidget(QWidget* parent = nullptr);

    void setWheelEnabled(bool enabled);
    // True: the vertical scroll bar shows only while the pointer is over the
    // area.
    void setAutoHideScrollBar(bool value);

    // The layout of the content widget, and the content widget itself.
    QVBoxLayout* mContentLayout = nullptr;
    QWidget* mContentWidget = nullptr;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool mAutoHideScrollBar = false;
    bool mWheelEnabled = true;
};

}  // namespace KYZUVideoEngine::Cutbench
