#pragma once

#include <functional>
#include <memory>

#include <QAudioFormat>

class QIODevice;

namespace KYZUVideoEngine::Cutbench {

// A playback of sound: once started it reads samples in its format from a
// device open for reading, from the device's position on, until stopped
// or at its end. The editor's playback is the default output device
// (QtAudioPlaybackSink); tests record what they are given. GUI thread only.
class AudioPlaybackSink {
public:
    virtual ~AudioPlaybackSink() = default;

    // The device outlives the playback (or its stop).
    virtual void start(QIODevice* device) = 0;
    virtual void stop() = 0;
};

// Makes a playback for the format of the samples.
using AudioPlaybackFactory = std::function<std::unique_ptr<AudioPlaybackSink>(const QAudioFormat&)>;

}  // namespace KYZUVideoEngine::Cutbench
