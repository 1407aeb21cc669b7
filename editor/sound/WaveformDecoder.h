#pragma once

#include <QString>
#include <QVector>

namespace KYZUVideoEngine::Cutbench {

// The waveform points of an audio file. The file is decoded to interleaved
// signed 16-bit samples at its own rate and channel count, and its n values
// (all channels counted) are sampled into pointCount points: every value
// while n <= pointCount, else the values at i * (n / pointCount); points
// past the last value are 0. Values are kept unscaled (-32768 to 32767).
//
// The file is streamed, never held whole: its container's duration tells n
// within a margin, and one pass keeps the points of every step that margin
// allows; a file whose n falls outside it is read a second time with the
// step then known. Every FFmpeg result is checked; a file that cannot be
// read gives no points, with a warning. Any thread; no shared state.
class WaveformDecoder {
public:
    explicit WaveformDecoder(int pointCount = 20000);

    // Empty when the file gives no values.
    QVector<float> decode(const QString& path) const;
    int pointCount() const { return mPointCount; }

private:
    int mPointCount;
};

}  // namespace KYZUVideoEngine::Cutbench
