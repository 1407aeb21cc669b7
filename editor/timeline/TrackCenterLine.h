#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QPoint>
#include <QRect>

namespace KYZUVideoEngine::Cutbench {

class TrackControllerObject;

// The drop-position indicator of the tracks area: a deep-pink line across
// the scene through the middle of the row body that would take a dragged
// clip, through the middle of the gap under which a new row would come, or
// 5 pixels above the first row of the clip's kind for a new row on top; and
// a thick line down the scene's left edge while the clip would start at 0.
// The tracks view owns the one instance. GUI thread only.
class TrackCenterLine : public QGraphicsObject {
    Q_OBJECT

public:
    TrackCenterLine();

    // For a clip of the kind at p; a point with both coordinates negative
    // hides the indicator.
    void showAt(const QPoint& p, int kind);
    // Relative to one row: mode 0 body or gap, 1 gap only, 2 body only.
    // False, changing nothing, when p is in neither allowed part.
    bool showAtRow(TrackControllerObject* row, const QPoint& p, int mode);
    // Below 1 no line; otherwise across the scene at y.
    void setLineY(int y);
    void hide();

    // The line's y, 0 without a line.
    int lineY() const;
    bool hasStartMarker() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QColor mColor{255, 20, 147};
    // The two end points: (x, y) the first, (width, height) the second.
    QRect mLine{0, 0, 0, 0};
    bool mStartMarker = false;
};

}  // namespace KYZUVideoEngine::Cutbench
