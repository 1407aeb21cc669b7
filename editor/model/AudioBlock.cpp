#include "editor/model/AudioBlock.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr float kScale = 32767.0f;
constexpr float kHighest = 32767.0f;
constexpr float kLowest = -32768.0f;

// Branch-free, so that the compiler runs it on whole vectors of samples:
// the clamps leave NaN as it is, and the last select makes it silence.
inline int16_t toS16(float sample) {
    float x = sample * kScale;
    x = x > kHighest ? kHighest : x;
    x = x < kLowest ? kLowest : x;
    x = sample == sample ? x : 0.0f;
    return static_cast<int16_t>(static_cast<int>(x));
}

inline int16_t littleEndian(int16_t value) {
    if constexpr (std::endian::native == std::endian::little) return value;
    const auto bits = static_cast<uint16_t>(value);
    return static_cast<int16_t>(static_cast<uint16_t>((bits >> 8) | (bits << 8)));
}

#if defined(__SSE2__)
// Eight frames at a time. Only the upper bound is clamped in float: below
// it the truncation gives INT_MIN for anything past the int range (and for
// NaN) and the saturating pack makes that, like any value under -32768,
// the lower bound; the ordered mask then makes a NaN lane 0.
inline __m128i toS16Lanes(const float* samples) {
    const __m128 scale = _mm_set1_ps(kScale);
    const __m128 highest = _mm_set1_ps(kHighest);
    const __m128 a = _mm_loadu_ps(samples);
    const __m128 b = _mm_loadu_ps(samples + 4);
    const __m128 xa = _mm_and_ps(_mm_min_ps(_mm_mul_ps(a, scale), highest), _mm_cmpord_ps(a, a));
    const __m128 xb = _mm_and_ps(_mm_min_ps(_mm_mul_ps(b, scale), highest), _mm_cmpord_ps(b, b));
    return _mm_packs_epi32(_mm_cvttps_epi32(xa), _mm_cvttps_epi32(xb));
}
#endif

// Writes little-endian 16-bit stereo frames straight into the block bytes.
void interleaveStereo(const float* left, const float* right, size_t frames, char* out) {
    size_t i = 0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= frames; i += 8) {
            const __m128i l = toS16Lanes(left + i);
            const __m128i r = toS16Lanes(right + i);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_unpacklo_epi16(l, r));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 16), _mm_unpackhi_epi16(l, r));
        }
    }
#endif
    for (; i < frames; ++i) {
        const int16_t frame[2] = {littleEndian(toS16(left[i])), littleEndian(toS16(right[i]))};
        std::memcpy(out + 4 * i, frame, sizeof frame);
    }
}

}  // namespace

int16_t audioSampleToS16(float sample) {
    return toS16(sample);
}

void interleaveAudioBlock(const std::vector<float*>& channels, size_t frames, char* out) {
    const float* left = channels.empty() ? nullptr : channels[0];
    const float* right = channels.size() == 1 ? channels[0] : channels.size() > 1 ? channels[1] : nullptr;
    if (left && right) {
        interleaveStereo(left, right, frames, out);
        return;
    }
    // A silent channel: the other one alone, or nothing.
    for (size_t i = 0; i < frames; ++i) {
        const int16_t l = left ? littleEndian(toS16(left[i])) : 0;
        const int16_t r = right ? littleEndian(toS16(right[i])) : 0;
        std::memcpy(out + i * 4, &l, 2);
        std::memcpy(out + i * 4 + 2, &r, 2);
    }
}

}  // namespace KYZUVideoEngine::Cutbench
