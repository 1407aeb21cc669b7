/*
 * Draws a round progress indicator as a pie, a line or a ring, with optional text in the middle.
 * The setters change the state that paintEvent reads; sweepAngle turns the value into degrees, and
 * innerArea gives the inner circle that the ring and the text use. Colours travel through the
 * widget's palette, and value colours become a gradient in its Highlight role, rebuilt at the next
 * paint when mRebuildBrush is set. drawPercentPie draws a similar pie with any painter, without a
 * widget.
 */
#include "editor/widgets/QRoundProgressBar.h"

#include <algorithm>

#include <QApplication>
#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

namespace KYZUVideoEngine::Cutbench {

namespace {

enum TextFlag { ValueFlag = 1, PercentFlag = 2, RangeFlag = 4 };

// Sixteenths of a degree, as QPainter::drawArc takes them.
int sixteenths(double degrees) {
    return static_cast<int>(degrees * 16);
}

QRectF shrunk(const QRectF& rect, double by) {
    return rect.adjusted(by, by, -by, -by);
}

}  // namespace

QRoundProgressBar::QRoundProgressBar(QWidget* parent) : QWidget(parent) {
    QPalette colours = palette();
    // Base fills the track, Shadow outlines the ring and the pie's value, and Link outlines the
    // pie's track.
    colours.setColor(QPalette::Base, QColor(100, 100, 100, 100));
    colours.setColor(QPalette::Shadow, QColor(50, 50, 50, 255));
    colours.setColor(QPalette::Link, QColor(50, 50, 50, 255));
    colours.setBrush(QPalette::Window, Qt::NoBrush);
    // The transparent background is the Window brush's absence: a style
    // sheet's background colour would also replace Base, the track's fill.
    setPalette(colours);
    setAutoFillBackground(false);
}

// Accepts the limits in either order and keeps mValue between them. With a range of 0 to 100 and a
// value of 20, setMinimum(150) gives the range 100 to 150 and the value 100.
void QRoundProgressBar::setRange(double min, double max) {
    mMinimum = std::min(min, max);
    mMaximum = std::max(min, max);
    mValue = std::clamp(mValue, mMinimum, mMaximum);
    if (!mValueColors.isEmpty()) mRebuildBrush = true;
    update();
}

void QRoundProgressBar::setMinimum(double min) {
    setRange(min, mMaximum);
}

void QRoundProgressBar::setMaximum(double max) {
    setRange(mMinimum, max);
}

void QRoundProgressBar::setValue(double val) {
    // Compares before clamping, so a value beyond the range still passes and is stored as the
    // nearest limit.
    if (val == mValue) return;
    mValue = std::clamp(val, mMinimum, mMaximum);
    update();
}

void QRoundProgressBar::setValue(int val) {
    setValue(static_cast<double>(val));
}

// In degrees as Qt counts them: 0 is at three o'clock and 90 at the top. The value runs clockwise
// from there, and the gradient starts at the same angle, hence the rebuild.
void QRoundProgressBar::setStartAngle(double degrees) {
    if (degrees == mStartAngle) return;
    mStartAngle = degrees;
    if (!mValueColors.isEmpty()) mRebuildBrush = true;
    update();
}

void QRoundProgressBar::setDisplayStyle(int style) {
    if (style == mStyle) return;
    mStyle = style;
    update();
}

void QRoundProgressBar::setOutlineWidth(double width) {
    if (width == mOutlineWidth) return;
    mOutlineWidth = width;
    update();
}

void QRoundProgressBar::setValueLineWidth(double width) {
    if (width == mValueLineWidth) return;
    mValueLineWidth = width;
    update();
}

void QRoundProgressBar::setValueColors(const QGradientStops& stops) {
    if (stops == mValueColors) return;
    mValueColors = stops;
    mRebuildBrush = true;
    update();
}

void QRoundProgressBar::setTextFormat(const QString& format) {
    if (format == mTextFormat) return;
    mTextFormat = format;
    updateTextFlags();
}

// Without a format paintText draws nothing, even when the text is set visible.
void QRoundProgressBar::resetTextFormat() {
    mTextFormat = QString();
    updateTextFlags();
}

void QRoundProgressBar::setTextDecimals(int count) {
    if (count < 0 || count == mDecimals) return;
    mDecimals = count;
    // The flags do not depend on the decimals; the call serves for the repaint it schedules.
    updateTextFlags();
}

void QRoundProgressBar::setInnerRatio(float ratio) {
    mInnerRatio = ratio;
}

void QRoundProgressBar::setTextVisible(bool visible) {
    mTextVisible = visible;
    update();
}

QSize QRoundProgressBar::minimumSizeHint() const {
    return QSize(32, 32);
}

int QRoundProgressBar::heightForWidth(int width) const {
    return width;
}

bool QRoundProgressBar::hasHeightForWidth() const {
    return true;
}

// A value of 50 in a range of 0 to 200 gives 90 degrees. An empty range gives 0 instead of
// dividing by zero.
double QRoundProgressBar::sweepAngle() const {
    const double range = mMaximum - mMinimum;
    return range > 0 ? 360.0 * (mValue - mMinimum) / range : 0.0;
}

void QRoundProgressBar::paintEvent(QPaintEvent* /*event*/) {
    const double outer = std::min(width(), height());
    // One pixel is left free on each side. At a diameter of 100 the centre is 1 + 98 / 2 = 50, the
    // same as that of the inner area, which paintValue relies on.
    const QRectF baseRect(1, 1, outer - 2, outer - 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Must run before paintValue, which takes its brush from the palette. The steps after it paint
    // over one another, with the text on top.
    rebuildValueBrush();
    paintBackground(painter, rect());
    double inner = 0;
    const QRectF innerRect = innerArea(baseRect, outer, &inner);
    paintTrack(painter, baseRect, innerRect);
    paintValue(painter, baseRect, mValue, sweepAngle(), innerRect, inner);
    paintInnerBackground(painter, innerRect);
    if (mTextVisible) paintText(painter, innerRect, inner, mValue);
}

void QRoundProgressBar::paintBackground(QPainter& painter, const QRectF& widgetRect) {
    painter.fillRect(widgetRect, palette().window());
}

QRectF QRoundProgressBar::innerArea(const QRectF& /*baseRect*/, double outerDiameter,
                                    double* innerDiameter) const {
    // With an outer diameter of 100, a line outline of 10 gives an inner diameter of 90 and an
    // edge of 5; in the other styles a ratio of 0.75 gives 75 and 12.5.
    const double inner = mStyle == Line ? outerDiameter - mOutlineWidth : outerDiameter * mInnerRatio;
    const double edge = (outerDiameter - inner) / 2;
    *innerDiameter = inner;
    return QRectF(edge, edge, inner, inner);
}

void QRoundProgressBar::paintTrack(QPainter& painter, const QRectF& baseRect, const QRectF& innerRect) {
    const QPalette& colours = palette();
    switch (mStyle) {
        case Pie:
            painter.setPen(QPen(colours.link().color(), mOutlineWidth));
            painter.setBrush(colours.base());
            painter.drawEllipse(baseRect);
            break;
        case Line:
            painter.setPen(QPen(colours.base().color(), mOutlineWidth));
            painter.setBrush(Qt::NoBrush);
            // The pen is centred on its path, so moving in by half its width keeps the stroke
            // inside baseRect.
            painter.drawEllipse(shrunk(baseRect, mOutlineWidth / 2));
            break;
        // Every style other than Pie and Line is drawn as a ring.
        default: {
            QPainterPath ring;
            // Odd-even filling leaves the inner ellipse empty, as it lies inside both outlines.
            ring.setFillRule(Qt::OddEvenFill);
            ring.addEllipse(baseRect);
            ring.addEllipse(innerRect);
            painter.setPen(QPen(colours.shadow().color(), mOutlineWidth));
            painter.setBrush(colours.base());
            painter.drawPath(ring);
        }
    }
}

void QRoundProgressBar::paintValue(QPainter& painter, const QRectF& baseRect, double value, double sweep,
                                   const QRectF& innerRect, double /*innerDiameter*/) {
    // Without this a pie at its minimum would still show the outline of a zero-width slice.
    if (value == mMinimum || sweep == 0) return;
    const QPalette& colours = palette();
    if (mStyle == Line) {
        painter.setPen(QPen(colours.highlight().color(), mValueLineWidth));
        painter.setBrush(Qt::NoBrush);
        // Positive angles run counter-clockwise in Qt, so the sweep is negated: start 90 and sweep
        // 90 become 1440 and -1440, the quarter from the top to the right.
        painter.drawArc(shrunk(baseRect, mOutlineWidth / 2), sixteenths(mStartAngle), -sixteenths(sweep));
        return;
    }
    const QPointF centre = baseRect.center();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(centre);
    // Joins the centre to the start of the arc with a straight line, which forms the first edge of
    // the slice.
    path.arcTo(baseRect, mStartAngle, -sweep);
    if (mStyle == Pie) {
        path.lineTo(centre);
        painter.setPen(QPen(colours.shadow().color(), mValueLineWidth));
        painter.setBrush(colours.highlight());
        painter.drawPath(path);
        return;
    }
    // Two sub-paths in opposite directions: winding filling leaves their
    // common inner part empty and paints a ring segment.
    const QPointF outerEnd = path.currentPosition();
    // The point lies on the radius of the slice's end, so it adds no area when filling closes the
    // sub-path to the centre.
    path.lineTo(centre + (outerEnd - centre) * mInnerRatio);
    path.moveTo(centre);
    // Runs back over the same angles: with start 90 and sweep 90 the outer arc goes from 90 to 0
    // and this one from 0 to 90.
    path.arcTo(innerRect, mStartAngle - sweep, sweep);
    const QPointF innerEnd = path.currentPosition();
    path.lineTo(centre + (innerEnd - centre) * (2 - mInnerRatio));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.highlight());
    painter.drawPath(path);
}

void QRoundProgressBar::paintInnerBackground(QPainter& painter, const QRectF& innerRect) {
    // In the other ring-like styles the middle stays open and shows the widget's background.
    if (mStyle != Ring) return;
    painter.setBrush(palette().alternateBase());
    painter.drawEllipse(innerRect);
}

void QRoundProgressBar::paintText(QPainter& painter, const QRectF& innerRect, double innerDiameter,
                                  double value) {
    if (mTextFormat.isEmpty()) return;
    QFont font = this->font();
    // More decimals need smaller digits: the share is 0.35 with none, 0.27 with one, and no less
    // than 0.05 from four on. An inner diameter of 80 with one decimal gives 21 pixels. The size
    // is kept at 1 or more because QFont rejects a pixel size of 0.
    const double share = std::max(0.05, 0.35 - 0.08 * mDecimals);
    font.setPixelSize(std::max(1, static_cast<int>(innerDiameter * share)));
    painter.setFont(font);
    painter.setPen(palette().text().color());
    painter.drawText(innerRect, Qt::AlignCenter, formatValueText(value));
}

QString QRoundProgressBar::formatValueText(double value) const {
    const auto number = [this](double x) { return QString::number(x, 'f', mDecimals); };
    const double range = mMaximum - mMinimum;
    QString text = mTextFormat;
    if (mTextFlags & ValueFlag) text.replace(QStringLiteral("%v"), number(value));
    if (mTextFlags & PercentFlag) {
        // In a range of 20 to 120 a value of 45 gives 25 percent.
        const double percent = range > 0 ? (value - mMinimum) / range * 100 : 0.0;
        text.replace(QStringLiteral("%p"), number(percent));
    }
    if (mTextFlags & RangeFlag) text.replace(QStringLiteral("%m"), number(range + 1));
    return text;
}

// Must follow every change of mTextFormat: formatValueText replaces only the placeholders flagged
// here, and one without its flag would be shown literally.
void QRoundProgressBar::updateTextFlags() {
    mTextFlags = 0;
    if (mTextFormat.contains(QStringLiteral("%v"))) mTextFlags |= ValueFlag;
    if (mTextFormat.contains(QStringLiteral("%p"))) mTextFlags |= PercentFlag;
    if (mTextFormat.contains(QStringLiteral("%m"))) mTextFlags |= RangeFlag;
    update();
}

void QRoundProgressBar::rebuildValueBrush() {
    if (!mRebuildBrush) return;
    // setPalette schedules another repaint; with the flag cleared, that one does not rebuild
    // again.
    mRebuildBrush = false;
    QConicalGradient gradient(0.5, 0.5, mStartAngle);
    // Coordinates are fractions of the device's size, so the gradient need not be rebuilt when the
    // widget is resized.
    gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    // A conical gradient runs counter-clockwise but the value clockwise, so positions are
    // mirrored: a stop at 0.25 goes to 0.75, a quarter turn clockwise from the start.
    for (const QGradientStop& stop : mValueColors) gradient.setColorAt(1 - stop.first, stop.second);
    QPalette colours = palette();
    colours.setBrush(QPalette::Highlight, gradient);
    setPalette(colours);
}

// Draws on the caller's painter without saving its state: pen, brush, font and antialiasing stay
// changed, so a caller that draws on must set its own or save the painter first.
void drawPercentPie(QPainter* painter, const QRectF& rect, int percent) {
    QPalette colours = QApplication::palette();
    // Fully transparent, so what lies under the disc shows through where the slice does not cover
    // it.
    colours.setColor(QPalette::Base, QColor(100, 100, 100, 0));
    colours.setColor(QPalette::Shadow, QColor(50, 50, 50, 255));
    colours.setColor(QPalette::Link, QColor(50, 50, 50, 255));
    colours.setBrush(QPalette::Window, Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);

    painter->setPen(QPen(colours.link().color(), 2));
    painter->setBrush(colours.base());
    painter->drawEllipse(rect);

    // One percent is 3.6 degrees, so 25 gives 90, drawn clockwise from three o'clock. The
    // percentage is not clamped, and the text shows it as given.
    const double sweep = 3.6 * percent;
    QPainterPath pie;
    pie.setFillRule(Qt::WindingFill);
    pie.moveTo(rect.center());
    pie.arcTo(rect, 0, -sweep);
    pie.lineTo(rect.center());
    painter->setPen(QPen(colours.shadow().color(), 2));
    painter->setBrush(colours.highlight());
    painter->drawPath(pie);

    painter->setFont(QFont());
    painter->setPen(colours.text().color());
    painter->drawText(rect, Qt::AlignCenter, QStringLiteral("%1%").arg(percent));
}

}  // namespace KYZUVideoEngine::Cutbench
