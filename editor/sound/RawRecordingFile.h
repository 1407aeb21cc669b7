#pragma once

#include <QFile>
#include <QIODevice>

namespace KYZUVideoEngine::Cutbench {

// The raw file a recording is captured into: it takes every byte the
// capture pushes and keeps them, up to a limit, in the file; past the limit,
// or once the file refuses bytes, it drops them and emits stopped() once, so
// that the recorder can end the recording with what is on disk.
class RawRecordingFile : public QIODevice {
    Q_OBJECT

public:
    RawRecordingFile(const QString& path, qint64 limit);

    // Opens the file for writing, emptied; false when it cannot be.
    bool openForWriting();
    void close() override;
    void setLimit(qint64 limit);
    qint64 bytesWritten() const { return mWritten; }
    QString fileError() const { return mFile.errorString(); }

signals:
    void stopped();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void stop();

    QFile mFile;
    qint64 mLimit = 0;
    qint64 mWritten = 0;
    bool mStopped = false;
};

}  // namespace KYZUVideoEngine::Cutbench
