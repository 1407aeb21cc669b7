/*
 * Delivers zeros in place of a file's samples until the file opens, then passes each read on to an
 * AudioFFmpegReader. Every read tries openWhenChanged first; once a reader is held it is kept, so
 * the switch happens only once.
 */
#include "Render/Audio/AudioAwaitedFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace KYVideoEngine::Audio {

AudioAwaitedFileReader::AudioAwaitedFileReader(const std::string& path, double sampleRate, uint32_t channels,
                                               double seconds)
    : mPath(path) {
    mSampleRate = sampleRate;
    mNumChannels = channels;
    mSampleBits = 32;
    mFloatSamples = true;
    // Anything unusable gives 0 samples, which isValid rejects; 1.5 seconds at 44100 give 66150.
    mSampleCount = sampleRate > 0.0 && seconds > 0.0 && std::isfinite(seconds)
                       ? static_cast<int64_t>(std::llround(seconds * sampleRate))
                       : 0;
    mFailure.note(mPath);
}

AudioAwaitedFileReader::~AudioAwaitedFileReader() = default;

bool AudioAwaitedFileReader::isValid() const {
    return mSampleRate > 0.0 && mSampleCount > 0 && mNumChannels > 0;
}

void AudioAwaitedFileReader::openWhenChanged() {
    if (mFile || !mFailure.fileChanged(mPath)) return;
    auto file = std::make_unique<AudioFFmpegReader>(mPath.c_str());
    // Samples of another rate would play at another pitch and length.
    if (file->isValid() && file->sampleRate() == mSampleRate) {
        mFile = std::move(file);
        return;
    }
    // Noted anew, so that a file that still does not fit is not opened again at each block.
    mFailure.note(mPath);
}

bool AudioAwaitedFileReader::readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                                      int numSamples) {
    openWhenChanged();
    if (mFile) return mFile->readInto(destChannels, destCount, destOffset, fileStart, numSamples);
    for (int c = 0; c < destCount; ++c) {
        if (destChannels[c])
            std::memset(destChannels[c] + destOffset, 0,
                        sizeof(int) * static_cast<size_t>(std::max(0, numSamples)));
    }
    // Silence counts as a successful read, so the caller carries on.
    return true;
}

}  // namespace KYVideoEngine::Audio
