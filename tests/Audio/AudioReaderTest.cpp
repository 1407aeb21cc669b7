// Audio readers over generated files: decoding to planar float by sample
// number (channels, silence before the start and past the end, lengths of
// raw ADTS and MP4 AAC, frames longer than the decode buffer), the
// subsection and sequence readers and the looping reader source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Audio/AudioReaderSource.h"
#include "Render/Audio/AudioSequenceReader.h"
#include "Render/Audio/AudioSubsectionReader.h"
#include "tests/support/AudioTestSources.h"
#include "tests/support/FFProbe.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Audio;
using kytest::audioFixture;

namespace {

// Reads count samples from start into a fresh stereo buffer.
std::unique_ptr<AudioBuffer<float>> readStereo(AudioReader& reader, int64_t start, int count) {
    auto buffer = std::make_unique<AudioBuffer<float>>(2, count);
    buffer->clear();
    reader.read(buffer.get(), 0, count, start, true, true);
    return buffer;
}

// The ramp files hold n / 2^20 at sample n.
float ramp(int64_t n) {
    return static_cast<float>(n) / 1048576.0f;
}

TEST(AudioFFmpegReader, AMonoFileReadsIntoBothChannelsAsStored) {
    const std::vector<float> stored = kytest::rawFloats(audioFixture("audio_mono441.f32"));
    ASSERT_EQ(stored.size(), 88200u);
    AudioFFmpegReader reader(audioFixture("audio_mono441.wav").c_str());
    ASSERT_TRUE(reader.isValid());
    EXPECT_EQ(reader.numChannels(), 1u);
    EXPECT_EQ(reader.sampleRate(), 44100.0);
    EXPECT_EQ(reader.sampleCount(), 88200);
    EXPECT_TRUE(reader.floatSamples());
    const auto buffer = readStereo(reader, 0, 4410);
    for (int i = 0; i < 4410; ++i) {
        ASSERT_NEAR(buffer->channelPointer(0)[i], stored[i], 1e-7f) << i;
        ASSERT_EQ(buffer->channelPointer(1)[i], buffer->channelPointer(0)[i]) << i;
    }
    // 441 Hz at 44100 Hz: a period of 100 samples.
    EXPECT_NEAR(buffer->channelPointer(0)[25], buffer->channelPointer(0)[125], 1e-4f);
}

TEST(AudioFFmpegReader, SixChannelsAreReportedAndTheFirstTwoDelivered) {
    AudioFFmpegReader reader(audioFixture("audio_six.wav").c_str());
    ASSERT_TRUE(reader.isValid());
    EXPECT_EQ(reader.numChannels(), 6u);
    EXPECT_EQ(reader.sampleRate(), 48000.0);
    const auto buffer = readStereo(reader, 1000, 512);
    for (int i = 0; i < 512; i += 73) {
        EXPECT_NEAR(buffer->channelPointer(0)[i], 0.1f, 1e-4f);
        EXPECT_NEAR(buffer->channelPointer(1)[i], 0.2f, 1e-4f);
    }
    // Into six channels of a buffer the reader puts its first two; the
    // others stay silent.
    AudioBuffer<float> wide(6, 64);
    reader.read(&wide, 0, 64, 0, true, true);
    EXPECT_NEAR(wide.channelPointer(1)[10], 0.2f, 1e-4f);
    for (int c = 2; c < 6; ++c) EXPECT_EQ(wide.channelPointer(c)[10], 0.0f) << c;
}

TEST(AudioFFmpegReader, BeforeTheStartAndPastTheEndIsSilence) {
    AudioFFmpegReader reader(audioFixture("audio_ramp44k.wav").c_str());
    ASSERT_TRUE(reader.isValid());
    const auto early = readStereo(reader, -100, 200);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(early->channelPointer(0)[i], 0.0f) << i;
    for (int i = 100; i < 200; ++i) ASSERT_EQ(early->channelPointer(1)[i], ramp(i - 100)) << i;

    const int64_t length = reader.sampleCount();
    EXPECT_EQ(length, 4 * 44100);
    AudioBuffer<float> late(2, 300);
    float* table[2] = {late.writePointer(0), late.writePointer(1)};
    EXPECT_TRUE(reader.read(table, 2, length - 100, 300));
    EXPECT_EQ(late.channelPointer(0)[99], ramp(length - 1));
    for (int i = 100; i < 300; ++i) ASSERT_EQ(late.channelPointer(0)[i], 0.0f) << i;
    EXPECT_TRUE(reader.read(table, 2, length + 5000, 300));
    EXPECT_EQ(late.channelPointer(1)[0], 0.0f);
}

TEST(AudioFFmpegReader, ReadsAnywhereAreSampleExact) {
    AudioFFmpegReader reader(audioFixture("audio_ramp44k.wav").c_str());
    for (const int64_t start : {int64_t{123456}, int64_t{7}, int64_t{90001}, int64_t{44100}}) {
        const auto buffer = readStereo(reader, start, 64);
        EXPECT_EQ(buffer->channelPointer(0)[0], ramp(start)) << start;
        EXPECT_EQ(buffer->channelPointer(0)[63], ramp(start + 63)) << start;
    }
}

// A video whose only key picture is its first: a demuxer that seeks every
// stream starts its pictures there, seconds before the sound sought. What
// a read deep into the clip finds is what a read straight through gives.
TEST(AudioFFmpegReader, AVideosSoundReadsDeepInAsStraightThrough) {
    const std::string video = audioFixture("audio_sounding_video_4s.mp4");
    AudioFFmpegReader straight(video.c_str());
    ASSERT_TRUE(straight.isValid());
    const auto through = readStereo(straight, 0, 4 * 44100 - 2048);
    for (const int64_t start : {int64_t{44100}, int64_t{3 * 44100}, int64_t{132300 + 777}}) {
        SCOPED_TRACE(start);
        AudioFFmpegReader fresh(video.c_str());
        const auto deep = readStereo(fresh, start, 1024);
        float worst = 0.0f;
        for (int i = 0; i < 1024; ++i)
            worst = std::max(worst,
                             std::fabs(deep->channelPointer(0)[i] - through->channelPointer(0)[start + i]));
        EXPECT_LE(worst, 1e-4f);
        float peak = 0.0f;
        for (int i = 0; i < 1024; ++i) peak = std::max(peak, std::fabs(deep->channelPointer(1)[i]));
        EXPECT_GT(peak, 0.1f) << "the tone, not silence";
    }
}

TEST(AudioFFmpegReader, RawAdtsCountsItsFramesAndMp4TakesTheStreamLength) {
    AudioFFmpegReader adts(audioFixture("audio_tone.aac").c_str());
    ASSERT_TRUE(adts.isValid());
    // Every frame of raw AAC holds 1024 samples; count them as ffprobe does.
    // The first is the encoder's priming, which the reader drops: no sound.
    const kytest::FFProbe probe(audioFixture("audio_tone.aac"));
    ASSERT_TRUE(probe.ok());
    const kytest::FFProbe::Stream* stream = probe.first("audio");
    ASSERT_NE(stream, nullptr);
    ASSERT_GT(stream->frames, 0);
    EXPECT_EQ(adts.sampleCount(), 1024 * (stream->frames - 1));

    AudioFFmpegReader mp4(audioFixture("audio_tone.m4a").c_str());
    ASSERT_TRUE(mp4.isValid());
    EXPECT_EQ(mp4.sampleCount(), 88200);
    // MP4 trims the encoder's priming itself: the tone starts at once.
    const auto buffer = readStereo(mp4, 0, 2048);
    float peak = 0.0f;
    for (int i = 0; i < 1024; ++i) peak = std::max(peak, std::fabs(buffer->channelPointer(0)[i]));
    EXPECT_GT(peak, 0.05f);
}

TEST(AudioFFmpegReader, FlacFramesLongerThanTheBufferReadExactly) {
    const std::vector<float> stored = kytest::rawFloats(audioFixture("audio_mono441.f32"));
    AudioFFmpegReader reader(audioFixture("audio_mono441.flac").c_str());
    ASSERT_TRUE(reader.isValid());
    EXPECT_EQ(reader.sampleCount(), 88200);
    // Reads across several 4608-sample frames, in odd pieces.
    AudioBuffer<float> buffer(2, 10000);
    float* table[2] = {buffer.writePointer(0), buffer.writePointer(1)};
    ASSERT_TRUE(reader.read(table, 2, 0, 777));
    float* rest[2] = {table[0] + 777, table[1] + 777};
    ASSERT_TRUE(reader.read(rest, 2, 777, 10000 - 777));
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(buffer.channelPointer(0)[i], stored[i]) << i;
    // A seek into the middle of a frame.
    const auto later = readStereo(reader, 50001, 100);
    EXPECT_EQ(later->channelPointer(1)[0], stored[50001]);
}

// The reader's failures are warnings of the engine log (standard error),
// each naming the file.
TEST(AudioFFmpegReader, AMissingFileIsInvalidAndSaysSoInTheEngineLog) {
    kytest::LogCapture messages;
    AudioFFmpegReader reader("/no/such/sound.wav");
    EXPECT_FALSE(reader.isValid());
    ASSERT_EQ(messages.lines().size(), 1u);
    const std::string line = messages.lines()[0];
    EXPECT_NE(line.find(" [WARN] [KYVideoEngineCore]: Could not open audio input file '/no/such/sound.wav' "
                        "(error 'No such file or directory')\n"),
              std::string::npos)
        << line;
    // Reads of an invalid reader are silent failures.
    AudioBuffer<float> buffer(2, 16);
    float* table[2] = {buffer.writePointer(0), buffer.writePointer(1)};
    buffer.channelPointer(0)[3] = 1.0f;
    reader.read(table, 2, 0, 16);
    EXPECT_EQ(buffer.channelPointer(0)[3], 0.0f);

    messages.clear();
    AudioFFmpegReader video(audioFixture("template_video_4s.mp4").c_str());
    EXPECT_FALSE(video.isValid());
    EXPECT_TRUE(messages.contains("Could not find audio stream in '" + audioFixture("template_video_4s.mp4") +
                                  "' (error 'Stream not found')"));
}

TEST(AudioSubsectionReader, AStretchReadsFromZeroAndIsSilentPastItsEnd) {
    auto* file = new AudioFFmpegReader(audioFixture("audio_ramp44k.wav").c_str());
    AudioSubsectionReader part(file, 1000, 500, true);
    ASSERT_TRUE(part.isValid());
    EXPECT_EQ(part.sampleCount(), 500);
    const auto buffer = readStereo(part, 0, 600);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 500; ++i) ASSERT_EQ(buffer->channelPointer(c)[i], ramp(1000 + i)) << i;
        for (int i = 500; i < 600; ++i) ASSERT_EQ(buffer->channelPointer(c)[i], 0.0f) << i;
    }
    // A stretch past the source's end is cut to it.
    part.setSubsection(4 * 44100 - 10, 1000);
    EXPECT_EQ(part.sampleCount(), 10);
    part.setSubsection(5 * 44100, 1000);
    EXPECT_EQ(part.sampleCount(), 0);
}

TEST(AudioReaderSource, ALoopWrapsInsideTheBlockAsOftenAsItNeeds) {
    auto* file = new AudioFFmpegReader(audioFixture("audio_ramp44k.wav").c_str());
    AudioReaderSource source(new AudioSubsectionReader(file, 0, 1000, true), true);
    source.setLoopOn(true);
    source.seekToSample(900);
    AudioBuffer<float> block(2, 300);
    source.fillBlock(AudioBlockRequest(block));
    for (int i = 0; i < 100; ++i) ASSERT_EQ(block.channelPointer(0)[i], ramp(900 + i)) << i;
    for (int i = 100; i < 300; ++i) ASSERT_EQ(block.channelPointer(1)[i], ramp(i - 100)) << i;
    EXPECT_EQ(source.readPosition(), 200);

    // A loop shorter than the block: periodic all through.
    auto* second = new AudioFFmpegReader(audioFixture("audio_ramp44k.wav").c_str());
    AudioReaderSource shortLoop(new AudioSubsectionReader(second, 0, 100, true), true);
    shortLoop.setLoopOn(true);
    AudioBuffer<float> wide(2, 250);
    for (int round = 0; round < 3; ++round) {
        shortLoop.fillBlock(AudioBlockRequest(wide));
        for (int i = 0; i < 250; ++i)
            ASSERT_EQ(wide.channelPointer(0)[i], ramp((round * 250 + i) % 100)) << round << " " << i;
    }
}

TEST(AudioReaderSource, ALoopOfNothingPlaysSilenceAndAPlainSourceRunsOn) {
    auto* file = new AudioFFmpegReader(audioFixture("audio_ramp44k.wav").c_str());
    AudioReaderSource empty(new AudioSubsectionReader(file, 0, 0, true), true);
    empty.setLoopOn(true);
    AudioBuffer<float> block(2, 64);
    block.writePointer(0)[5] = 1.0f;
    empty.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(0)[5], 0.0f);
    EXPECT_EQ(empty.readPosition(), 0);

    AudioReaderSource plain(new AudioFFmpegReader(audioFixture("audio_ramp44k.wav").c_str()), true);
    EXPECT_EQ(plain.totalSamples(), 4 * 44100);
    plain.seekToSample(10);
    plain.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(0)[0], ramp(10));
    EXPECT_EQ(plain.readPosition(), 74);
}

TEST(AudioSequenceReader, TwoFilesSwitchExactlyAtTheirBoundary) {
    AudioSequenceData data;
    data.mItems = {{1.0, audioFixture("audio_quarter1s.wav")}, {1.0, audioFixture("audio_minushalf1s.wav")}};
    AudioSequenceReader reader(data);
    ASSERT_TRUE(reader.isValid());
    EXPECT_EQ(reader.sampleCount(), 88200);
    EXPECT_EQ(reader.numChannels(), 1u);
    EXPECT_EQ(reader.segments().size(), 2u);
    // One read across the boundary: each file serves its own stretch.
    const auto buffer = readStereo(reader, 44100 - 1000, 2048);
    EXPECT_EQ(buffer->channelPointer(0)[999], 0.25f);
    EXPECT_EQ(buffer->channelPointer(0)[1000], -0.5f);
    EXPECT_EQ(buffer->channelPointer(1)[2047], -0.5f);

    AudioSequenceData none;
    none.mItems = {{0.0, audioFixture("audio_quarter1s.wav")}};
    EXPECT_FALSE(AudioSequenceReader(none).isValid());
}

TEST(AudioReader, LevelRangesSpanTheStretch) {
    AudioFFmpegReader reader(audioFixture("audio_ramp44k.wav").c_str());
    Range<float> levels[2];
    reader.readLevelRanges(1000, 10000, levels, 2);
    EXPECT_EQ(levels[0].start, ramp(1000));
    EXPECT_EQ(levels[0].end, ramp(10999));
    // Without copies a mono file's second channel reads as silence.
    EXPECT_EQ(levels[1], Range<float>(0.0f, 0.0f));
    reader.readLevelRanges(0, 0, levels, 2);
    EXPECT_EQ(levels[0], Range<float>());
}

}  // namespace
