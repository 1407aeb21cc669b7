// The microphone recorder's reader of outside input: the header of a WAV
// file in the recordings folder, which playback trusts for its format.
#include <optional>
#include <string>
#include <vector>

#include <QAudioFormat>
#include <QByteArray>

#include "editor/sound/WavHeader.h"
#include "tests/fuzz/FuzzLoader.h"

using KYZUVideoEngine::Cutbench::WavHeader;

namespace {

QAudioFormat pcm(int rate, int channels, int bits, QAudioFormat::SampleType type) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleSize(bits);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(type);
    return format;
}

}  // namespace

KY_FUZZ_LOADER(recorded_wav_header, kytest::FuzzFormat::kBinary, 300, [] {
    return std::vector<std::string>{
        WavHeader::build(pcm(8000, 2, 16, QAudioFormat::SignedInt), 32000).toStdString() +
            std::string(64, '\x11'),
        WavHeader::build(pcm(44100, 1, 32, QAudioFormat::Float), 0).toStdString(),
        WavHeader::build(pcm(22050, 6, 8, QAudioFormat::UnSignedInt), 12).toStdString() +
            std::string(12, '\x7f')};
})
(const std::string& input, kytest::FuzzScratch& /*scratch*/) {
    const std::optional<QAudioFormat> format = WavHeader::formatOf(QByteArray::fromStdString(input));
    if (!format) return;
    // What playback would open the output with, and a header stating it.
    (void)format->bytesPerFrame();
    (void)WavHeader::build(*format, 0).size();
}
