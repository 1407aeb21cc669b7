#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace KYZUVideoEngine::Cutbench {

// A busy wheel: eight grey bars like the spokes of a wheel, fading from
// opaque to faint, whose brightest bar steps 45 degrees clockwise every
// 100 ms. 3 x size pixels square, hidden until started and again once
// stopped; a restart goes on from where the wheel stood. GUI thread only;
// owned by its Qt parent.
class WaitWidget : public QWidget {
public:
    explicit WaitWidget(int size, QWidget* parent = nullptr);

    // Shows the widget and steps it every 100 ms; starting a running wheel
    // keeps its one timer.
    void start();
    void stop();

    // The angle of the brightest bar in degrees: a multiple of 45 below 360.
    int angle() const { return mAngle; }

    // Paints the wheel into the rectangle, turned about its top-left corner
    // by the key's angle, which every painting of the key advances by 45
    // degrees (WaitWidgetAngle). Leaves the painter's pen and hints changed.
    static void paintSpinner(QPainter* painter, const QRectF& rect, const QString& key);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void paintWheel();

    int mSize = 0;
    int mAngle = 0;
    int mBarWidth = 0;
    int mBarLength = 0;
    int mBarOffset = 0;
    QColor mColor{105, 105, 105};
    QPainter* mPainter = nullptr;
    bool mRunning = false;
    int mTimerId = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
