#include "editor/model/AudioBlock.h"

#include <cmath>

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr float kScale = 32767.0f;
constexpr float kHighest = 32767.0f;
constexpr float kLowest = -32768.0f;

void storeLittleEndian(char* at, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    at[0] = static_cast<char>(bits & 0xff);
    at[1] = static_cast<char>(bits >> 8);
}

}  // namespace

int16_t audioSampleToS16(float sample) {
    if (std::isnan(sample)) return 0;
    float x = sample * kScale;
    if (x > kHighest) {
        x = kHighest;
    } else if (x < kLowest) {
        x = kLowest;
    }
    return static_cast<int16_t>(x);
}

void interleaveAudioBlock(const std::vector<float*>& channels, size_t frames, char* out) {
    const float* sides[kAudioBlockChannels] = {nullptr, nullptr};
    if (channels.size() == 1) {
        sides[0] = sides[1] = channels[0];
    } else {
        for (size_t j = 0; j < channels.size() && j < kAudioBlockChannels; ++j) sides[j] = channels[j];
    }
    for (size_t i = 0; i < frames; ++i) {
        for (int j = 0; j < kAudioBlockChannels; ++j) {
            const int16_t value = sides[j] ? audioSampleToS16(sides[j][i]) : 0;
            storeLittleEndian(out + (i * kAudioBlockChannels + j) * 2, value);
        }
    }
}

}  // namespace KYZUVideoEngine::Cutbench
