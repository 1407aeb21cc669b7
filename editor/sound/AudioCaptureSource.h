#pragma once

#include <functional>
#include <memory>

#include <QAudioFormat>

class QIODevice;

namespace KYZUVideoEngine::Cutbench {

// A capture of sound: once started it pushes the captured bytes, in its
// format, into a device open for writing, until stopped. The editor's
// captures are the default microphone (QtAudioCaptureSource); tests feed a
// generated signal or a file through the same device. GUI thread only.
class AudioCaptureSource {
public:
    virtual ~AudioCaptureSource() = default;

    // The device outlives the capture (or its stop).
    virtual void start(QIODevice* device) = 0;
    virtual void stop() = 0;
    // The format of the bytes pushed: the one asked for, or the nearest the
    // input device supports.
    virtual QAudioFormat format() const = 0;
};

// Makes a capture for the format asked for; null when the machine has no
// audio input device to capture from.
using AudioCaptureFactory = std::function<std::unique_ptr<AudioCaptureSource>(const QAudioFormat&)>;

}  // namespace KYZUVideoEngine::Cutbench
