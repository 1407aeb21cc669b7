#include "editor/model/AudioBlockWriter.h"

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
        flushPending(output);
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
    const qint64 written = output.write(mBlock.constData(), mBlock.size());
    if (written < mBlock.size()) mPending = mBlock.mid(static_cast<int>(written));
    return true;
}

void AudioBlockWriter::flushPending(AudioSink& output) {
    const qint64 written = output.write(mPending.constData(), mPending.size());
    mPending.remove(0, static_cast<int>(written));
}

void AudioBlockWriter::clear() {
    mPending.clear();
}

}  // namespace KYZUVideoEngine::Cutbench
