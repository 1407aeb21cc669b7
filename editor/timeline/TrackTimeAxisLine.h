#pragma once

#include <QGraphicsObject>

namespace KYZUVideoEngine::Cutbench {

// The time pointer: the white vertical line across the track rows, an item
// of the tracks view's scene. A user move (a press or scrub in the tracks,
// through moveTo) is clamped to the content and announced; a playback move
// or one that follows the ruler (setPosition) is not. Both tell whether the
// pointer entered or left the selected clip. GUI thread only.
class TrackTimeAxisLine : public QGraphicsObject {
    Q_OBJECT

public:
    // Connects its own enter signal to the project model.
    TrackTimeAxisLine();

    void moveTo(int x);
    void setPosition(int x);
    int pointerX() const;
    // Whether the pointer lies on the selected clip, both ends included.
    bool isInCurrentItem() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // A user move put the pointer at pos.
    void signal_PosChanged(int pos);
    // The pointer entered (true) or left (false) the selected clip.
    void signal_timeLineIsEnter(bool isEnter);

private:
    void testInside();

    int mX = 0;
    bool mInside = false;
};

}  // namespace KYZUVideoEngine::Cutbench
