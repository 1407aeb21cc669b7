/*
 * Writes and reads one fixed 44-byte layout, so the offsets in formatOf() have to match the order
 * in which build() appends its fields. Numbers pass through two helpers that convert between the
 * machine's byte order and little-endian.
 */
#include "editor/sound/WavHeader.h"

#include <QtEndian>

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr quint16 kIntegerSamples = 1;
constexpr quint16 kFloatSamples = 3;

template <typename T>
void append(QByteArray& bytes, T value) {
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof(T));
}

template <typename T>
T read(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

}  // namespace

QByteArray WavHeader::build(const QAudioFormat& format, quint32 dataLength) {
    const quint16 channels = static_cast<quint16>(format.channelCount());
    const quint16 bits = static_cast<quint16>(format.sampleSize());
    const quint32 rate = static_cast<quint32>(format.sampleRate());
    // Two channels of 16 bits make a block of 4 bytes; at 8000 Hz the byte rate is then 32000.
    const quint16 blockAlign = static_cast<quint16>(channels * bits / 8);
    QByteArray header;
    header.reserve(kSize);
    header.append("RIFF", 4);
    // The 36 bytes are what follows this field in the header: 44 less 4 for "RIFF" and 4 for the
    // size. The sum fits 32 bits as long as dataLength is at most kMaxDataLength.
    append<quint32>(header, dataLength + 36);
    header.append("WAVE", 4);
    header.append("fmt ", 4);
    append<quint32>(header, 16);
    append<quint16>(header, format.sampleType() == QAudioFormat::Float ? kFloatSamples : kIntegerSamples);
    append<quint16>(header, channels);
    append<quint32>(header, rate);
    append<quint32>(header, rate * blockAlign);
    append<quint16>(header, blockAlign);
    append<quint16>(header, bits);
    header.append("data", 4);
    append<quint32>(header, dataLength);
    return header;
}

std::optional<QAudioFormat> WavHeader::formatOf(const QByteArray& header) {
    // The size test comes first, as read() does not check its offsets. mid(8, 8) passes over the
    // chunk size and compares "WAVE" and "fmt " together.
    if (header.size() < kSize || !header.startsWith("RIFF") || header.mid(8, 8) != "WAVEfmt ") return {};
    const quint16 kind = read<quint16>(header, 20);
    const quint16 channels = read<quint16>(header, 22);
    const quint32 rate = read<quint32>(header, 24);
    const quint16 bits = read<quint16>(header, 34);
    // Samples have to fill whole bytes: 24 bits pass, 12 do not.
    if ((kind != kIntegerSamples && kind != kFloatSamples) || channels == 0 || rate == 0 || bits == 0 ||
        bits % 8 != 0)
        return {};
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(rate));
    format.setChannelCount(channels);
    format.setSampleSize(bits);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    // 8-bit WAV samples are unsigned, wider ones signed.
    if (kind == kFloatSamples) {
        format.setSampleType(QAudioFormat::Float);
    } else {
        format.setSampleType(bits == 8 ? QAudioFormat::UnSignedInt : QAudioFormat::SignedInt);
    }
    return format;
}

}  // namespace KYZUVideoEngine::Cutbench
