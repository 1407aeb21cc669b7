#pragma once

#include <QAudioFormat>
#include <QString>

#include "editor/model/AudioSink.h"

class QAudioOutput;
class QIODevice;

namespace KYZUVideoEngine::Cutbench {

// The sound on an output device through QAudioOutput in push mode. The
// device is the default output for the name "默认设备", else the first
// output of that name (none when nothing matches); a format the device
// does not take becomes its nearest one. Without a device nothing starts
// and every write takes nothing.
class QAudioOutputSink : public AudioSink {
public:
    QAudioOutputSink(const QString& deviceName, const QAudioFormat& format);
    ~QAudioOutputSink() override;

    bool start() override;
    void stop() override;
    qint64 bytesFree() const override;
    qint64 write(const char* data, qint64 length) override;
    // What the output's buffer holds: its size less its room. What the
    // device itself holds beyond Qt's buffer is not known here.
    qint64 bytesQueued() const override;

    // The format the output runs with.
    QAudioFormat format() const;

private:
    QAudioOutput* mOutput = nullptr;
    QIODevice* mDevice = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
