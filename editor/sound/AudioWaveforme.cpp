/*
 * Renders sample points to a pixmap and hands imported files to a background loader. loadAudio
 * makes the loader for the first file and reuses it afterwards, while renderWaveform gets its
 * points on the calling thread with the view's own mDecoder. mQueue mirrors the files handed over,
 * and onLoaderFinished shortens it as they are done.
 */
#include "editor/sound/AudioWaveforme.h"

#include <algorithm>

#include <QPainter>
#include <QPolygonF>

#include "editor/sound/AudioLoadThread.h"
#include "editor/sound/WaveformPoints.h"

namespace KYZUVideoEngine::Cutbench {

AudioWaveforme* AudioWaveforme::instance() {
    static AudioWaveforme* const view = new AudioWaveforme();
    return view;
}

// mDecoder is built from mPointCount, which therefore has to stay declared before it.
AudioWaveforme::AudioWaveforme() : mDecoder(mPointCount) {
    setBackgroundColor(QColor(5, 82, 104));
    setLineColor(QColor(51, 203, 227));
}

void AudioWaveforme::loadAudio(const QString& path) {
    mQueue.append(path);
    if (mLoader) {
        mLoader->loadFile(path);
        return;
    }
    mLoader = new AudioLoadThread(path);
    connect(mLoader, &AudioLoadThread::fileLoaded, this, &AudioWaveforme::onLoaderFinished);
}

// The signal is emitted on the loading thread, but Qt queues the call to the GUI thread, so mQueue
// needs no lock. The head is dropped without comparing paths, as the loader works in the order
// given.
void AudioWaveforme::onLoaderFinished(const QString& path, bool decoded) {
    if (!mQueue.isEmpty()) mQueue.removeFirst();
    emit audioLoaded(path, decoded);
}

QPixmap AudioWaveforme::renderWaveform(const QString& path, const QSize& size) {
    setFixedSize(size);
    mSamples = loadWaveformPoints(path, mDecoder);
    QPixmap picture(size);
    // A size with a zero side gives a null pixmap, which cannot be painted on.
    if (picture.isNull()) return picture;
    picture.fill(mBackgroundColor);
    if (!mSamples.isEmpty()) paintLine(picture);
    return picture;
}

void AudioWaveforme::paintLine(QPixmap& picture) const {
    // Needs at least one point: with none, both iterators would be the end and must not be
    // dereferenced.
    const auto [lowest, highest] = std::minmax_element(mSamples.begin(), mSamples.end());
    QPolygonF line;
    line.reserve(mSamples.size());
    for (int j = 0; j < mSamples.size(); ++j) {
        line << pointPosition(j, mSamples.size(), mSamples[j], *lowest, *highest, picture.size(),
                              mHorizontalMargin, mVerticalMargin);
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(mLineColor, 1));
    painter.drawPolyline(line);
}

QPointF AudioWaveforme::pointPosition(int j, int count, float value, float lowest, float highest,
                                      const QSize& size, int horizontalMargin, int verticalMargin) {
    const int64_t width = size.width() - 2 * horizontalMargin;
    const float height = static_cast<float>(size.height() - 2 * verticalMargin);
    // With 20000 points and a width of 300, point 5000 lies 75 pixels past the inset and the last
    // point 299.
    const int64_t x = horizontalMargin + static_cast<int64_t>(j) * width / std::max(count, 1);
    const float bottom = static_cast<float>(verticalMargin) + height;
    // Equal points have no scale: they lie on the middle line.
    const float share = highest > lowest ? (value - lowest) / (highest - lowest) : 0.5f;
    // With a picture height of 60 and an inset of 3, bottom is 57 and height 54: the highest point
    // gets y 3, the lowest 57, equal points 30.
    return QPointF(static_cast<double>(x), static_cast<double>(bottom - share * height));
}

void AudioWaveforme::setBackgroundColor(const QColor& color) {
    mBackgroundColor = color;
}

void AudioWaveforme::setLineColor(const QColor& color) {
    mLineColor = color;
}

AudioWaveforme* AudioWaveforme::setHorizontalMargin(int margin) {
    mHorizontalMargin = std::max(margin, 0);
    return this;
}

AudioWaveforme* AudioWaveforme::setVerticalMargin(int margin) {
    mVerticalMargin = std::max(margin, 0);
    return this;
}

}  // namespace KYZUVideoEngine::Cutbench
