#include "editor/model/AudioBlockWriter.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Render/Edit/KYZUAudioManager.h"
#include "editor/model/AudioBlock.h"
#include "editor/model/AudioSink.h"

namespace KYZUVideoEngine::Cutbench {

AudioBlockWriter::AudioBlockWriter() : mBlock(kAudioBlockBytes, '\0') {}

bool AudioBlockWriter::pump(KYEdit::KYZUAudioManager& mix, AudioSink& output) {
    // A tick that owed the output bytes gives only those.
    if (!mPending.isEmpty()) {
        writeOut(output, QByteArray(mPending));
        return false;
    }
    if (mix.isFinished() || output.bytesFree() < kAudioBlockBytes) return false;
    const std::vector<float*> channels = mix.readSamples(kAudioBlockFrames);
    // No block (the mix ran out of memory): its position did not move.
    if (channels.empty()) return false;
    mBlock.fill('\0');
    interleaveAudioBlock(channels, kAudioBlockFrames, mBlock.data());
    // The buffers are the caller's, each from malloc.
    for (float* channel : channels) std::free(channel);
    writeOut(output, mBlock);
    return true;
}

// What the output leaves of the bytes is owed to it.
void AudioBlockWriter::writeOut(AudioSink& output, const QByteArray& bytes) {
    const qint64 written = std::max<qint64>(0, output.write(bytes.constData(), bytes.size()));
    mTaken += written;
    mPending = bytes.mid(static_cast<int>(written));
}

void AudioBlockWriter::clear() {
    mPending.clear();
    mTaken = 0;
}

}  // namespace KYZUVideoEngine::Cutbench
