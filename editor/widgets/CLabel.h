#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// A label that turns the mouse into signals: a press gives
// signal_pressEvent, a release signal_releaseEvent and then clicked, an
// enter signal_enterEvent (and signal_timeEnter when the pointer rests on it
// for a second), a leave signal_leaveEvent. Owned by its Qt parent.
class CLabel : public QLabel {
    Q_OBJECT

public:
    explicit CLabel(QWidget* parent = nullptr);
    CLabel(const QString& text, QWidget* parent = nullptr);

    // Shows the pixmap scaled to the label.
    void setScaledPixmap(const QPixmap& pixmap);

signals:
    void clicked();
    void signal_leaveEvent();
    void signal_enterEvent();
    void signal_releaseEvent();
    void signal_pressEvent();
    void signal_timeEnter();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool mHovered = false;
};

}  // namespace KYZUVideoEngine::Cutbench
