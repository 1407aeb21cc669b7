/*
 * Encodes one second of a sine tone to an .m4a file, checks the codec settings and log lines, then
 * reads the file back with ffprobe; a second test covers an encoder that FFmpeg does not have. The
 * writer's order of calls is add the stream, open, write frames, finish. Probing waits until the
 * writer has been destroyed.
 */
#include "Render/Media/FFAudioWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/FFProbe.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MediaTestFrames.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

TEST(FFAudioWriterTest, WritesAnAacOnlyFileWithTheEncodersFirstSampleFormat) {
    kytest::TempDir dir;
    const std::string path = dir.file("voice.m4a");
    kytest::LogCapture log;
    {
        FFAudioWriter writer(path);
        // The last argument selects the encoder: 0 gives aac here, while 1 asks for libfdk_aac in
        // the test below.
        ASSERT_TRUE(writer.addAudioStream(128000, 44100, 2, AVRational{1, 44100}, 0));
        const AVCodecContext* codec = writer.audioCodecContext();
        ASSERT_NE(codec, nullptr);
        EXPECT_STREQ(codec->codec->name, "aac");
        EXPECT_EQ(codec->sample_fmt, avcodec_find_encoder_by_name("aac")->sample_fmts[0]);
        EXPECT_EQ(codec->bit_rate, 128000);
        ASSERT_TRUE(writer.open());
        // One second in 1024-sample blocks; the last block is shorter.
        for (int64_t first = 0; first < 44100; first += 1024) {
            // 44100 is 43 * 1024 + 68, so the 44th block carries 68 samples.
            int samples = static_cast<int>(std::min<int64_t>(1024, 44100 - first));
            auto block = kytest::sineFrame(44100, 2, samples, first, 440);
            ASSERT_EQ(writer.writeAudioFrame(block.get(), 0, nullptr), 0);
        }
        EXPECT_EQ(writer.finish(), 0);
        EXPECT_GT(writer.packetCount(), 40);
        EXPECT_TRUE(log.contains("FFAudioWriter finish to close and video mNumPacket: " +
                                 std::to_string(writer.packetCount())));
    }
    EXPECT_TRUE(log.contains("FFAudioWriter(): " + path));
    // Searched for after the inner block, because the writer has to be destroyed first.
    EXPECT_TRUE(log.contains("Audio writer release finish"));

    kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    ASSERT_EQ(probe.streams().size(), 1u);
    const auto& stream = probe.streams()[0];
    EXPECT_EQ(stream.codecName, "aac");
    EXPECT_EQ(stream.sampleRate, 44100);
    EXPECT_EQ(stream.channels, 2);
    EXPECT_NEAR(stream.duration, 1.0, 0.05);
}

TEST(FFAudioWriterTest, MissingEncoderAndUnopenedFileAreReported) {
    kytest::TempDir dir;
    const std::string path = dir.file("fdk.m4a");
    kytest::LogCapture log;
    FFAudioWriter writer(path);
    // Where the encoder exists the refusal cannot be provoked, so the test is skipped.
    if (avcodec_find_encoder_by_name("libfdk_aac")) GTEST_SKIP() << "this FFmpeg has libfdk_aac";
    EXPECT_FALSE(writer.addAudioStream(128000, 44100, 2, AVRational{1, 44100}, 1));
    EXPECT_TRUE(log.contains("Could not find encoder: libfdk_aac "));
    EXPECT_EQ(writer.audioCodecContext(), nullptr);
    auto block = kytest::sineFrame(44100, 2, 1024, 0, 440);
    EXPECT_EQ(writer.writeAudioFrame(block.get(), 0, nullptr), -1);
    // Without a stream or an open file, finish gives 1 instead of 0 and creates nothing on disk.
    EXPECT_EQ(writer.finish(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}
