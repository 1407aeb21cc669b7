#pragma once

#include <QGraphicsObject>
#include <QPointer>

namespace KYZUVideoEngine::Cutbench {

class TrackControllerItem;

// The diamond marker of one key frame of a clip, at the key's time from the
// clip bar's left edge. A press makes it the timeline's current key frame
// (and shows the key-frame page); it is never dragged. Its clip owns it.
// GUI thread only.
class TrackKeyFrameItem : public QGraphicsObject {
    Q_OBJECT

public:
    TrackKeyFrameItem(int timeMs, TrackControllerItem* owner);

    int timeMs() const;
    // The marker moved to another key frame time of its clip.
    void setTimeMs(int timeMs);
    TrackControllerItem* owner() const;
    bool selected() const;
    // Selected markers are 2 pixels wider and 1 taller.
    void setSelected(bool on);
    QRectF markerRect() const;
    void pressAt(const QPointF& point);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPointer<TrackControllerItem> mOwner;
    bool mSelected = false;
    int mWidth = 18;
    int mHeight = 25;
    int mTimeMs = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
