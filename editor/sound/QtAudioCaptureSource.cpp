/*
 * Settles the recording format once, at construction, against the default input device, and from
 * then on hands start and stop to one QAudioInput. Callers read the settled format back through
 * format(), as it can differ from the one requested.
 */
#include "editor/sound/QtAudioCaptureSource.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QDebug>

namespace KYZUVideoEngine::Cutbench {

QtAudioCaptureSource::QtAudioCaptureSource(const QAudioFormat& requested) {
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultInputDevice();
    const QAudioFormat format =
        device.isFormatSupported(requested) ? requested : device.nearestFormat(requested);
    if (format != requested)
        qWarning() << "Audio input:" << device.deviceName() << "records in" << format << "instead of"
                   << requested;
    mInput = std::make_unique<QAudioInput>(device, format);
}

QtAudioCaptureSource::~QtAudioCaptureSource() {
    mInput->stop();
}

void QtAudioCaptureSource::start(QIODevice* device) {
    mInput->start(device);
}

void QtAudioCaptureSource::stop() {
    mInput->stop();
}

QAudioFormat QtAudioCaptureSource::format() const {
    return mInput->format();
}

std::unique_ptr<AudioCaptureSource> QtAudioCaptureSource::create(const QAudioFormat& requested) {
    // Tested before construction, because the constructor uses the default device as it finds it,
    // without a null check of its own.
    if (QAudioDeviceInfo::defaultInputDevice().isNull()) {
        qWarning() << "Audio input: the machine has no input device";
        return nullptr;
    }
    return std::make_unique<QtAudioCaptureSource>(requested);
}

}  // namespace KYZUVideoEngine::Cutbench
