/*
 * Reads the mixed sound back and works out what can be heard in it: its peak, its pitch, its gaps
 * and which second of a test file it came from. The step tones tie the last part together:
 * stepTone gives the pitch of a file second, loudestStepSecond searches for the strongest of these
 * pitches, and wrongSeconds checks a whole timeline against a table of them. Pitches are worked
 * out for 44100 samples a second, so sound at another rate would give wrong numbers.
 */
#include "tests/support/MixReading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Render/Edit/KYZUAudioManager.h"

namespace kytest {

std::vector<float> readLeft(KYEdit::KYZUAudioManager& audio, int count, int blockSize) {
    std::vector<float> left;
    for (int b = 0; b < count; ++b) {
        // An empty read adds nothing, so the result can be shorter than count * blockSize.
        std::vector<float*> blocks = audio.readSamples(static_cast<size_t>(blockSize));
        if (!blocks.empty()) left.insert(left.end(), blocks[0], blocks[0] + blockSize);
        // The blocks of all channels are freed here, not just the left one that was copied.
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
        // Zero counts as positive, so digital silence has no sign changes and reads as 0 Hz.
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++changes;
    }
    // A period has two sign changes. Over 1764 samples (40 ms) 35 changes give 35 / 2 / 0.04 =
    // 437.5 Hz, and one change more or less moves the result by 12.5 Hz.
    return end > first ? changes / 2.0 / (double(end - first) / 44100.0) : 0.0;
}

std::vector<size_t> quietWindows(const std::vector<float>& samples, size_t first, size_t end, size_t window,
                                 float level) {
    std::vector<size_t> quiet;
    end = std::min(end, samples.size());
    // Windows do not overlap, and a remainder shorter than a window is left out. The check for 0
    // matters because at would otherwise never advance.
    for (size_t at = first; window > 0 && at + window <= end; at += window) {
        double sum = 0.0;
        for (size_t i = at; i < at + window; ++i) sum += double(samples[i]) * samples[i];
        if (std::sqrt(sum / double(window)) < level) quiet.push_back(at);
    }
    return quiet;
}

double stepTone(int fileSecond) {
    return 300.0 + 100.0 * fileSecond;
}

int loudestStepSecond(const std::vector<float>& samples, size_t first, size_t count, int seconds) {
    // The tone's power (Goertzel) summed over pieces of 10 ms, whose band
    // (100 Hz, the tones' step) takes a tone drawn out a little off its
    // pitch and none of its neighbours.
    constexpr size_t kPiece = 441;
    const size_t end = std::min(samples.size(), first + count);
    int loudest = -1;
    double most = 0.0;
    for (int s = 0; s < seconds; ++s) {
        const double k = 2.0 * std::cos(2.0 * M_PI * stepTone(s) / 44100.0);
        double power = 0.0;
        for (size_t at = first; at + kPiece <= end; at += kPiece) {
            // The filter starts afresh for each piece and only powers are added, so a phase jump
            // between pieces cannot cancel the tone.
            double a = 0.0, b = 0.0;
            for (size_t i = at; i < at + kPiece; ++i) {
                const double next = samples[i] + k * a - b;
                b = a;
                a = next;
            }
            power += a * a + b * b - k * a * b;
        }
        if (power > most) {
            most = power;
            loudest = s;
        }
    }
    // A tenth of what a tone at 0.25 gives is none.
    const double pieces = double((end - std::min(end, first)) / kPiece);
    // A tone of amplitude A gives about (A * 441 / 2) squared per piece, 3039 for 0.25, so the
    // winner needs more than about 304 per piece. With no whole piece both sides are 0 and the
    // result is -1.
    const double full = pieces * std::pow(0.25 * double(kPiece) / 2.0, 2.0);
    return most > full / 10.0 ? loudest : -1;
}

std::string wrongSeconds(const std::vector<float>& samples, const std::vector<int>& fileSeconds) {
    constexpr size_t kSecond = 44100;
    constexpr size_t kEdge = kSecond / 200;
    constexpr size_t kStretch = kSecond / 25;
    std::ostringstream wrong;
    for (size_t s = 0; s < fileSeconds.size(); ++s) {
        const double want = stepTone(fileSeconds[s]);
        auto check = [&](size_t at) {
            const double got = toneFrequency(samples, at, kStretch);
            // The tolerance leaves room for two miscounted sign changes (25 Hz) yet stays well
            // below the 100 Hz between tones. Samples past the end read as 0 Hz and are reported.
            if (std::fabs(got - want) <= 35.0) return;
            wrong << "at " << double(at) / kSecond << " s: " << got << " Hz, file second " << fileSeconds[s]
                  << " (" << want << " Hz)\n";
        };
        // Stretches one after another, and one that ends at the edge.
        const size_t last = (s + 1) * kSecond - kEdge - kStretch;
        for (size_t at = s * kSecond + kEdge; at < last; at += kStretch) check(at);
        check(last);
    }
    return wrong.str();
}

}  // namespace kytest
