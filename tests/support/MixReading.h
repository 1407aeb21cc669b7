#pragma once

#include <cstddef>
#include <string>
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
// The starts of the windows of window samples, from first up to end, whose
// RMS level lies below level: where a sound that should go on falls silent.
std::vector<size_t> quietWindows(const std::vector<float>& samples, size_t first, size_t end, size_t window,
                                 float level);

// What the tone of steps_video_12s.mp4 is in each second of the file.
double stepTone(int fileSecond);
// Of the file's seconds 0 to seconds - 1, the one whose tone is the
// loudest in count samples from first on (-1 for silence): which second a
// stretch of sound, however stretched in time, came from.
int loudestStepSecond(const std::vector<float>& samples, size_t first, size_t count, int seconds);
// Of each second of the timeline from 0 on (44100 samples), every 40 ms
// stretch (leaving out 5 ms at the second's edges) whose tone is not within
// 35 Hz of the tone of the file's second the table names: "at 3.205 s:
// 412 Hz, file second 3 (600 Hz)" lines, empty when every stretch holds its
// own. The tones lie 100 Hz apart: a stretch of another second, or of
// silence, is found out.
std::string wrongSeconds(const std::vector<float>& samples, const std::vector<int>& fileSeconds);

}  // namespace kytest
