#pragma once

#include "Render/Audio/AudioBuffer.h"

namespace KYVideoEngine::Audio {

// What a source is asked to fill: numSamples samples from startSample on, in
// every channel of the buffer (not owned).
struct AudioBlockRequest {
    AudioBlockRequest() = default;
    // The whole buffer.
    explicit AudioBlockRequest(AudioBuffer<float>& whole)
        : buffer(&whole), startSample(0), numSamples(whole.numSamples()) {}
    AudioBlockRequest(AudioBuffer<float>* target, int start, int count)
        : buffer(target), startSample(start), numSamples(count) {}

    // Zeroes the requested region of every channel.
    void clearActiveBufferRegion() const {
        if (buffer) buffer->clear(startSample, numSamples);
    }
    // The region as the last block before silence: its first fadeSamples
    // samples fade from full level to 0, the rest is cleared.
    void fadeOutActiveBufferRegion(int fadeSamples) const {
        if (!buffer || numSamples <= 0) return;
        const int fade = numSamples < fadeSamples ? numSamples : fadeSamples;
        for (int c = buffer->numChannels() - 1; c >= 0; --c)
            buffer->applyGainRamp(c, startSample, fade, 1.0f, 0.0f);
        if (numSamples > fadeSamples) buffer->clear(startSample + fadeSamples, numSamples - fadeSamples);
    }

    AudioBuffer<float>* buffer = nullptr;
    int startSample = 0;
    int numSamples = 0;
};

}  // namespace KYVideoEngine::Audio
