#include "editor/sound/RawRecordingFile.h"

#include <algorithm>

#include <QDebug>

namespace KYZUVideoEngine::Cutbench {

RawRecordingFile::RawRecordingFile(const QString& path, qint64 limit) : mFile(path), mLimit(limit) {}

bool RawRecordingFile::openForWriting() {
    if (!mFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
    return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void RawRecordingFile::close() {
    QIODevice::close();
    mFile.close();
}

void RawRecordingFile::setLimit(qint64 limit) {
    mLimit = limit;
}

qint64 RawRecordingFile::readData(char* /*data*/, qint64 /*maxSize*/) {
    return -1;
}

// Takes the whole block even when it keeps only part of it: the capture
// goes on undisturbed until the recorder stops it.
qint64 RawRecordingFile::writeData(const char* data, qint64 size) {
    if (mStopped) return size;
    const qint64 kept = std::min(size, mLimit - mWritten);
    if (kept > 0) {
        if (mFile.write(data, kept) != kept) {
            qWarning().noquote() << "Recording: writing" << mFile.fileName()
                                 << "failed:" << mFile.errorString();
            stop();
            return size;
        }
        mWritten += kept;
    }
    if (mWritten >= mLimit) stop();
    return size;
}

void RawRecordingFile::stop() {
    mStopped = true;
    emit stopped();
}

}  // namespace KYZUVideoEngine::Cutbench
