/*
 * Paints the wait wheel, the round progress bar and the percent pie into images and judges them by
 * single pixels. Helpers work out where a bar of the wheel must lie at each angle and read its
 * opacity, so the leading bar gives the wheel's position. Timer events are sent by hand, which
 * makes the number of steps exact without waiting. The progress bar's range and text rules are
 * checked through its values, without painting.
 */
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimerEvent>
#include <QTransform>

#include "editor/widgets/QRoundProgressBar.h"
#include "editor/widgets/WaitWidget.h"
#include "tests/support/editor/WidgetTestFont.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the transparent fill makes an unpainted spot read as
    // alpha 0.
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background, which would otherwise cover the
    // transparent fill.
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The alpha in the middle of the bar a wheel of the given measures draws at
// an angle, turned about origin.
int barAlpha(const QImage& image, QPointF origin, double angle, double x, double y, double w, double h) {
    // Points are turned first and then moved to the origin. With the origin at (30, 30), a 4 x 12
    // bar at (2, 16) has its middle at (4, 22), which lands on (34, 52) at 0 degrees and on (8,
    // 34) at 90.
    QTransform turn;
    turn.translate(origin.x(), origin.y());
    turn.rotate(angle);
    const QPoint middle = turn.map(QPointF(x + w / 2, y + h / 2)).toPoint();
    return qAlpha(image.pixel(middle));
}

// The angle, among the eight, of the most opaque bar.
int brightestBar(const QImage& image, QPointF origin, double x, double y, double w, double h) {
    int best = -1;
    int bestAlpha = -1;
    for (int angle = 0; angle < 360; angle += 45) {
        const int alpha = barAlpha(image, origin, angle, x, y, w, h);
        // Strictly greater, so the smallest angle wins a tie and a blank image yields 0, not -1.
        if (alpha > bestAlpha) {
            best = angle;
            bestAlpha = alpha;
        }
    }
    return best;
}

void tick(WaitWidget& wheel, int times) {
    for (int i = 0; i < times; ++i) {
        QTimerEvent event(0);
        // sendEvent delivers at once and no event loop runs in between, so the wheel's real timer
        // adds no steps of its own.
        QApplication::sendEvent(&wheel, &event);
    }
}

}  // namespace

TEST(WaitWidget, TheWheelStepsAQuarterTurnEveryThreeTicksAndHidesWhenStopped) {
    WaitWidget wheel(20);
    EXPECT_EQ(wheel.size(), QSize(60, 60));
    EXPECT_TRUE(wheel.isHidden());
    EXPECT_EQ(qAlpha(render(wheel).pixel(30, 30 + 16 + 6)), 0) << "a stopped wheel paints nothing";

    wheel.start();
    EXPECT_TRUE(wheel.isVisible());
    const QPointF centre(30, 30);
    // Bars 4 x 12, 16 pixels from the centre, half a bar right of the axis.
    EXPECT_EQ(brightestBar(render(wheel), centre, 2, 16, 4, 12), 0);
    EXPECT_EQ(barAlpha(render(wheel), centre, 0, 2, 16, 4, 12), 255);
    tick(wheel, 3);
    // Each tick turns the wheel by 45 degrees: three make 135, and five more reach 360, which
    // wraps to 0.
    EXPECT_EQ(wheel.angle(), 135);
    EXPECT_EQ(brightestBar(render(wheel), centre, 2, 16, 4, 12), 135);
    tick(wheel, 5);
    EXPECT_EQ(wheel.angle(), 0);

    wheel.stop();
    EXPECT_TRUE(wheel.isHidden());
    tick(wheel, 1);
    EXPECT_EQ(wheel.angle(), 0) << "a stopped wheel does not turn";
    wheel.start();
    // A second start on a running wheel must not add a timer, or the wheel would turn at double
    // speed; the list below has to hold exactly one.
    wheel.start();
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(&wheel);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.first().interval, 100);
    EXPECT_EQ(timers.first().timerType, Qt::CoarseTimer);
}

// The angle is kept per key between calls: the first paint of a key shows 0 and each later one
// moves on by 45, whatever other keys are painted in between.
TEST(WaitWidget, APaintedSpinnerAdvancesPerKey) {
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    const QRectF box(150, 150, 150, 150);
    // w = 150: bars 10 x 30 from 40, turned about the box's top-left corner.
    const auto paint = [&](const QString& key) {
        // Cleared each time, since bars left from the last call would compete for the most opaque
        // one.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        WaitWidget::paintSpinner(&painter, box, key);
        return brightestBar(image, box.topLeft(), 10, 40, 10, 30);
    };
    EXPECT_EQ(paint(QStringLiteral("row 1")), 0);
    EXPECT_EQ(paint(QStringLiteral("row 2")), 0);
    EXPECT_EQ(paint(QStringLiteral("row 1")), 45);
    EXPECT_EQ(paint(QStringLiteral("row 1")), 90);
}

TEST(QRoundProgressBar, TheValueStaysInsideTheRange) {
    QRoundProgressBar bar;
    EXPECT_EQ(bar.value(), 25);
    // Reversed bounds are swapped, and the value is clamped whenever it or the range changes.
    bar.setRange(100, 0);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 100);
    bar.setValue(150);
    EXPECT_EQ(bar.value(), 100);
    bar.setValue(-5);
    EXPECT_EQ(bar.value(), 0);
    bar.setRange(10, 20);
    EXPECT_EQ(bar.value(), 10);
    // A maximum below the minimum of 10 swaps the two as well, giving 5 to 10, and the value 10
    // still fits.
    bar.setMaximum(5);
    EXPECT_EQ(bar.minimum(), 5);
    EXPECT_EQ(bar.maximum(), 10);
}

namespace {

// Exposes the text of a bar without painting it.
class TextOfBar : public QRoundProgressBar {
public:
    QString text() const { return formatValueText(value()); }
};

}  // namespace

TEST(QRoundProgressBar, TheCentreTextIsTheTemplateFilledIn) {
    struct Case {
        const char* format;
        int decimals;
        double minimum, maximum, value;
        const char* text;
    };
    // %p is the share of the range, so 75 in 50 to 150 gives 25; %m counts the steps with both
    // ends, 10 - 0 + 1 = 11. Negative decimals give one decimal, capital letters are no
    // placeholders, and an empty range reads 0.
    const Case cases[] = {
        {nullptr, 1, 0, 100, 25, "25.0%"},  {nullptr, 0, 0, 100, 25, "25%"},
        {nullptr, -1, 0, 100, 25, "25.0%"}, {"%v of %m", 0, 0, 10, 4, "4 of 11"},
        {"%p%", 2, 50, 150, 75, "25.00%"},  {"plain", 1, 0, 100, 25, "plain"},
        {"%P %V", 1, 0, 100, 25, "%P %V"},  {"%p%", 0, 7, 7, 7, "0%"},
    };
    for (const Case& c : cases) {
        TextOfBar bar;
        // A null format leaves the bar's own default template in force.
        if (c.format) bar.setTextFormat(QString::fromUtf8(c.format));
        bar.setTextDecimals(c.decimals);
        bar.setRange(c.minimum, c.maximum);
        bar.setValue(c.value);
        EXPECT_EQ(bar.text(), c.text) << c.format << " " << c.decimals;
    }
}

TEST(QRoundProgressBar, TheRingSweepsClockwiseFromTwelveOClock) {
    kytest::useWidgetTestFont();
    QRoundProgressBar bar;
    bar.resize(100, 100);
    const QColor highlight = bar.palette().color(QPalette::Highlight);
    // On the ring (radii 37.5 to 49 about the centre), 45 degrees clockwise
    // from twelve o'clock and at nine o'clock.
    const QPoint swept(50 + 30, 50 - 30);
    const QPoint track(50 - 43, 50);
    const QImage image = render(bar);
    EXPECT_EQ(QColor(image.pixel(swept)), highlight);
    const QColor unswept = QColor::fromRgba(image.pixel(track));
    EXPECT_NEAR(unswept.alpha(), 100, 2);
    EXPECT_NEAR(unswept.red(), 100, 2) << "the Base grey";

    bar.setRange(7, 7);
    const QImage empty = render(bar);
    EXPECT_NE(QColor(empty.pixel(swept)), highlight) << "an empty range sweeps nothing";
    // Both points then show the bare track, which also proves that the ring is still drawn.
    EXPECT_EQ(empty.pixel(swept), empty.pixel(QPoint(50 + 30, 50 + 30)));

    bar.setRange(0, 100);
    bar.setValue(0);
    const QImage atMinimum = render(bar);
    EXPECT_EQ(atMinimum.pixel(swept), atMinimum.pixel(track)) << "the minimum sweeps nothing";
}

TEST(QRoundProgressBar, APercentPieFillsItsShareOfTheCircle) {
    QImage image(100, 100, QImage::Format_ARGB32);
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    for (int percent : {0, 25, 100}) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawPercentPie(&painter, QRectF(0, 0, 100, 100), percent);
        // Painting ends before the pixels are read and before the next round refills the image.
        painter.end();
        // A quarter below three o'clock is filled from 25 on, the quarter
        // above it only by the full pie.
        EXPECT_EQ(QColor(image.pixel(80, 60)) == highlight, percent >= 25) << percent;
        EXPECT_EQ(QColor(image.pixel(80, 40)) == highlight, percent == 100) << percent;
    }
}
