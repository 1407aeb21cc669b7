// What the export writer makes, read back through the engine's own video
// reader: the reader that opens imported media must open exported media too.
#include <gtest/gtest.h>

#include "Render/Media/FFMediaWriter.h"
#include "Render/Media/FFVideoReader.h"
#include "tests/support/CommandOutput.h"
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
    // Has to come before addVideoStream: the bit rate is fixed when the stream is added, and a
    // later factor changes nothing.
    writer.setBitRateFactor(0.25f);
    if (!writer.addVideoStream(kWidth, kHeight, 25, nullptr)) return false;
    if (withAudio && !writer.addAudioStream(128000, 44100, 2, AVRational{1, 44100}, AV_SAMPLE_FMT_FLTP))
        return false;
    if (!writer.open()) return false;
    // Samples per channel written so far. It gives each block its starting point in the tone and
    // shows how much sound is still due.
    int64_t samples = 0;
    for (int index : indices) {
        auto rgba = kytest::gradientRgba(kWidth, kHeight, index);
        if (writer.writeVideoFrame(rgba.data(), rgba.size(), index, 25, nullptr) != 0) return false;
        // At index 0, 44100 / 25 = 1764 samples are due, so one block goes out; at index 1, 3528
        // are due and two more follow. After index 49, 86 blocks or 88064 of 88200 samples are
        // written, and the rest is dropped because it does not fill a block.
        while (withAudio && samples + 1024 <= int64_t(index + 1) * 44100 / 25) {
            auto block = kytest::sineFrame(44100, 2, 1024, samples, 440);
            if (writer.writeAudioFrame(block.get(), 0, nullptr) != 0) return false;
            samples += 1024;
        }
    }
    return writer.finish() == 0;
}

// Gives the pixels of the frame the reader is on, so a decode or a seek must have succeeded first.
std::vector<uint8_t> shownPixels(FFVideoReader& reader) {
    return kytest::RgbaImage::fromFrame(reader.convertedFrame()).pixels();
}

}  // namespace

TEST(FFMediaWriterRoundTrip, TheEnginesReaderPlaysTheExportedFile) {
    kytest::TempDir dir;
    const std::string path = dir.file("out.mp4");
    std::vector<int> all;
    // Fifty indices without a gap at 25 frames per second make the two seconds expected below.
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
            // H.264 is lossy, so the pictures are compared by PSNR and not byte for byte. The
            // gradient is built from the frame's number, which ties the picture to its place in
            // the clip.
            EXPECT_GE(kytest::psnrRgb(shownPixels(reader), kytest::gradientRgba(kWidth, kHeight, decoded)),
                      30.0);
        }
        ++decoded;
    }
    // A decoder can still hold pictures when the packets run out; a reader that did not drain it
    // would end below 50.
    EXPECT_EQ(decoded, 50);
    // A seek lands on the frame written for that time.
    ASSERT_TRUE(reader.seekTo(TimeUnit(int64_t{30}, 25.0)));
    // Index 30 at 25 frames per second is 30 / 25 = 1.2 seconds. The loop above has run the reader
    // to its end, so this seek goes backward.
    EXPECT_NEAR(reader.current()->mSeconds, 1.2, 1e-6);
    EXPECT_GE(kytest::psnrRgb(shownPixels(reader), kytest::gradientRgba(kWidth, kHeight, 30)), 30.0);
}

TEST(FFMediaWriterRoundTrip, SkippedIndicesStayGapsForTheReader) {
    kytest::TempDir dir;
    const std::string path = dir.file("gaps.mp4");
    // The indices are passed on as frame positions, so 3, 4, 7 and 8 have no picture in the file.
    ASSERT_TRUE(writeClip(path, {0, 1, 2, 5, 6, 9}, false));
    FFVideoReader reader(path, 2);
    ASSERT_TRUE(reader.isValid());
    std::vector<double> times;
    while (reader.decodeNextFrame()) times.push_back(reader.current()->mSeconds);
    // Stops the test on a mismatch, because the loop below uses the size of times to index the six
    // expected values.
    ASSERT_EQ(times.size(), 6u);
    // Each time is the index divided by 25. Index 5 follows index 2 at 0.2 seconds; frames
    // numbered one after another would put it at 0.12.
    const double expected[] = {0.0, 0.04, 0.08, 0.2, 0.24, 0.36};
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-6) << i;
}

namespace {

// Four bands of colours a title or a graphic has, each wide enough that no
// chroma sample straddles two.
std::vector<uint8_t> colourBands(int width, int height) {
    static const uint8_t kBands[4][3] = {{230, 40, 40}, {40, 200, 90}, {30, 60, 220}, {250, 210, 60}};
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            // Integer division splits the row into four equal bands: with a width of 320, x = 79
            // gives 0, x = 80 gives 1 and x = 319 gives 3. As x stays below width, the result
            // never passes 3.
            const uint8_t* band = kBands[x * 4 / width];
            pixel[0] = band[0];
            pixel[1] = band[1];
            pixel[2] = band[2];
            pixel[3] = 255;
        }
    }
    return rgba;
}

}  // namespace

TEST(FFMediaWriterRoundTrip, TheStreamIsTaggedWithTheMatrixItIsConvertedBy) {
    struct Case {
        int width, height;
        const char* tags;  // ffprobe's color_range, color_space, color_transfer, color_primaries
    };
    // The matrix depends on the picture size: 1280x720 is tagged BT.709 and 320x240 SMPTE 170M. If
    // the tags named another matrix than the one used for converting, players would show shifted
    // colours.
    const Case cases[] = {
        {1280, 720, "tv,bt709,bt709,bt709"},
        {320, 240, "tv,smpte170m,smpte170m,smpte170m"},
    };
    kytest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string path = dir.file("bands" + std::to_string(c.width) + ".mp4");
        {
            FFMediaWriter writer(path);
            ASSERT_TRUE(writer.addVideoStream(c.width, c.height, 25, nullptr));
            ASSERT_TRUE(writer.open());
            const std::vector<uint8_t> rgba = colourBands(c.width, c.height);
            for (int i = 0; i < 5; ++i)
                ASSERT_EQ(writer.writeVideoFrame(rgba.data(), rgba.size(), i, 25, nullptr), 0);
            ASSERT_EQ(writer.finish(), 0);
        }
        const std::string tags = kytest::commandOutput(
            "ffprobe -v error -select_streams v:0 -show_entries "
            "stream=color_range,color_space,color_transfer,color_primaries -of csv=p=0 " +
            kytest::shellQuote(path));
        // One stream is selected, so the csv output is a single line, and its line break is part
        // of the text compared.
        EXPECT_EQ(tags, std::string(c.tags) + "\n");

        // As a player decodes it, by its tags, and as the engine reads it
        // back: the colours written, within 2 code values.
        const kytest::RgbaImage played =
            kytest::RgbaImage::fromFFmpeg("-i " + kytest::shellQuote(path), c.width, c.height);
        ASSERT_FALSE(played.empty());
        FFVideoReader reader(path, 2);
        ASSERT_TRUE(reader.decodeNextFrame());
        const kytest::RgbaImage read = kytest::RgbaImage::fromFrame(reader.convertedFrame());
        const std::vector<uint8_t> written = colourBands(c.width, c.height);
        for (int band = 0; band < 4; ++band) {
            SCOPED_TRACE(band);
            // The centre of the band, as far as possible from its neighbours' colours: at width
            // 1280, band 1 covers 320 to 639 and is sampled at 480.
            const int x = c.width * band / 4 + c.width / 8;
            const int y = c.height / 2;
            const uint8_t* expected = written.data() + (static_cast<size_t>(y) * c.width + x) * 4;
            // Checking ffmpeg's picture as well as the engine's keeps a mistake shared by the
            // engine's writer and reader from cancelling itself out.
            for (const kytest::RgbaImage* picture : {&played, &read}) {
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(picture->at(x, y)[channel], expected[channel], 2) << "channel " << channel;
            }
        }
    }
}
