#pragma once

#include <vector>

#include <QColor>
#include <QGraphicsObject>
#include <QPixmap>
#include <QPointF>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The ruler of the timeline: time labels, ticks and the marker at the
// current position, drawn over the whole scene of the ruler view. It owns
// the timeline's scale: every conversion between frames and timeline x in
// the editor goes through frameToX and xToFrame, which follow the zoom
// level (1 to 18; one label interval is ticks per label times the tick
// spacing pixels for seconds per label seconds). Conversions are single
// precision and truncate, so they are not exact inverses at coarse levels.
// GUI thread only.
class TrackPainterTimeLine : public QGraphicsObject {
    Q_OBJECT

public:
    // A time label as painted: its left end on the baseline.
    struct Label {
        QPointF position;
        QString text;
    };

    TrackPainterTimeLine();

    // 0 while a value of the scale or the frame rate is not positive.
    int frameToX(int frame) const;
    int frameToPosition(int frame) const;
    int xToFrame(int x) const;

    // Levels outside 1 to 18 change nothing.
    void setZoomLevel(int level);
    int zoomLevel() const;
    // The user's move: clamped to the content, announced.
    void moveTo(int x);
    // The same move unannounced (playback, following the pointer).
    void setCurrentX(int x);
    int currentX() const;
    // Places the marker at the frame and announces it; nothing for a
    // negative frame.
    void setCurrentFrame(int frame);
    void setCurrentSecond(int seconds);
    int currentFrame() const;
    // How much ruler is drawn: the content's width in pixels, or the
    // length in label seconds of the first zoom table entry.
    void setRulerWidth(int width);
    void setRulerLength(int value);
    // The number of segments (two label intervals each) painted.
    int segmentCount() const;
    void setRulerHeight(int height);
    int rulerHeight() const;

    // Appearance; each repaints the scene. Sizes and counts of 0 or less
    // are ignored: the scale would divide by them.
    void setStartTickColor(const QColor& color);
    void setMiddleTickColor(const QColor& color);
    void setMinorTickColor(const QColor& color);
    void setLabelColor(const QColor& color);
    void setStartTickHeight(int height);
    void setMiddleTickHeight(int height);
    void setMinorTickHeight(int height);
    void setTickSpacing(int spacing);
    void setLabelGap(int gap);
    void setTicksPerLabel(int count);
    void setSecondsPerLabel(int seconds);
    // The origin becomes p plus the ruler height below it.
    void setOrigin(const QPointF& p);

    // The labels painting draws, for a label half-width in pixels.
    std::vector<Label> labels(int halfWidth) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // A user move or a zoom change put the marker at pos.
    void signal_TimeLineChanged(int pos);

private:
    int clampedX(int x) const;
    void place(int x);
    void repaint();
    void paintSegment(QPainter& painter, int index) const;
    void paintMarker(QPainter& painter) const;

    QColor mStartTickColor{Qt::white};
    int mStartTickHeight = 12;
    QColor mMiddleTickColor{140, 140, 140};
    int mMiddleTickHeight = 12;
    QColor mMinorTickColor{140, 140, 140};
    int mMinorTickHeight = 6;
    int mTickSpacing = 20;
    QColor mLabelColor{Qt::white};
    int mLabelGap = 15;
    int mTicksPerLabel = 5;
    int mSecondsPerLabel = 1;
    // Nothing drawn and the marker still until the first scene rectangle
    // and the first move.
    int mRulerLength = 0;
    QPointF mOrigin{0, 40};
    QColor mBackgroundColor;
    int mRulerHeight = 40;
    int mMarkerX = 0;
    int mCurrentFrame = -1;
    int mZoomLevel = 8;
    QPixmap mMarkerImage;
};

}  // namespace KYZUVideoEngine::Cutbench
