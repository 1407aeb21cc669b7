/*
 * Feeds blocks from an AudioReader and advances mNextPosition by what it has delivered. With
 * looping off the position runs on past the end; with looping on it is wrapped into the reader's
 * length before use, so the loop can be switched on at any position.
 */
#include "Render/Audio/AudioReaderSource.h"

#include <algorithm>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioReader.h"

namespace KYVideoEngine::Audio {

namespace {

// The remainder takes the sign of position, so negative ones are lifted: -1 in a length of 1000
// gives 999. The length must not be 0.
int64_t wrap(int64_t position, int64_t length) {
    const int64_t rest = position % length;
    return rest < 0 ? rest + length : rest;
}

}  // namespace

AudioReaderSource::AudioReaderSource(AudioReader* reader, bool ownsReader)
    : mReader(reader), mOwnsReader(ownsReader) {}

AudioReaderSource::~AudioReaderSource() {
    if (mOwnsReader) delete mReader;
}

int64_t AudioReaderSource::readPosition() const {
    const int64_t length = totalSamples();
    return isLoopOn() && length > 0 ? wrap(mNextPosition, length) : mNextPosition;
}

int64_t AudioReaderSource::totalSamples() const {
    return mReader ? mReader->sampleCount() : 0;
}

void AudioReaderSource::fillBlock(const AudioBlockRequest& request) {
    if (request.numSamples <= 0 || !request.buffer) return;
    if (!mReader) {
        request.clearActiveBufferRegion();
        return;
    }
    if (!isLoopOn()) {
        mReader->read(request.buffer, request.startSample, request.numSamples, mNextPosition, true, true);
        mNextPosition += request.numSamples;
        return;
    }
    const int64_t length = totalSamples();
    if (length <= 0) {
        request.clearActiveBufferRegion();
        return;
    }
    // Tail of the loop, then its head, as often as the block needs.
    int64_t position = wrap(mNextPosition, length);
    int written = 0;
    // Position stays below length, so each pass writes at least one sample. With length 1000,
    // position 900 and 2500 samples wanted, the passes write 100, 1000, 1000 and 400.
    while (written < request.numSamples) {
        const int count =
            static_cast<int>(std::min<int64_t>(request.numSamples - written, length - position));
        mReader->read(request.buffer, request.startSample + written, count, position, true, true);
        written += count;
        position = wrap(position + count, length);
    }
    mNextPosition = position;
}

}  // namespace KYVideoEngine::Audio
