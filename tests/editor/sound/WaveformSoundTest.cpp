// A waveform shows the sound a clip plays: for raw AAC, what follows the
// encoder's priming frame, which the engine's reader drops (an MP4's edit
// list drops it itself); every other file as ffmpeg decodes it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QString>
#include <QVector>

#include "editor/sound/WaveformDecoder.h"
#include "tests/support/CommandOutput.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

std::string fixture(const char* name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// The interleaved 16-bit values ffmpeg decodes from the file.
std::vector<int16_t> ffmpegValues(const std::string& path) {
    int status = 0;
    const std::string bytes = kytest::commandOutput(
        "ffmpeg -nostdin -hide_banner -loglevel error -i " + kytest::shellQuote(path) + " -f s16le -",
        &status);
    std::vector<int16_t> values(status == 0 ? bytes.size() / 2 : 0);
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}

// The points of the values from the first on, as the decoder samples them.
QVector<float> pointsOf(const std::vector<int16_t>& values, size_t first, int count) {
    const size_t n = values.size() - first;
    const size_t step = n <= static_cast<size_t>(count) ? 1 : n / static_cast<size_t>(count);
    QVector<float> points(count, 0.0f);
    for (size_t i = 0; i < static_cast<size_t>(count) && i * step < n; ++i)
        points[static_cast<int>(i)] = values[first + i * step];
    return points;
}

}  // namespace

TEST(WaveformSound, TheWaveformStartsWhereTheClipsSoundStarts) {
    const struct {
        const char* file;
        // Values before the clip's first sample: raw AAC's 1024-sample
        // priming frame, in stereo.
        size_t dropped;
    } cases[] = {{"sound_aac.aac", 2 * 1024}, {"sound_aac.m4a", 0}, {"sound_lame.mp3", 0}};
    const WaveformDecoder decoder(20000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<int16_t> values = ffmpegValues(fixture(c.file));
        ASSERT_GT(values.size(), c.dropped + 40000);
        EXPECT_EQ(decoder.decode(QString::fromStdString(fixture(c.file))),
                  pointsOf(values, c.dropped, 20000));
    }
}
