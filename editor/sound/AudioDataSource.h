#pragma once

#include <QByteArray>
#include <QIODevice>

namespace KYZUVideoEngine::Cutbench {

// The write-only device a capture pushes its bytes into: it takes every
// block and hands a copy of it on through sigUpdateAudioData. It cannot be
// read.
class AudioDataSource : public QIODevice {
    Q_OBJECT

public:
    explicit AudioDataSource(QObject* parent = nullptr);

signals:
    void sigUpdateAudioData(QByteArray audioData);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;
};

}  // namespace KYZUVideoEngine::Cutbench
