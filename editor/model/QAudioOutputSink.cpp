/*
 * The constructor settles the device and format, and bytes are then pushed through the QIODevice
 * that QAudioOutput hands out on start. That pointer doubles as the running flag: while it is
 * null, the room, the queue and every write are 0. A stopped sink can be started again on the same
 * output.
 */
#include "editor/model/QAudioOutputSink.h"

#include <algorithm>

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QDebug>

#include "editor/model/AudioPlayer.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

QAudioDeviceInfo outputDevice(const QString& name) {
    if (name == AudioPlayer::defaultDeviceName()) return QAudioDeviceInfo::defaultOutputDevice();
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput)) {
        if (device.deviceName() == name) return device;
    }
    return QAudioDeviceInfo();
}

}  // namespace

QAudioOutputSink::QAudioOutputSink(const QString& deviceName, const QAudioFormat& format) {
    const QAudioDeviceInfo device = outputDevice(deviceName);
    QAudioFormat chosen = format;
    // A null device has no formats to choose from, so the requested one is kept.
    if (!device.isNull() && !device.isFormatSupported(chosen)) chosen = device.nearestFormat(chosen);
    mOutput = new QAudioOutput(device, chosen);
}

QAudioOutputSink::~QAudioOutputSink() {
    stop();
    delete mOutput;
}

bool QAudioOutputSink::start() {
    if (mDevice) return true;
    mDevice = mOutput->start();
    if (!mDevice) qWarning() << "QAudioOutputSink: the output does not start; error" << mOutput->error();
    return mDevice != nullptr;
}

void QAudioOutputSink::stop() {
    if (!mDevice) return;
    mOutput->stop();
    // The push device belongs to the output.
    mDevice = nullptr;
}

qint64 QAudioOutputSink::bytesFree() const {
    return mDevice ? mOutput->bytesFree() : 0;
}

qint64 QAudioOutputSink::write(const char* data, qint64 length) {
    if (!mDevice) return 0;
    const qint64 written = mDevice->write(data, length);
    // QIODevice::write gives -1 on an error; callers see that as nothing taken.
    return written > 0 ? written : 0;
}

qint64 QAudioOutputSink::bytesQueued() const {
    // With a 16384 byte buffer and 4096 free, 12288 are queued.
    return mDevice ? std::max<qint64>(0, mOutput->bufferSize() - mOutput->bytesFree()) : 0;
}

QAudioFormat QAudioOutputSink::format() const {
    return mOutput->format();
}

}  // namespace KYZUVideoEngine::Cutbench
