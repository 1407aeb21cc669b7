#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

namespace KYZUVideoEngine::Cutbench {

class AudioLoadThread;

// The waveform view: a process-wide widget that is never shown, whose fixed
// size is the size of the picture it renders. It queues imported audio
// files for decoding on one loading thread, which stores 20000 sample
// points a file in the image cache, and renders an audio file's points as a
// line over its background. GUI thread only; the loading thread is the one
// writer of the cache's points from outside it.
class AudioWaveforme : public QWidget {
    Q_OBJECT

public:
    // Made on first use (on the GUI thread) without a parent, never deleted.
    static AudioWaveforme* instance();

    // Queues the file for background decoding; files are decoded once each,
    // one at a time, in queue order.
    void loadAudio(const QString& path);
    // Fixes the widget at size, takes the file's points from the image cache
    // (decoding the file at once when there are none) and returns a picture
    // of that size: the background colour, and the line of the points when
    // the file gave any. Called inside the image cache's waveform section.
    QPixmap renderWaveform(const QString& path, const QSize& size);

    void setBackgroundColor(const QColor& color);
    void setLineColor(const QColor& color);
    // Insets of the line in pixels; a negative value counts as 0.
    AudioWaveforme* setHorizontalMargin(int margin);
    AudioWaveforme* setVerticalMargin(int margin);

private slots:
    // The loader finished the head of the queue: the next file starts.
    void onLoaderFinished();

private:
    AudioWaveforme();

    AudioLoadThread* mLoader = nullptr;
    int mPointCount = 20000;
    QColor mBackgroundColor;
    QColor mLineColor;
    QVector<float> mSamples;
    int mHorizontalMargin = 0;
    int mVerticalMargin = 3;
    QList<QString> mQueue;
};

}  // namespace KYZUVideoEngine::Cutbench
