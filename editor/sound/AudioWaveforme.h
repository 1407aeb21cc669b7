#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

#include "editor/sound/WaveformDecoder.h"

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

    // Where point j of count lies in a picture of size: x from the exact
    // 64-bit product j * width / count, y scaled so that the highest point
    // touches the top inset and the lowest the bottom one; all points on the
    // middle line when they are equal.
    static QPointF pointPosition(int j, int count, float value, float lowest, float highest,
                                 const QSize& size, int horizontalMargin, int verticalMargin);
    // The files queued and not yet done.
    int pendingFiles() const { return mQueue.size(); }

signals:
    // After each queued file, in queue order: decoded when its points were
    // made for it now.
    void audioLoaded(const QString& path, bool decoded);

private slots:
    // The loader finished the head of the queue.
    void onLoaderFinished(const QString& path, bool decoded);

private:
    AudioWaveforme();
    void paintLine(QPixmap& picture) const;

    AudioLoadThread* mLoader = nullptr;
    int mPointCount = 20000;
    QColor mBackgroundColor;
    QColor mLineColor;
    QVector<float> mSamples;
    int mHorizontalMargin = 0;
    int mVerticalMargin = 3;
    QList<QString> mQueue;
    WaveformDecoder mDecoder;
};

}  // namespace KYZUVideoEngine::Cutbench
