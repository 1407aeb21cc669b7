#pragma once

#include <optional>

#include <QAudioFormat>
#include <QByteArray>

namespace KYZUVideoEngine::Cutbench {

// The 44-byte RIFF/WAVE header of a recording: "RIFF", the chunk size
// (data length + 36), "WAVE", a 16-byte "fmt " chunk (format 1 for integer
// samples, 3 for floating point; channels, sample rate, byte rate, block
// align, bits per sample) and the "data" chunk's length, all little-endian.
struct WavHeader {
    static constexpr int kSize = 44;
    // The most data a header can state: its 32-bit chunk size is the data
    // length + 36.
    static constexpr qint64 kMaxDataLength = 0xFFFFFFFFLL - 36;

    static QByteArray build(const QAudioFormat& format, quint32 dataLength);
    // The format a header states, for PCM samples; nothing when the bytes
    // are no such header.
    static std::optional<QAudioFormat> formatOf(const QByteArray& header);
};

}  // namespace KYZUVideoEngine::Cutbench
