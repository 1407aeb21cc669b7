#pragma once

#include <QByteArray>

namespace KYEdit {
class KYZUAudioManager;
}

namespace KYZUVideoEngine::Cutbench {

class AudioSink;

// One tick of the preview's sound: the next block of the engine's mix goes
// to the output only when the output has room for all of it, so that no
// byte is lost and the mix's position moves exactly by what was written;
// what the output left of a block is all the next tick gives. Nothing is
// read once the mix has come to its end. The caller holds the engine lock;
// audio thread only.
class AudioBlockWriter {
public:
    AudioBlockWriter();

    // True when a block was read from the mix.
    bool pump(KYEdit::KYZUAudioManager& mix, AudioSink& output);
    // Forgets what the output still owed (a new output starts clean).
    void clear();
    qint64 pendingBytes() const { return mPending.size(); }
    // The bytes the output took since the last clear.
    qint64 takenBytes() const { return mTaken; }

private:
    void writeOut(AudioSink& output, const QByteArray& bytes);

    QByteArray mBlock;
    QByteArray mPending;
    qint64 mTaken = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
