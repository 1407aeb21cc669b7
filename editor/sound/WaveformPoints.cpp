/*
 * Puts the image cache in front of the decoder, so a path is decoded again only while the cache
 * gives no points for it.
 */
#include "editor/sound/WaveformPoints.h"

#include "editor/helper/FileTypes.h"
#include "editor/helper/FileUtilities.h"
#include "editor/helper/ImageCache.h"
#include "editor/sound/WaveformDecoder.h"

namespace KYZUVideoEngine::Cutbench {

QVector<float> loadWaveformPoints(const QString& path, const WaveformDecoder& decoder, bool* decoded) {
    if (decoded) *decoded = false;
    if (!fileExists(path, false) || !isAudioFile(path)) return {};
    QVector<float> points = ImageCache::instance()->waveformData(path);
    if (!points.isEmpty()) return points;
    points = decoder.decode(path);
    // An empty result is not stored, so a file that gave nothing is tried again on the next call.
    if (points.isEmpty()) return points;
    if (decoded) *decoded = true;
    ImageCache::instance()->setWaveformData(path, points);
    return points;
}

}  // namespace KYZUVideoEngine::Cutbench
