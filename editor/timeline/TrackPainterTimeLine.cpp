/*
 * Converts between frames and ruler pixels and paints the ruler with its marker. setZoomLevel
 * picks the tick spacing and the seconds per label; the conversions, labels and ticks compute from
 * those fields, so they change together. The marker is kept both as an x and as a frame: moves by
 * x derive the frame, moves by frame and zoom changes derive the x. Repaints go through the scene,
 * so outside one the setters only store their values.
 */
#include "editor/timeline/TrackPainterTimeLine.h"

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>

#include "editor/helper/TextMeasures.h"
#include "editor/helper/Theme.h"
#include "editor/helper/TimeText.h"
#include "editor/model/ProjectModel.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// Seconds per label interval by zoom block; the first entry is never used.
constexpr int kSecondsTable[] = {0, 120, 60, 30, 10, 4, 1};
constexpr int kMinZoomLevel = 1;
constexpr int kMaxZoomLevel = (7 - 1) * 3;
constexpr int kTicksPerLabelZoomed = 10;

// Three levels share an entry: 1 to 3 read entry 1, 16 to 18 entry 6. Level 8 gives (8 - 1) / 3 +
// 1 = 3, so 30 seconds per label.
int secondsForLevel(int level) {
    return kSecondsTable[(level - 1) / 3 + 1];
}

// The spacing grows 12, 15, 20 within a block of three levels, then starts again at 12 with fewer
// seconds per label. With ten ticks, level 3 gives 200 pixels to 120 seconds and level 4 gives 120
// pixels to 60, so the step still zooms in.
int tickSpacingForLevel(int level) {
    switch (level % 3) {
        case 1:
            return 12;
        case 2:
            return 15;
        default:
            return 20;
    }
}

int fps() {
    return ProjectModel::instance()->fps();
}

}  // namespace

TrackPainterTimeLine::TrackPainterTimeLine()
    : mBackgroundColor(backgroundColor()),
      mMarkerImage(QStringLiteral(":trackIcons/trackIcons/track_pointer.png")) {
    setZValue(50);
}

int TrackPainterTimeLine::frameToX(int frame) const {
    const int rate = fps();
    if (rate <= 0) return 0;
    // At level 18 and 25 fps a label interval is 10 * 20 = 200 pixels for 25 frames, 8 pixels a
    // frame, so frame 10 sits at x 80.
    const float perFrame =
        static_cast<float>(mTicksPerLabel * mTickSpacing) / static_cast<float>(mSecondsPerLabel * rate);
    return static_cast<int>(perFrame * static_cast<float>(frame));
}

int TrackPainterTimeLine::frameToPosition(int frame) const {
    return frameToX(frame);
}

int TrackPainterTimeLine::xToFrame(int x) const {
    // The same scale backwards: at level 18 and 25 fps a 20-pixel tick is 2.5 frames, so x 85
    // gives 4.25 * 2.5 = 10.625, cut to frame 10.
    const float framesPerTick =
        static_cast<float>(mSecondsPerLabel) / static_cast<float>(mTicksPerLabel) * static_cast<float>(fps());
    return static_cast<int>(static_cast<float>(x) / static_cast<float>(mTickSpacing) * framesPerTick);
}

void TrackPainterTimeLine::setZoomLevel(int level) {
    if (level < kMinZoomLevel || level > kMaxZoomLevel) return;
    mZoomLevel = level;
    setTicksPerLabel(kTicksPerLabelZoomed);
    setTickSpacing(tickSpacingForLevel(level));
    setSecondsPerLabel(secondsForLevel(level));
    // The frame is held and its x worked out anew, so this must follow the three scale setters.
    // Before the first move the frame is -1 and the call returns without a signal.
    setCurrentFrame(mCurrentFrame);
}

int TrackPainterTimeLine::zoomLevel() const {
    return mZoomLevel;
}

int TrackPainterTimeLine::clampedX(int x) const {
    if (x < 0) return 0;
    // Without an engine the project has no frames, so the content ends at 0.
    const int end = frameToX(static_cast<int>(ProjectModel::instance()->totalFrames()));
    return x > end ? end : x;
}

void TrackPainterTimeLine::place(int x) {
    mMarkerX = x;
    mCurrentFrame = xToFrame(x);
}

void TrackPainterTimeLine::moveTo(int x) {
    x = clampedX(x);
    mMarkerX = x;
    // A directly connected slot runs before mCurrentFrame is updated; the x it receives is already
    // the clamped one.
    emit signal_TimeLineChanged(x);
    mCurrentFrame = xToFrame(x);
    repaint();
}

void TrackPainterTimeLine::setCurrentX(int x) {
    place(clampedX(x));
    repaint();
}

int TrackPainterTimeLine::currentX() const {
    return mMarkerX;
}

void TrackPainterTimeLine::setCurrentFrame(int frame) {
    if (frame < 0) return;
    // The frame is stored as given, not read back from x: at level 1 and 30 fps frame 45 falls on
    // x 1, which xToFrame turns into 30. Unlike moveTo, this does not clamp to the content's end.
    mCurrentFrame = frame;
    mMarkerX = frameToX(frame);
    emit signal_TimeLineChanged(mMarkerX);
    repaint();
}

void TrackPainterTimeLine::setCurrentSecond(int seconds) {
    setCurrentFrame(seconds * fps());
}

int TrackPainterTimeLine::currentFrame() const {
    return mCurrentFrame;
}

void TrackPainterTimeLine::setRulerWidth(int width) {
    const int rate = fps();
    if (rate <= 0) return;
    const int seconds = static_cast<int>(static_cast<float>(xToFrame(width)) / static_cast<float>(rate));
    // Once setZoomLevel has set the seconds per label, that factor cancels in setRulerLength,
    // leaving seconds times ticks per label. At level 8 and 30 fps, 1500 pixels are 300 seconds:
    // 90000 passed, 3000 stored, 10 segments.
    setRulerLength(seconds * mTicksPerLabel * mSecondsPerLabel);
}

void TrackPainterTimeLine::setRulerLength(int value) {
    mRulerLength = value / secondsForLevel(mZoomLevel);
    repaint();
}

int TrackPainterTimeLine::segmentCount() const {
    return mRulerLength / (mTicksPerLabel * mSecondsPerLabel);
}

void TrackPainterTimeLine::setRulerHeight(int height) {
    mRulerHeight = height;
}

int TrackPainterTimeLine::rulerHeight() const {
    return mRulerHeight;
}

void TrackPainterTimeLine::setStartTickColor(const QColor& color) {
    mStartTickColor = color;
    repaint();
}

void TrackPainterTimeLine::setMiddleTickColor(const QColor& color) {
    mMiddleTickColor = color;
    repaint();
}

void TrackPainterTimeLine::setMinorTickColor(const QColor& color) {
    mMinorTickColor = color;
    repaint();
}

void TrackPainterTimeLine::setLabelColor(const QColor& color) {
    mLabelColor = color;
    repaint();
}

namespace {

void setPositive(int& field, int value) {
    if (value > 0) field = value;
}

}  // namespace

void TrackPainterTimeLine::setStartTickHeight(int height) {
    setPositive(mStartTickHeight, height);
    repaint();
}

void TrackPainterTimeLine::setMiddleTickHeight(int height) {
    setPositive(mMiddleTickHeight, height);
    repaint();
}

void TrackPainterTimeLine::setMinorTickHeight(int height) {
    setPositive(mMinorTickHeight, height);
    repaint();
}

void TrackPainterTimeLine::setTickSpacing(int spacing) {
    setPositive(mTickSpacing, spacing);
    repaint();
}

void TrackPainterTimeLine::setLabelGap(int gap) {
    setPositive(mLabelGap, gap);
    repaint();
}

void TrackPainterTimeLine::setTicksPerLabel(int count) {
    setPositive(mTicksPerLabel, count);
    repaint();
}

void TrackPainterTimeLine::setSecondsPerLabel(int seconds) {
    setPositive(mSecondsPerLabel, seconds);
    repaint();
}

void TrackPainterTimeLine::setOrigin(const QPointF& p) {
    // Takes the ruler height of this moment; a later setRulerHeight does not move the origin, so
    // the height has to be set first.
    mOrigin = p + QPointF(0, mRulerHeight);
    repaint();
}

std::vector<TrackPainterTimeLine::Label> TrackPainterTimeLine::labels(int halfWidth) const {
    std::vector<Label> out;
    const int span = mTicksPerLabel * mTickSpacing;
    const qreal baseline = mOrigin.y() - mMinorTickHeight - mLabelGap;
    for (int i = 0; i < segmentCount(); ++i) {
        const qreal start = mOrigin.x() + i * 2 * span;
        if (i == 0) {
            // The first label starts at the origin; centred like the others, its left half would
            // lie before it.
            out.push_back({QPointF(start, baseline), QStringLiteral("00:00")});
        } else {
            out.push_back({QPointF(start - halfWidth, baseline), formatTime(2 * i * mSecondsPerLabel, true)});
        }
        out.push_back(
            {QPointF(start + span - halfWidth, baseline), formatTime((2 * i + 1) * mSecondsPerLabel, true)});
    }
    return out;
}

QRectF TrackPainterTimeLine::boundingRect() const {
    return scene() ? scene()->sceneRect() : QRectF(0, 0, 0, 0);
}

void TrackPainterTimeLine::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                                 QWidget* /*widget*/) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(mBackgroundColor);
    painter->drawRect(boundingRect());
    const int halfWidth = textWidth(QStringLiteral("00:00:00"), painter->font()) / 2;
    painter->setPen(mLabelColor);
    for (const Label& label : labels(halfWidth)) painter->drawText(label.position, label.text);
    for (int i = 0; i < segmentCount(); ++i) paintSegment(*painter, i);
    paintMarker(*painter);
}

// The ticks of one segment: a start tick, minor ticks, a middle tick under
// the segment's second label and minor ticks up to the next segment.
void TrackPainterTimeLine::paintSegment(QPainter& painter, int index) const {
    const qreal oy = mOrigin.y();
    const qreal start = mOrigin.x() + index * 2 * mTicksPerLabel * mTickSpacing;
    auto tick = [&](const QColor& colour, int k, int height) {
        painter.setPen(colour);
        const qreal x = start + k * mTickSpacing;
        painter.drawLine(QPointF(x, oy - height), QPointF(x, oy));
    };
    tick(mStartTickColor, 0, mStartTickHeight);
    // Stops short of 2 * mTicksPerLabel, because that tick would share its x with the next
    // segment's start tick.
    for (int k = 1; k < 2 * mTicksPerLabel; ++k) {
        if (k == mTicksPerLabel) {
            tick(mMiddleTickColor, k, mMiddleTickHeight);
        } else {
            tick(mMinorTickColor, k, mMinorTickHeight);
        }
    }
}

void TrackPainterTimeLine::paintMarker(QPainter& painter) const {
    const QPixmap& marker = mMarkerImage;
    // Drawn at half size around the marker's x: an image 40 pixels wide covers 20 pixels from
    // mMarkerX - 10.5.
    const QRectF target(mMarkerX - marker.width() / 4 - 0.5, 0, marker.width() / 2, marker.height() / 2);
    painter.drawPixmap(target, marker, QRectF(marker.rect()));
    painter.setPen(Qt::white);
    painter.drawLine(QPointF(mMarkerX, 0), QPointF(mMarkerX, mRulerHeight + 10));
}

void TrackPainterTimeLine::repaint() {
    if (scene()) scene()->update();
}

}  // namespace KYZUVideoEngine::Cutbench
