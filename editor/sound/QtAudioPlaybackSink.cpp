/*
 * Hands playback to one QAudioOutput, bound at construction to the output device that is the
 * default then; the format is passed on as given, with no support check or nearest-format
 * fallback.
 */
#include "editor/sound/QtAudioPlaybackSink.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>

namespace KYZUVideoEngine::Cutbench {

QtAudioPlaybackSink::QtAudioPlaybackSink(const QAudioFormat& format)
    : mOutput(std::make_unique<QAudioOutput>(QAudioDeviceInfo::defaultOutputDevice(), format)) {}

QtAudioPlaybackSink::~QtAudioPlaybackSink() {
    mOutput->stop();
}

void QtAudioPlaybackSink::start(QIODevice* device) {
    mOutput->start(device);
}

void QtAudioPlaybackSink::stop() {
    mOutput->stop();
}

std::unique_ptr<AudioPlaybackSink> QtAudioPlaybackSink::create(const QAudioFormat& format) {
    return std::make_unique<QtAudioPlaybackSink>(format);
}

}  // namespace KYZUVideoEngine::Cutbench
