#pragma once

#include <memory>

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>

#include "editor/model/AudioSink.h"

namespace KYZUVideoEngine::Cutbench {

// The preview's sound output: a push stream on the named device (the
// default one at first) in the format of its six fields (44100 Hz, 2
// channels, signed 16-bit little-endian PCM by default). It writes only
// while the preview plays. Without a device the sound is taken at the pace
// of a device and dropped, so that its position still follows the clock.
//
// Threads: the audio playback moves it to its audio thread, where it is
// opened, written, stopped and freed; no lock is needed.
class AudioPlayer : public QObject, public AudioSink {
    Q_OBJECT

public:
    AudioPlayer();
    ~AudioPlayer() override;

    // "默认设备": the system's default output.
    static QString defaultDeviceName();

    void setSampleRate(int rate);
    void setChannelCount(int channels);
    void setSampleSize(int bits);
    void setSampleType(int type);
    void setByteOrder(int order);
    void setCodec(const QString& codec);
    // Copies the six fields into the format.
    void applyFormat();
    const QAudioFormat& format() const { return mFormat; }

    // Stops the output, then makes a new one for the named device.
    void openDevice(const QString& name);
    // Opens the device if there is no output and starts the push stream;
    // false when only the paced stand-in for a device runs.
    bool start() override;
    // Stops and frees the output.
    void stop() override;
    qint64 bytesFree() const override;
    qint64 bytesQueued() const override;
    // Writes only while the preview plays; returns the bytes taken.
    qint64 write(const char* data, qint64 length) override;
    qint64 writeData(const char* data, int length);
    // Writes whenever a push stream runs.
    qint64 writeData(const QByteArray& data);
    bool isOpen() const { return mOutput != nullptr; }

    // Makes the output (null: QAudioOutput on the named device).
    void setSinkFactory(AudioSinkFactory factory);

private:
    std::unique_ptr<AudioSink> mOutput;
    bool mStreaming = false;
    QAudioFormat mFormat;
    QString mDeviceName;
    int mSampleRate = 44100;
    int mChannelCount = 2;
    int mSampleSize = 16;
    QString mCodec = QStringLiteral("audio/pcm");
    int mSampleType = QAudioFormat::SignedInt;
    int mByteOrder = QAudioFormat::LittleEndian;
    AudioSinkFactory mSinkFactory;
};

}  // namespace KYZUVideoEngine::Cutbench
