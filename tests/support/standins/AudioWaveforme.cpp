// Test stand-in of the waveform view: it decodes nothing. It records every
// call, and renders the background colour at the size asked for, with a
// line through the points the image cache holds for the file. The preview
// issue deletes this file when it builds the class.
#include "editor/view/AudioWaveforme.h"

#include <algorithm>

#include <QPainter>
#include <QPolygonF>

#include "editor/helper/ImageCache.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

AudioWaveforme* AudioWaveforme::instance() {
    static AudioWaveforme* const view = new AudioWaveforme();
    return view;
}

AudioWaveforme::AudioWaveforme() {
    setBackgroundColor(QColor(5, 82, 104));
    setLineColor(QColor(51, 203, 227));
}

void AudioWaveforme::loadAudio(const QString& path) {
    kytest::StandInCalls::record(QStringLiteral("AudioWaveforme::loadAudio(%1)").arg(path));
    mQueue.append(path);
}

QPixmap AudioWaveforme::renderWaveform(const QString& path, const QSize& size) {
    kytest::StandInCalls::record(QStringLiteral("AudioWaveforme::renderWaveform(%1,%2x%3)")
                                     .arg(path)
                                     .arg(size.width())
                                     .arg(size.height()));
    setFixedSize(size);
    mSamples = ImageCache::instance()->waveformData(path);
    QPixmap picture(size);
    if (picture.isNull()) return picture;
    picture.fill(mBackgroundColor);
    if (mSamples.size() < 2) return picture;
    const auto [low, high] = std::minmax_element(mSamples.begin(), mSamples.end());
    const double range = *high > *low ? double(*high - *low) : 1.0;
    const double w = size.width() - 2.0 * mHorizontalMargin;
    const double h = size.height() - 2.0 * mVerticalMargin;
    QPolygonF line;
    for (int j = 0; j < mSamples.size(); ++j) {
        line << QPointF(mHorizontalMargin + j * w / mSamples.size(),
                        mVerticalMargin + h - (mSamples[j] - *low) / range * h);
    }
    QPainter painter(&picture);
    painter.setPen(mLineColor);
    painter.drawPolyline(line);
    return picture;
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

void AudioWaveforme::onLoaderFinished() {
    if (!mQueue.isEmpty()) mQueue.removeFirst();
}

}  // namespace KYZUVideoEngine::Cutbench
