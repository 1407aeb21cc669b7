/*
 * Takes the export writer through its whole life and checks the resulting files with ffprobe and a
 * test decoder. Streams are added first, then the file is opened, video and audio are written by
 * turns, and finish closes it. Other tests leave out steps, repeat them or use paths that cannot
 * work, to pin the return values and log lines of each refusal. Codec settings are read from the
 * writer's codec context before anything is opened.
 */
#include "Render/Media/FFMediaWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/FFProbe.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MediaTestFrames.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Writes video frames with the given pts values into a video-only file.
int32_t writeVideoOnly(const std::string& path, const std::vector<int>& ptsValues) {
    FFMediaWriter writer(path);
    // The values -100 and -200 tell a failed set-up from a failed frame, and both from the 0 or 1
    // that finish returns in these tests.
    if (!writer.addVideoStream(kWidth, kHeight, 25, nullptr) || !writer.open()) return -100;
    for (int pts : ptsValues) {
        // The same number picks the gradient and the position in the file, so a decoded picture
        // can be matched to its index.
        auto rgba = kytest::gradientRgba(kWidth, kHeight, pts);
        if (writer.writeVideoFrame(rgba.data(), rgba.size(), pts, 25, nullptr) != 0) return -200;
    }
    return writer.finish();
}

}  // namespace

TEST(FFMediaWriterTest, WritesH264AndAacThatPlayersRead) {
    kytest::TempDir dir;
    const std::string path = dir.file("out.mp4");
    {
        FFMediaWriter writer(path);
        writer.setBitRateFactor(0.25f);
        writer.setOption(1);
        // Starts at -1 so that the 0 expected afterwards shows that the call wrote it.
        int32_t error = -1;
        ASSERT_TRUE(writer.addVideoStream(kWidth, kHeight, 25, &error));
        EXPECT_EQ(error, 0);
        ASSERT_TRUE(writer.addAudioStream(128000, 44100, 2, AVRational{1, 44100}, AV_SAMPLE_FMT_FLTP));
        ASSERT_TRUE(writer.open());
        int64_t audioSamples = 0;
        for (int frame = 0; frame < 50; ++frame) {
            auto rgba = kytest::gradientRgba(kWidth, kHeight, frame);
            int32_t got = -1;
            // This overload is given no buffer size and so cannot refuse a short buffer; rgba has
            // to hold a full picture.
            ASSERT_EQ(writer.writeVideoFrame(rgba.data(), frame, 25, &got), 0);
            // The audio that is due by the end of this video frame, in 1024-sample blocks.
            while (audioSamples + 1024 <= (frame + 1) * 44100 / 25) {
                // By the end of frame 0, 1764 samples are due and one block is written; by the end
                // of frame 1, 3528 are due and two more are.
                auto block = kytest::sineFrame(44100, 2, 1024, audioSamples, 440);
                ASSERT_EQ(writer.writeAudioFrame(block.get(), 0, &got), 0);
                audioSamples += 1024;
            }
        }
        EXPECT_EQ(writer.finish(), 0);
        // 86 audio blocks went in as well, so a count of 50 shows that the audio packets are not
        // included here.
        EXPECT_EQ(writer.packetCount(), 50);
    }

    kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    ASSERT_EQ(probe.streams().size(), 2u);
    const auto* video = probe.first("video");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->codecName, "h264");
    EXPECT_EQ(video->pixelFormat, "yuv420p");
    EXPECT_EQ(video->width, kWidth);
    EXPECT_EQ(video->height, kHeight);
    EXPECT_EQ(video->frameRate, "25/1");
    EXPECT_EQ(video->frames, 50);
    const auto* audio = probe.first("audio");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->codecName, "aac");
    EXPECT_EQ(audio->sampleRate, 44100);
    EXPECT_EQ(audio->channels, 2);

    // Fast start: the index comes before the media data.
    const std::string bytes = kytest::fileString(path);
    ASSERT_NE(bytes.find("moov"), std::string::npos);
    // With the index in front, a player can start before it has received the whole file.
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));

    auto pictures = kytest::FFTestDecoder::decodeVideo(path);
    // Has to stop the test when pictures are missing, since the loop below reads up to
    // pictures[49].
    ASSERT_EQ(pictures.size(), 50u);
    for (int frame : {0, 10, 49}) {
        SCOPED_TRACE(frame);
        EXPECT_GE(kytest::psnrRgb(pictures[frame].rgba, kytest::gradientRgba(kWidth, kHeight, frame)), 30.0);
    }
}

TEST(FFMediaWriterTest, CodecValuesFollowRateSizeAndFactor) {
    struct Case {
        float fps;
        float factor;
        bool factorAfterStream;
        int timeBaseDen;
        int gop;
        int64_t bitRate;
    };
    // The bit rate is width * height * fps * factor: 1920 * 1080 * 25 * 0.25 = 12960000. The time
    // base is 1000 over fps * 1000, and the group size is the rate cut to a whole number, so 29.97
    // gives 29970 and 29. In the last row 0.5 comes too late, and the result is that of a factor
    // of 0.25, which is thus what applies when none was set.
    const Case cases[] = {
        {25.0f, 0.25f, false, 25000, 25, 12960000},
        {29.97f, 0.25f, false, 29970, 29, 15536448},
        {25.0f, 0.5f, false, 25000, 25, 25920000},
        // A factor set after the stream was added changes nothing.
        {25.0f, 0.5f, true, 25000, 25, 12960000},
    };
    kytest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        const std::string path = dir.file("values.mp4");
        FFMediaWriter writer(path);
        if (!c.factorAfterStream) writer.setBitRateFactor(c.factor);
        ASSERT_TRUE(writer.addVideoStream(1920, 1080, c.fps, nullptr));
        if (c.factorAfterStream) writer.setBitRateFactor(c.factor);
        const AVCodecContext* codec = writer.videoCodecContext();
        ASSERT_NE(codec, nullptr);
        EXPECT_EQ(codec->time_base.num, 1000);
        EXPECT_EQ(codec->time_base.den, c.timeBaseDen);
        EXPECT_EQ(codec->gop_size, c.gop);
        EXPECT_EQ(writer.videoBitRate(), c.bitRate);
        // The codec context holds whole thousands, while videoBitRate keeps the full figure:
        // 15536448 becomes 15536000.
        EXPECT_EQ(codec->bit_rate, c.bitRate / 1000 * 1000);
        EXPECT_EQ(codec->refs, 4);
        EXPECT_EQ(codec->pix_fmt, AV_PIX_FMT_YUV420P);
        // MP4 keeps the H.264 parameter sets in the file's header, and this flag makes the encoder
        // hand them over separately.
        EXPECT_TRUE(codec->flags & AV_CODEC_FLAG_GLOBAL_HEADER);
        // Nothing is written before open.
        EXPECT_EQ(writer.finish(), 1);
        // Because no file is created, the cases can share one path.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(FFMediaWriterTest, SkippedFrameIndicesLeaveGapsInTheFile) {
    kytest::TempDir dir;
    const std::string path = dir.file("gaps.mp4");
    ASSERT_EQ(writeVideoOnly(path, {0, 1, 2, 5, 6, 9}), 0);

    kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    EXPECT_EQ(probe.streams().size(), 1u);
    auto pictures = kytest::FFTestDecoder::decodeVideo(path);
    ASSERT_EQ(pictures.size(), 6u);
    // Index divided by 25, in seconds: 2 gives 0.08 and the next one, 5, gives 0.2, so the hole of
    // two frames stays open.
    const double expected[] = {0.0, 0.04, 0.08, 0.2, 0.24, 0.36};
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_NEAR(pictures[i].seconds, expected[i], 1e-6) << i;
}

TEST(FFMediaWriterTest, UnknownExtensionFailsEveryStepWithoutAFile) {
    kytest::TempDir dir;
    const std::string path = dir.file("out.xyz");
    kytest::LogCapture log;
    // Construction logs the failure but still leaves an object behind. Each later call has to cope
    // with the absent output context and return its own failure value.
    FFMediaWriter writer(path);
    EXPECT_TRUE(log.contains("[ERROR] [KYVideoEngineCore]: Could not create output context:"));
    int32_t error = 0;
    EXPECT_FALSE(writer.addVideoStream(kWidth, kHeight, 25, &error));
    // The variable started at 0, so this code can only have come from the failed call.
    EXPECT_EQ(error, 20020);
    EXPECT_TRUE(log.contains("Fail to allocating output video stream"));
    EXPECT_FALSE(writer.addAudioStream(128000, 44100, 2, AVRational{1, 44100}, AV_SAMPLE_FMT_FLTP));
    EXPECT_TRUE(log.contains("Fail to allocating output audio stream"));
    EXPECT_FALSE(writer.open());
    EXPECT_TRUE(log.contains("Could not open output file"));
    auto rgba = kytest::gradientRgba(kWidth, kHeight, 0);
    EXPECT_EQ(writer.writeVideoFrame(rgba.data(), 0, 25, nullptr), -1);
    auto block = kytest::sineFrame(44100, 2, 1024, 0, 440);
    EXPECT_EQ(writer.writeAudioFrame(block.get(), 0, nullptr), -1);
    EXPECT_EQ(writer.finish(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FFMediaWriterTest, UnwritableFolderFailsOpenAndFinish) {
    kytest::TempDir dir;
    // A path below a plain file cannot be created, whoever runs the test.
    const std::string path = dir.write("file.txt", "x") + "/out.mp4";
    kytest::LogCapture log;
    {
        FFMediaWriter writer(path);
        int32_t error = -1;
        // Adding a stream does not touch the disk, so it succeeds even here; the bad path first
        // shows in open.
        ASSERT_TRUE(writer.addVideoStream(kWidth, kHeight, 25, &error));
        EXPECT_EQ(error, 0);
        EXPECT_FALSE(writer.open());
        EXPECT_TRUE(log.contains("[INFO] [KYVideoEngineCore]: Could not open output file"));
        auto rgba = kytest::gradientRgba(kWidth, kHeight, 0);
        int32_t got = 1;
        EXPECT_EQ(writer.writeVideoFrame(rgba.data(), 0, 25, &got), -1);
        // Set to 1 beforehand, so the 0 shows that a refused write still resets the output value.
        EXPECT_EQ(got, 0);
        EXPECT_EQ(writer.finish(), 1);
    }
    // Checked after the inner block so that lines logged by the destructor are covered too.
    EXPECT_FALSE(log.contains("FFMediaWriter Error occurred"));
}

TEST(FFMediaWriterTest, AudioWithoutAudioStreamAndWritesAfterFinishAreRefused) {
    kytest::TempDir dir;
    const std::string path = dir.file("video-only.mp4");
    FFMediaWriter writer(path);
    ASSERT_TRUE(writer.addVideoStream(kWidth, kHeight, 25, nullptr));
    ASSERT_TRUE(writer.open());
    auto rgba = kytest::gradientRgba(kWidth, kHeight, 0);
    // A buffer shorter than one picture is refused without being read.
    EXPECT_EQ(writer.writeVideoFrame(rgba.data(), rgba.size() - 1, 0, 25, nullptr), -1);
    // The refusal above leaves the writer usable: the same index 0 is accepted once the buffer is
    // complete.
    EXPECT_EQ(writer.writeVideoFrame(rgba.data(), rgba.size(), 0, 25, nullptr), 0);
    auto block = kytest::sineFrame(44100, 2, 1024, 0, 440);
    int32_t got = 1;
    EXPECT_EQ(writer.writeAudioFrame(block.get(), 0, &got), -1);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(writer.finish(), 0);
    EXPECT_EQ(writer.writeVideoFrame(rgba.data(), 1, 25, nullptr), -1);
    // A second finish returns 1, the same as a writer that was never opened.
    EXPECT_EQ(writer.finish(), 1);

    kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    ASSERT_EQ(probe.streams().size(), 1u);
    // Three video writes were tried: one too short, one accepted and one after finish. Only the
    // accepted one is in the file.
    EXPECT_EQ(probe.streams()[0].frames, 1);
}
