/*
 * Fake audio capture and playback devices whose history a test can read after their owner has
 * deleted them. Each factory call makes a FakeAudioLife, keeps one reference in mMade and gives
 * the other to the new device, which writes its calls into it. Captured sound comes from push(),
 * which writes to the device of the newest capture; pcm16Tone() and pcm16Format() supply matching
 * samples and format.
 */
#include "tests/support/editor/FakeAudioDevices.h"

#include <cmath>

#include <QIODevice>
#include <QtEndian>

using KYZUVideoEngine::Cutbench::AudioCaptureFactory;
using KYZUVideoEngine::Cutbench::AudioCaptureSource;
using KYZUVideoEngine::Cutbench::AudioPlaybackFactory;
using KYZUVideoEngine::Cutbench::AudioPlaybackSink;

namespace kytest {

namespace {

class FakeAudioPlayback : public AudioPlaybackSink {
public:
    explicit FakeAudioPlayback(std::shared_ptr<FakeAudioLife> life) : mLife(std::move(life)) {}
    ~FakeAudioPlayback() override { mLife->destroyed = true; }

    void start(QIODevice* device) override {
        mLife->device = device;
        // Noted now because reading moves the position on.
        mLife->startPosition = device->pos();
        mLife->started = true;
    }
    void stop() override { mLife->stopped = true; }

private:
    std::shared_ptr<FakeAudioLife> mLife;
};

}  // namespace

FakeAudioCapture::FakeAudioCapture(QAudioFormat format, std::shared_ptr<FakeAudioLife> life)
    : mLife(std::move(life)) {
    mLife->format = format;
}

FakeAudioCapture::~FakeAudioCapture() {
    mLife->destroyed = true;
}

void FakeAudioCapture::start(QIODevice* device) {
    mLife->device = device;
    mLife->started = true;
}

void FakeAudioCapture::stop() {
    mLife->stopped = true;
}

QAudioFormat FakeAudioCapture::format() const {
    return mLife->format;
}

FakeAudioCaptures::FakeAudioCaptures(QAudioFormat deviceFormat) : mDeviceFormat(deviceFormat) {}

AudioCaptureFactory FakeAudioCaptures::factory() {
    // The lambda holds a plain pointer to this object, which must therefore outlive every copy of
    // the factory.
    return [this](const QAudioFormat& requested) -> std::unique_ptr<AudioCaptureSource> {
        mRequested.push_back(requested);
        mMade.push_back(std::make_shared<FakeAudioLife>());
        return std::make_unique<FakeAudioCapture>(mDeviceFormat.isValid() ? mDeviceFormat : requested,
                                                  mMade.back());
    };
}

bool FakeAudioCaptures::push(const QByteArray& bytes) {
    if (mMade.empty()) return false;
    const FakeAudioLife& life = *mMade.back();
    // The life stays in mMade after stop() or deletion, so these flags decide whether the device
    // pointer may still be used.
    if (!life.started || life.stopped || life.destroyed || !life.device) return false;
    life.device->write(bytes);
    return true;
}

AudioPlaybackFactory FakeAudioPlaybacks::factory() {
    return [this](const QAudioFormat& format) -> std::unique_ptr<AudioPlaybackSink> {
        mMade.push_back(std::make_shared<FakeAudioLife>());
        mMade.back()->format = format;
        return std::make_unique<FakeAudioPlayback>(mMade.back());
    };
}

QByteArray pcm16Tone(int frames, int channels, int rate, double frequency, int peak) {
    QByteArray bytes(frames * channels * 2, Qt::Uninitialized);
    char* out = bytes.data();
    for (int i = 0; i < frames; ++i) {
        // At rate 8000, frequency 2000 and peak 1000 the frames are 0, 1000, 0, -1000 and then
        // repeat. The peak must fit 16 bits, at most 32767.
        const auto value = static_cast<qint16>(std::lround(peak * std::sin(2 * M_PI * frequency * i / rate)));
        // All channels of a frame get the same value, and together the loops fill every byte of
        // the uninitialized array.
        for (int c = 0; c < channels; ++c, out += 2) qToLittleEndian(value, out);
    }
    return bytes;
}

QAudioFormat pcm16Format(int rate, int channels) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

}  // namespace kytest
