// A stream that changes its pixel format mid-way at the same picture size:
// the conversion must follow the format of each frame, not the first one.
#include <gtest/gtest.h>

#include "Render/Media/FFVideoReader.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/RgbaImage.h"

using kytest::RgbaImage;
using KYVideoEngine::Core::FFVideoReader;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

}  // namespace

TEST(FFVideoReaderFormatChange, EveryFrameIsConvertedFromItsOwnFormat) {
    FFVideoReader reader(fixture("format_change.ts"), 2);
    ASSERT_TRUE(reader.isValid());
    ASSERT_EQ(reader.metadata().mWidth, 320);
    ASSERT_EQ(reader.metadata().mHeight, 240);
    int frames = 0, fullChroma = 0;
    RgbaImage before, after;
    while (reader.decodeNextFrame()) {
        ++frames;
        const bool is444 = reader.currentAVFrame()->format == AV_PIX_FMT_YUV444P;
        const AVFrame* converted = reader.convertedFrame();
        ASSERT_NE(converted, nullptr);
        ASSERT_EQ(converted->format, AV_PIX_FMT_RGBA);
        ASSERT_EQ(converted->width, 320);
        ASSERT_EQ(converted->height, 240);
        if (!is444 && frames == 10) before = RgbaImage::fromFrame(converted);
        if (is444 && ++fullChroma == 10) after = RgbaImage::fromFrame(converted);
    }
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(fullChroma, 25);
    // The tenth frame of each half as a reader of that half alone shows it,
    // and near what ffmpeg makes of it (whose conversion rounds otherwise).
    const struct {
        const RgbaImage& ours;
        const char* file;
    } halves[] = {{before, "size_change_a.ts"}, {after, "format_change_b.ts"}};
    for (const auto& half : halves) {
        SCOPED_TRACE(half.file);
        ASSERT_FALSE(half.ours.empty());
        FFVideoReader alone(fixture(half.file), 2);
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(alone.decodeNextFrame());
        EXPECT_EQ(half.ours.meanAbsDiff(RgbaImage::fromFrame(alone.convertedFrame())), 0.0);
        const RgbaImage theirs =
            RgbaImage::fromFFmpeg("-i " + kytest::shellQuote(fixture(half.file)) + " -vf " +
                                      kytest::shellQuote("select=eq(n\\,9)") + " -vsync 0",
                                  320, 240);
        ASSERT_FALSE(theirs.empty());
        EXPECT_LE(half.ours.meanAbsDiff(theirs), 4.0);
    }
}
