#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KYZUVideoEngine::Cutbench {

// The preview's sound block: 2300 frames of the engine's mix, every 50 ms,
// as interleaved signed 16-bit little-endian stereo: 9200 bytes.
inline constexpr int kAudioBlockFrames = 2300;
inline constexpr int kAudioBlockChannels = 2;
inline constexpr int kAudioBlockBytes = kAudioBlockFrames * kAudioBlockChannels * 2;
inline constexpr int kAudioTickMs = 50;

// A mix sample as a 16-bit one: x * 32767 clamped to -32768..32767 and
// truncated toward zero (1.0 gives 32767, -1.5 -32768, 0.5 16383); NaN is
// silence.
int16_t audioSampleToS16(float sample);

// Interleaves planar channels into frames * 2 samples of out (little-endian
// bytes): whatever the mix delivered, the block stays stereo. One channel
// plays on both sides, channels past the second are left out, a null
// channel is silent.
void interleaveAudioBlock(const std::vector<float*>& channels, size_t frames, char* out);

}  // namespace KYZUVideoEngine::Cutbench
