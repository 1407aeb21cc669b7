#pragma once

#include <functional>
#include <memory>

#include <QtGlobal>

class QAudioFormat;
class QString;

namespace KYZUVideoEngine::Cutbench {

// Where the preview's sound goes: a push stream of the output device (the
// program's: QAudioOutput), or one that tests or a missing device give.
// Used on one thread, the audio thread.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Starts the push stream; false when no device takes it.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // The bytes the stream takes now without dropping any.
    virtual qint64 bytesFree() const = 0;
    // Returns the bytes taken.
    virtual qint64 write(const char* data, qint64 length) = 0;
    // The bytes taken and not yet played: what is still to be heard before
    // the next byte written.
    virtual qint64 bytesQueued() const = 0;
};

// Makes the sink for a device name and a format.
using AudioSinkFactory =
    std::function<std::unique_ptr<AudioSink>(const QString& deviceName, const QAudioFormat& format)>;

}  // namespace KYZUVideoEngine::Cutbench
