// The editor's preview code that reads outside input: the waveform decoder
// on damaged and hostile sound files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include <QString>

#include "editor/sound/WaveformDecoder.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/FileBytes.h"

using namespace KYZUVideoEngine::Cutbench;

KY_FUZZ_LOADER(editor_waveform, kytest::FuzzFormat::kBinary, 300, [] {
    const std::string folder = std::string(KY_FIXTURE_DIR) + "/";
    return std::vector{kytest::fileString(folder + "fuzz_tone.mp3"),
                       kytest::fileString(folder + "fuzz_tone.wav"),
                       kytest::fileString(folder + "fuzz_clip.mp4")};
})
(const std::string& input, kytest::FuzzScratch& scratch) {
    av_log_set_callback([](void*, int, const char*, va_list) {});
    // The name ends in .mp3 whatever the bytes are, so the WAV and MP4 seeds arrive under a
    // misleading extension.
    const QString path = QString::fromStdString(scratch.write("sound.mp3", input));
    const QVector<float> points = WaveformDecoder(2000).decode(path);
    // Decoding gives nothing or exactly the 2000 points asked for, never a shorter list.
    EXPECT_TRUE(points.isEmpty() || points.size() == 2000);
    // The limits are those of signed 16-bit samples. A NaN fails both comparisons, so it is caught
    // too, and the assert stops at the first bad point.
    for (float point : points) ASSERT_TRUE(point >= -32768.0f && point <= 32767.0f) << point;
}
