// What the export writer makes, read back through the engine's own video
// reader: the reader that opens imported media must open exported media too.
#include <gtest/gtest.h>

#include "Render/Media/FFMediaWriter.h"
#include "Render/Media/FFVideoReader.h"
#include "tests/support/MediaTestFrames.h"
#include "tests/support/RgbaImage.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Writes gradient frames at the given indices and, unless silent, the
// sound due by the end of each as 1024-sample stereo blocks.
bool writeClip(const std::string& path, const std::vector<int>& indices, bool withAudio) {
    FFMediaWriter writer(path);
    writer.setBitRateFactor(0.25f);
    if (!writer.addVideoStream(kWidth, kHeight, 25, nullptr)) return false;
    if (withAudio && !writer.addAudioStream(128000, 44100, 2, AVRational{1, 44100}, AV_SAMPLE_FMT_FLTP))
        return false;
    if (!writer.open()) return false;
    int64_t samples = 0;
    for (int index : indices) {
        auto rgba = kytest::gradientRgba(kWidth, kHeight, index);
        if (writer.writeVideoFrame(rgba.data(), rgba.size(), index, 25, nullptr) != 0) return false;
        while (withAudio && samples + 1024 <= int64_t(index + 1) * 44100 / 25) {
            auto block = kytest::sineFrame(44100, 2, 1024, samples, 440);
            if (writer.writeAudioFrame(block.get(), 0, nullptr) != 0) return false;
            samples += 1024;
        }
    }
    return writer.finish() == 0;
}

std::vector<uint8_t> shownPixels(FFVideoReader& reader) {
    return kytest::RgbaImage::fromFrame(reader.convertedFrame()).pixels();
}

}  // namespace

TEST(FFMediaWriterRoundTrip, TheEnginesReaderPlaysTheExportedFile) {
    kytest::TempDir dir;
    const std::string path = dir.file("out.mp4");
    std::vector<int> all;
    for (int i = 0; i < 50; ++i) all.push_back(i);
    ASSERT_TRUE(writeClip(path, all, true));

    FFVideoReader reader(path, 2);
    ASSERT_TRUE(reader.isValid());
    const VideoSourceMetadata& m = reader.metadata();
    EXPECT_EQ(m.mWidth, kWidth);
    EXPECT_EQ(m.mHeight, kHeight);
    EXPECT_DOUBLE_EQ(m.mFrameRate, 25.0);
    EXPECT_EQ(m.mFrameCount, 50);
    EXPECT_NEAR(m.mDuration, 2.0, 0.05);
    int decoded = 0;
    while (reader.decodeNextFrame()) {
        if (decoded == 0 || decoded == 10 || decoded == 49) {
            SCOPED_TRACE(decoded);
            EXPECT_GE(kytest::psnrRgb(shownPixels(reader), kytest::gradientRgba(kWidth, kHeight, decoded)),
                      30.0);
        }
        ++decoded;
    }
    EXPECT_EQ(decoded, 50);
    // A seek lands on the frame written for that time.
    ASSERT_TRUE(reader.seekTo(TimeUnit(int64_t{30}, 25.0)));
    EXPECT_NEAR(reader.current()->mSeconds, 1.2, 1e-6);
    EXPECT_GE(kytest::psnrRgb(shownPixels(reader), kytest::gradientRgba(kWidth, kHeight, 30)), 30.0);
}

TEST(FFMediaWriterRoundTrip, SkippedIndicesStayGapsForTheReader) {
    kytest::TempDir dir;
    const std::string path = dir.file("gaps.mp4");
    ASSERT_TRUE(writeClip(path, {0, 1, 2, 5, 6, 9}, false));
    FFVideoReader reader(path, 2);
    ASSERT_TRUE(reader.isValid());
    std::vector<double> times;
    while (reader.decodeNextFrame()) times.push_back(reader.current()->mSeconds);
    ASSERT_EQ(times.size(), 6u);
    const double expected[] = {0.0, 0.04, 0.08, 0.2, 0.24, 0.36};
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-6) << i;
}
