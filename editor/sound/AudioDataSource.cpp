/*
 * Turns each write to the device into a signal carrying a copy of the bytes.
 */
#include "editor/sound/AudioDataSource.h"

namespace KYZUVideoEngine::Cutbench {

AudioDataSource::AudioDataSource(QObject* parent) : QIODevice(parent) {}

qint64 AudioDataSource::readData(char* /*data*/, qint64 /*maxSize*/) {
    return -1;
}

qint64 AudioDataSource::writeData(const char* data, qint64 size) {
    emit sigUpdateAudioData(QByteArray(data, static_cast<int>(size)));
    // Reporting the full size tells QIODevice that the whole block was taken.
    return size;
}

}  // namespace KYZUVideoEngine::Cutbench
