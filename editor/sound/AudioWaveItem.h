#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QWidget>

#include "editor/sound/AudioCaptureSource.h"
#include "editor/sound/ScaleSamplePoint.h"

class QPainter;

namespace KYZUVideoEngine::Cutbench {

class AudioDataSource;

// The live input level: it captures the default audio input (44100 Hz,
// signed 16-bit, two channels read as one stream of values) and draws the
// latest 180000 values as an envelope, one stroke per pixel column from the
// column's smallest to its largest value, joined into a trace, in green on a
// black plot with amplitude ticks (0, 5k ... 30k above the centre, -5k ...
// -30k below) and dark green grid lines. The plot leaves 50 pixels on the
// left for the labels and 5 on the right. Only the latest 180000 values are
// kept. GUI thread only; owned by its Qt parent.
class AudioWaveItem : public QWidget {
    Q_OBJECT

public:
    // One amplitude label: its text and the box it is drawn in.
    struct TickLabel {
        QString text;
        QRectF box;
    };

    explicit AudioWaveItem(QWidget* parent = nullptr);
    ~AudioWaveItem() override;

    // Where the sound comes from: the default input device unless replaced
    // (tests).
    void setCaptureFactory(AudioCaptureFactory factory);
    // The capture's format: 44100 Hz, 2 channels, signed 16-bit
    // little-endian PCM.
    static QAudioFormat captureFormat();
    // The captured bytes held (at most the latest 180000 values and a half
    // value still to come).
    int heldBytes() const { return mCapturedBytes.size(); }
    // The plot: the widget less its margins.
    QRectF plotRect() const;
    // The labels drawn at the current size, in the font's metrics: those
    // whose box lies wholly within the plot's height.
    QVector<TickLabel> tickLabels(const QFontMetrics& metrics) const;

    Q_INVOKABLE void startRecord();
    // Stops the capture; the last trace stays.
    Q_INVOKABLE void stopRecord();

signals:
    void sigStopRecordData();

public slots:
    void updateAudioData(QByteArray audioData);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void keepLatestValues();
    void drawGrid(QPainter& painter) const;
    void drawTrace(QPainter& painter) const;
    int plotColumns() const;

    std::unique_ptr<AudioCaptureSource> mAudioInput;
    std::unique_ptr<AudioDataSource> mDataSource;
    QByteArray mCapturedBytes;
    std::vector<ScaleSamplePoint> mPoints;
    // The columns the last update summarised; none before the first.
    int mTraceColumns = 0;
    bool mShowVerticalGrid = true;
    bool mShowHorizontalGrid = true;
    QMarginsF mMargins{50, 0, 5, 0};
    AudioCaptureFactory mCaptureFactory;
};

}  // namespace KYZUVideoEngine::Cutbench
