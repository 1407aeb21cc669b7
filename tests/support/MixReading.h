#pragma once

#include <cstddef>
#include <vector>

namespace KYEdit {
class KYZUAudioManager;
}

namespace kytest {

// The left channel of the next count blocks of blockSize samples of the
// mix (the blocks are freed).
std::vector<float> readLeft(KYEdit::KYZUAudioManager& audio, int count, int blockSize = 1024);
// The largest magnitude in the samples.
float peakOf(const std::vector<float>& samples);
// The frequency of a tone at 44100 Hz from its sign changes over count
// samples from first on.
double toneFrequency(const std::vector<float>& samples, size_t first, size_t count);

}  // namespace kytest
