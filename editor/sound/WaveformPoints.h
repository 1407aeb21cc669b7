#pragma once

#include <QString>
#include <QVector>

namespace KYZUVideoEngine::Cutbench {

class WaveformDecoder;

// The points of an audio file through the image cache: none for a missing
// file or one whose suffix is not an audio one; the cached points when the
// cache has some; else the decoded points, stored in the cache. decoded
// tells whether the file was decoded now. Any thread (the cache guards its
// points).
QVector<float> loadWaveformPoints(const QString& path, const WaveformDecoder& decoder,
                                  bool* decoded = nullptr);

}  // namespace KYZUVideoEngine::Cutbench
