#include "tests/support/MixReading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Render/Edit/KYZUAudioManager.h"

namespace kytest {

std::vector<float> readLeft(KYEdit::KYZUAudioManager& audio, int count, int blockSize) {
    std::vector<float> left;
    for (int b = 0; b < count; ++b) {
        std::vector<float*> blocks = audio.readSamples(static_cast<size_t>(blockSize));
        if (!blocks.empty()) left.insert(left.end(), blocks[0], blocks[0] + blockSize);
        for (float* block : blocks) std::free(block);
    }
    return left;
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

double toneFrequency(const std::vector<float>& samples, size_t first, size_t count) {
    const size_t end = std::min(samples.size(), first + count);
    int changes = 0;
    for (size_t i = first + 1; i < end; ++i) {
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++changes;
    }
    return end > first ? changes / 2.0 / (double(end - first) / 44100.0) : 0.0;
}

}  // namespace kytest
