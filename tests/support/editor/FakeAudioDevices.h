#pragma once

#include <memory>
#include <vector>

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include "editor/sound/AudioCaptureSource.h"
#include "editor/sound/AudioPlaybackSink.h"

class QIODevice;

namespace kytest {

// What one fake capture or playback went through; it outlives the object,
// which its owner deletes.
struct FakeAudioLife {
    QAudioFormat format;
    QIODevice* device = nullptr;
    // The device's position when the playback started.
    qint64 startPosition = -1;
    bool started = false;
    bool stopped = false;
    bool destroyed = false;
};

// A capture without a microphone: the bytes a test pushes go into the
// device as the microphone's would, in the format of the device the test
// describes (the format asked for when it describes none).
class FakeAudioCapture : public KYZUVideoEngine::Cutbench::AudioCaptureSource {
public:
    FakeAudioCapture(QAudioFormat format, std::shared_ptr<FakeAudioLife> life);
    ~FakeAudioCapture() override;

    void start(QIODevice* device) override;
    void stop() override;
    QAudioFormat format() const override;

private:
    std::shared_ptr<FakeAudioLife> mLife;
};

// The factory of fake captures, and the test's way to their devices.
class FakeAudioCaptures {
public:
    explicit FakeAudioCaptures(QAudioFormat deviceFormat = QAudioFormat());

    KYZUVideoEngine::Cutbench::AudioCaptureFactory factory();
    // Pushes bytes into the running capture's device; false when no capture
    // runs.
    bool push(const QByteArray& bytes);
    const std::vector<std::shared_ptr<FakeAudioLife>>& made() const { return mMade; }
    const std::vector<QAudioFormat>& requested() const { return mRequested; }

private:
    QAudioFormat mDeviceFormat;
    std::vector<std::shared_ptr<FakeAudioLife>> mMade;
    std::vector<QAudioFormat> mRequested;
};

// The factory of fake playbacks, which only note what they are given.
class FakeAudioPlaybacks {
public:
    KYZUVideoEngine::Cutbench::AudioPlaybackFactory factory();
    const std::vector<std::shared_ptr<FakeAudioLife>>& made() const { return mMade; }

private:
    std::vector<std::shared_ptr<FakeAudioLife>> mMade;
};

// Signed 16-bit little-endian samples of a tone: frames frames of channels
// interleaved values, at the given peak.
QByteArray pcm16Tone(int frames, int channels, int rate, double frequency, int peak);
// A 16-bit format of PCM samples.
QAudioFormat pcm16Format(int rate, int channels);

}  // namespace kytest
