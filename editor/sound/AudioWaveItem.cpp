/*
 * Keeps a sliding window of captured sound and paints it as an envelope. The capture writes into
 * mDataSource, whose signal calls updateAudioData; that appends the block, trims the buffer,
 * reduces it to one ScaleSamplePoint per column and asks for a repaint. Painting the trace reads
 * the summaries and not the bytes, so it needs no new scan. The summaries fit the plot's width at
 * the time of the update, so drawTrace has to allow for a widget resized since.
 */
#include "editor/sound/AudioWaveItem.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QtEndian>

#include "editor/sound/AudioDataSource.h"
#include "editor/sound/QtAudioCaptureSource.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// The values the trace spreads over the plot's columns.
constexpr int kWindowValues = 180000;
constexpr int kValueBytes = 2;
constexpr int kFullScale = 32768;
constexpr int kVerticalLines = 8;

const QColor kMarginColor(34, 34, 34);
const QColor kTickColor(200, 200, 200);
const QColor kGridColor(0, 33, 0);
const QColor kTraceColor(0, 255, 0);

qint16 valueAt(const QByteArray& bytes, int index) {
    return qFromLittleEndian<qint16>(bytes.constData() + index * kValueBytes);
}

// The scan of one column: the last new extreme decides where the trace
// leaves it.
ScaleSamplePoint summarise(const QByteArray& bytes, int first, int count) {
    // The start values are the opposite ends of the range, so the first value replaces both. Equal
    // values count as new extremes, and the minimum is tested second: 3, 9, 1 ends with maxLast
    // false, 3, 1, 9 with true, and a flat run with false.
    int max = -32768;
    int min = 32767;
    bool maxLast = false;
    for (int i = first; i < first + count; ++i) {
        const int v = valueAt(bytes, i);
        if (v >= max) {
            max = v;
            maxLast = true;
        }
        if (v <= min) {
            min = v;
            maxLast = false;
        }
    }
    return {static_cast<int16_t>(max), static_cast<int16_t>(min), maxLast};
}

// Full scale reaches the top edge (0) and the bottom edge (2 cy).
double sampleToY(double cy, int v) {
    // The 16-bit range is uneven, so each side has its own divisor: with cy 100, 32767 gives 0 and
    // -32768 gives 200.
    return v >= 0 ? cy - cy * v / 32767.0 : cy + cy * v / -32768.0;
}

// The amplitude step between ticks: a sixth of full scale cut to its
// leading digit (5000).
int tickStep() {
    // 32768 / 6 is 5461, whose four digits give 5 * 10^3 = 5000. The callers then count 32768 /
    // 5000 + 1 = 7 ticks per side, 0 included, up to 30000. The fallback of 1 keeps that division
    // from a zero step.
    const int sixth = kFullScale / 6;
    const QString digits = QString::number(sixth);
    const int step = digits.left(1).toInt() * static_cast<int>(std::pow(10, digits.size() - 1));
    return step == 0 ? 1 : step;
}

// 5000 reads "5k", -30000 "-30k", 0 "0".
QString tickText(int value) {
    QString text = QString::number(value);
    // Cuts the last three digits, so it suits multiples of 1000; a minus sign counts as a
    // character and stays in front.
    if (text.size() > 3) text = text.left(text.size() - 3) + QLatin1Char('k');
    return text;
}

}  // namespace

AudioWaveItem::AudioWaveItem(QWidget* parent)
    : QWidget(parent),
      mDataSource(std::make_unique<AudioDataSource>()),
      mPoints(10000),
      mCaptureFactory(&QtAudioCaptureSource::create) {
    mDataSource->open(QIODevice::WriteOnly);
    connect(mDataSource.get(), &AudioDataSource::sigUpdateAudioData, this, &AudioWaveItem::updateAudioData);
}

AudioWaveItem::~AudioWaveItem() {
    // Members are destroyed in reverse order of declaration, so mDataSource goes before
    // mAudioInput. The capture must be stopped first, or it could push into a device that is gone.
    if (mAudioInput) mAudioInput->stop();
}

void AudioWaveItem::setCaptureFactory(AudioCaptureFactory factory) {
    mCaptureFactory = std::move(factory);
}

QAudioFormat AudioWaveItem::captureFormat() {
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

QRectF AudioWaveItem::plotRect() const {
    return QRectF(rect()).marginsRemoved(mMargins);
}

int AudioWaveItem::plotColumns() const {
    // A widget narrower than the 55 pixels of side margins has a plot of negative width, which
    // counts as 0 columns.
    return std::max(0, static_cast<int>(plotRect().width()));
}

void AudioWaveItem::startRecord() {
    if (mAudioInput) mAudioInput->stop();
    mAudioInput = mCaptureFactory(captureFormat());
    // Without an input device there is no level to show.
    if (mAudioInput) mAudioInput->start(mDataSource.get());
}

void AudioWaveItem::stopRecord() {
    // The capture object is kept until the next start; the signal goes out even when none was
    // running.
    if (mAudioInput) mAudioInput->stop();
    update();
    emit sigStopRecordData();
}

// Values before the window are never drawn again: only the latest window
// (and a half value still to come) is kept.
void AudioWaveItem::keepLatestValues() {
    // Cuts whole values, as removing an odd number of bytes would pair the wrong halves from then
    // on. With 360005 bytes held, 360004 form whole values, 4 are surplus and 360001 stay, the
    // last one being half a value.
    const int whole = mCapturedBytes.size() / kValueBytes * kValueBytes;
    const int surplus = whole - kWindowValues * kValueBytes;
    if (surplus > 0) mCapturedBytes.remove(0, surplus);
}

void AudioWaveItem::updateAudioData(QByteArray audioData) {
    mCapturedBytes.append(audioData);
    keepLatestValues();
    const int values = mCapturedBytes.size() / kValueBytes;
    const int width = plotColumns();
    // With fewer values than columns a column could be left without a value, so the last trace
    // stays.
    if (width > values) return;
    const int window = std::min(values, kWindowValues);
    const int first = values - window;
    const int columns = width - 1;
    mTraceColumns = 0;
    if (columns > 0) {
        // At least 1, since width is at most values and values at most 180000. A plot 800 wide and
        // a full window give 225 values a column.
        const int bucket = window / width;
        // mPoints grows and never shrinks, so mTraceColumns, not its size, tells how many entries
        // are current.
        if (static_cast<int>(mPoints.size()) < columns) mPoints.resize(columns);
        for (int c = 0; c < columns; ++c) mPoints[c] = summarise(mCapturedBytes, first + c * bucket, bucket);
        mTraceColumns = columns;
    }
    update();
}

void AudioWaveItem::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The grid fills the whole background, so it has to come before the trace.
    drawGrid(painter);
    drawTrace(painter);
}

void AudioWaveItem::drawTrace(QPainter& painter) const {
    // After narrowing, the columns past the plot are left out; after widening, the trace ends
    // early until the next update.
    const int columns = std::min(plotColumns() - 1, mTraceColumns);
    if (columns <= 0) return;
    const double cy = plotRect().height() / 2;
    const int centre = static_cast<int>(std::floor(cy));
    QPen pen = painter.pen();
    pen.setColor(kTraceColor);
    pen.setWidth(1);
    painter.setPen(pen);
    const int left = static_cast<int>(plotRect().left());
    QPoint previousEnd;
    for (int i = 0; i < columns; ++i) {
        const ScaleSamplePoint& point = mPoints[i];
        const int x = left + i;
        const QPoint top(x, static_cast<int>(std::floor(sampleToY(cy, point.max))));
        const QPoint bottom(x, static_cast<int>(std::floor(sampleToY(cy, point.min))));
        // A column whose maximum came last is walked from bottom to top, else from top to bottom,
        // so the joint leaves the previous column at its later extreme. Joints lying wholly on the
        // centre line are skipped.
        const QPoint start = point.maxLast ? bottom : top;
        if (i > 0 && !(previousEnd.y() == centre && start.y() == centre))
            painter.drawLine(previousEnd, start);
        previousEnd = point.maxLast ? top : bottom;
        painter.drawLine(top, bottom);
    }
}

QVector<AudioWaveItem::TickLabel> AudioWaveItem::tickLabels(const QFontMetrics& metrics) const {
    const QRectF plot = plotRect();
    const double cy = height() / 2.0;
    const double scale = cy / kFullScale;
    const int step = tickStep();
    const int ticks = kFullScale / step + 1;
    const double x = plot.left() - 6;
    QVector<TickLabel> labels;
    const auto add = [&](int value, double y) {
        const QString text = tickText(value);
        const double w = metrics.horizontalAdvance(text);
        const double h = metrics.height();
        // The box ends 3 pixels left of the tick, centred on its height.
        const QRectF box(x - 3 - w, y - h / 2, w, h);
        // A label that would cross the plot's edge is dropped whole, though its tick is still
        // drawn. At height 100 the 30k tick lies at about y 4.2, so a box 14 pixels high would
        // begin at -2.8.
        if (box.top() >= plot.top() && box.bottom() <= plot.bottom()) labels.append({text, box});
    };
    for (int i = 0; i < ticks; ++i) add(step * i, cy - step * scale * i);
    for (int j = 1; j < ticks; ++j) add(-step * j, cy + step * scale * j);
    return labels;
}

void AudioWaveItem::drawGrid(QPainter& painter) const {
    const QRectF plot = plotRect();
    painter.fillRect(rect(), kMarginColor);
    painter.fillRect(plot, Qt::black);
    const double right = plot.left() + plot.width() - 1;
    if (mShowHorizontalGrid) {
        const QPen tickPen(kTickColor, 1);
        const QPen gridPen(kGridColor, 1);
        const double cy = height() / 2.0;
        const double scale = cy / kFullScale;
        const int step = tickStep();
        const int ticks = kFullScale / step + 1;
        const double tickStart = plot.left() - 1;
        const double tickEnd = plot.left() - 6;
        const auto tickAt = [&](double y, bool withCentre) {
            painter.setPen(tickPen);
            painter.drawLine(QPointF(tickStart, y), QPointF(tickEnd, y));
            if (width() <= 0) return;
            painter.setPen(gridPen);
            painter.drawLine(QPointF(plot.left(), y), QPointF(right, y));
            if (withCentre) {
                const double centre = plot.height() / 2;
                painter.drawLine(QPointF(plot.left(), centre), QPointF(right, centre));
            }
        };
        painter.setPen(tickPen);
        painter.drawLine(QPointF(tickStart, cy), QPointF(tickEnd, cy));
        for (int i = 1; i < ticks; ++i) tickAt(cy - step * scale * i, true);
        for (int j = 1; j < ticks; ++j) tickAt(cy + step * scale * j, false);
        painter.setPen(tickPen);
        for (const TickLabel& label : tickLabels(painter.fontMetrics()))
            painter.drawText(label.box, Qt::AlignRight | Qt::AlignHCenter, label.text);
    }
    if (mShowVerticalGrid) {
        painter.setPen(QPen(kGridColor, 1));
        for (int k = 0; k < kVerticalLines; ++k) {
            // The first line falls on the plot's left edge and none on its right: a plot 800 wide
            // has them 0, 100 ... 700 pixels from its left.
            const double x = plot.left() + plot.width() / kVerticalLines * k;
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
}

}  // namespace KYZUVideoEngine::Cutbench
