// Sound at a clip's two ends, in every codec and container the audio
// readers take: a read back at the start after reading elsewhere gives what
// the first read gave (the decoder starts afresh where nothing before the
// first packet can pre-roll it), and a clip is as long as the sound that
// decodes, set beside ffmpeg's own decode of the file: no silence after it,
// none of it cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Media/FFAudioReader.h"
#include "Render/Media/Mp3EncoderPadding.h"
#include "tests/support/FFProbe.h"
#include "tests/support/FileBytes.h"
#include "tests/support/InterleavedAudio.h"

using kytest::InterleavedAudio;
using namespace KYVideoEngine::Core;
using KYVideoEngine::Audio::AudioBuffer;
using KYVideoEngine::Audio::AudioFFmpegReader;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

std::string testName(const char* file) {
    std::string name = file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

constexpr float kSoundTolerance = 1e-4f;
// Louder than an encoder's ringing past the end of the tone (an MP4's end
// padding rings at about 0.02), far below the tone itself.
constexpr float kAudible = 0.05f;

// Reads count samples from start through the playback reader, both
// channels.
InterleavedAudio readPlayback(AudioFFmpegReader& reader, int64_t start, int count) {
    AudioBuffer<float> buffer(2, count);
    float* channels[2] = {buffer.writePointer(0), buffer.writePointer(1)};
    EXPECT_TRUE(reader.read(channels, 2, start, count));
    InterleavedAudio samples;
    samples.channels = 2;
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 2; ++c) samples.samples.push_back(buffer.channelPointer(c)[i]);
    return samples;
}

// Decodes frames of the export reader until it holds count samples a
// channel.
InterleavedAudio decodeFrames(FFAudioReader& reader, size_t count) {
    InterleavedAudio ours;
    while (ours.frames() < count && reader.decodeNextFrame()) ours.append(reader.current()->frame());
    return ours;
}

// The loudest sample of any channel from the frame on.
float peakFrom(const InterleavedAudio& audio, size_t from) {
    float peak = 0.0f;
    for (size_t i = from * static_cast<size_t>(audio.channels); i < audio.samples.size(); ++i)
        peak = std::max(peak, std::fabs(audio.samples[i]));
    return peak;
}

// ------------------------------------------------- the start, read again

struct StartRow {
    const char* file;
};

void PrintTo(const StartRow& row, std::ostream* out) {
    *out << row.file;
}

class SoundAtTheStart : public testing::TestWithParam<StartRow> {
protected:
    std::string path() const { return fixture(GetParam().file); }
};

// 0.1 s: more than the frames the decoder's state reaches into (AC-3's
// first 256 samples, 1688 of a 5.1 file, AAC's first frame).
constexpr int kStartSamples = 4800;
// A read inside the pre-roll of the start, where a seek also reaches the
// first packet.
constexpr int kNearStart = 700;

TEST_P(SoundAtTheStart, ThePlaybackReaderReadsItAsAtFirstAfterReadingElsewhere) {
    AudioFFmpegReader reader(path().c_str());
    ASSERT_TRUE(reader.isValid());
    const auto rate = static_cast<int64_t>(reader.sampleRate());
    const InterleavedAudio first = readPlayback(reader, 0, kStartSamples);
    EXPECT_GT(peakFrom(first, 0), 0.1f);

    (void)readPlayback(reader, rate * 5 / 4, 4096);
    const InterleavedAudio again = readPlayback(reader, 0, kStartSamples);
    const float difference = kytest::largestDifference(again, 0, first, 0, kStartSamples);
    RecordProperty("start_difference", std::to_string(difference));
    EXPECT_LE(difference, kSoundTolerance);

    (void)readPlayback(reader, rate * 5 / 4, 4096);
    const InterleavedAudio near = readPlayback(reader, kNearStart, kStartSamples - kNearStart);
    EXPECT_LE(kytest::largestDifference(near, 0, first, kNearStart, kStartSamples - kNearStart),
              kSoundTolerance);
}

TEST_P(SoundAtTheStart, TheExportReaderReadsItAsAtFirstAfterReadingElsewhere) {
    FFAudioReader reader(path());
    ASSERT_TRUE(reader.isValid());
    const InterleavedAudio first = decodeFrames(reader, kStartSamples);
    ASSERT_GE(first.frames(), static_cast<size_t>(kStartSamples));

    ASSERT_TRUE(reader.seekMs(1250));
    (void)decodeFrames(reader, 4096);
    ASSERT_TRUE(reader.seekMs(0));
    const InterleavedAudio again = decodeFrames(reader, kStartSamples);
    const float difference = kytest::largestDifference(again, 0, first, 0, kStartSamples);
    RecordProperty("start_difference", std::to_string(difference));
    EXPECT_LE(difference, kSoundTolerance);

    // 15 ms in: the first frame after the seek starts there.
    ASSERT_TRUE(reader.seekMs(1250));
    (void)decodeFrames(reader, 4096);
    ASSERT_TRUE(reader.seekMs(15));
    const size_t skipped = reader.sampleRate() * 15 / 1000;
    const InterleavedAudio near = decodeFrames(reader, kStartSamples - skipped);
    EXPECT_LE(kytest::largestDifference(near, 0, first, skipped, kStartSamples - skipped), kSoundTolerance);
}

INSTANTIATE_TEST_SUITE_P(Files, SoundAtTheStart,
                         testing::Values(StartRow{"sound_ac3.ts"}, StartRow{"sound_tone.ac3"},
                                         StartRow{"sound_51.ac3"}, StartRow{"sound_aac.m4a"},
                                         StartRow{"sound_aac.aac"}, StartRow{"sound_lame.mp3"},
                                         StartRow{"sound_mp2.ts"}, StartRow{"sound_tone.flac"},
                                         StartRow{"sound_tone.opus"}, StartRow{"sound_s16.wav"}),
                         [](const testing::TestParamInfo<StartRow>& info) {
                             return testName(info.param.file);
                         });

// ------------------------------------------------------------ lengths

struct LengthRow {
    const char* file;
    // Samples of one frame of the codec: how far the length may be from
    // what ffmpeg decodes (an MP4's end padding, which ffmpeg keeps).
    int frame;
    // Samples of ffmpeg's decode before the playback reader's first: the
    // priming frame it drops from raw AAC.
    int primingDropped = 0;
};

void PrintTo(const LengthRow& row, std::ostream* out) {
    *out << row.file;
}

class SoundLength : public testing::TestWithParam<LengthRow> {
protected:
    void SetUp() override {
        const kytest::FFProbe probe(path());
        ASSERT_TRUE(probe.ok());
        const kytest::FFProbe::Stream* audio = probe.first("audio");
        ASSERT_NE(audio, nullptr);
        mRate = audio->sampleRate;
        mTheirs = InterleavedAudio::fromFFmpeg(path(), audio->channels);
        ASSERT_GT(mTheirs.frames(), static_cast<size_t>(mRate));
    }
    std::string path() const { return fixture(GetParam().file); }

    int mRate = 0;
    InterleavedAudio mTheirs;
};

TEST_P(SoundLength, ThePlaybackReaderIsAsLongAsTheSoundThatDecodes) {
    const LengthRow& row = GetParam();
    AudioFFmpegReader reader(path().c_str());
    ASSERT_TRUE(reader.isValid());
    const int64_t length = reader.sampleCount();
    const auto priming = static_cast<size_t>(row.primingDropped);
    const auto decoded = static_cast<int64_t>(mTheirs.frames() - priming);
    RecordProperty("length", std::to_string(length));
    RecordProperty("decoded", std::to_string(decoded));
    EXPECT_NEAR(static_cast<double>(length), static_cast<double>(decoded), row.frame);
    // No silence after the sound: the length claims nothing ffmpeg does not
    // decode, and its last samples are what ffmpeg decodes there.
    EXPECT_LE(length, decoded);
    // Read straight from the start: a seek near the end of AAC gives other
    // noise where the encoder substituted noise (the decoder draws it from a
    // generator that counts every frame since its start).
    constexpr size_t kTail = 2048;
    const InterleavedAudio all = readPlayback(reader, 0, static_cast<int>(length));
    const size_t tailStart = static_cast<size_t>(length) - kTail;
    EXPECT_LE(kytest::largestDifference(all, tailStart, mTheirs, priming + tailStart, kTail),
              kSoundTolerance);
    // None of the sound cut off: nothing is heard in ffmpeg's decode past it.
    EXPECT_LT(peakFrom(mTheirs, priming + static_cast<size_t>(length)), kAudible);
}

TEST_P(SoundLength, TheExportReaderIsAsLongAsTheSoundThatDecodes) {
    const LengthRow& row = GetParam();
    FFAudioReader reader(path());
    ASSERT_TRUE(reader.isValid());
    // It decodes the priming frame of raw AAC as ffmpeg does.
    const double decodedMs = 1000.0 * static_cast<double>(mTheirs.frames()) / mRate;
    const auto lengthMs = static_cast<double>(reader.durationMs());
    EXPECT_NEAR(lengthMs, decodedMs, 1000.0 * row.frame / mRate + 1.0);
    EXPECT_LE(lengthMs, decodedMs + 1.0);
    const auto end = static_cast<size_t>(std::ceil((lengthMs + 1.0) * mRate / 1000.0));
    EXPECT_LT(peakFrom(mTheirs, end), kAudible);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SoundLength,
    testing::Values(LengthRow{"sound_ac3.ts", 1536}, LengthRow{"sound_mp2.ts", 1152},
                    LengthRow{"sound_mp2.mpg", 1152}, LengthRow{"sound_lame.mp3", 1152},
                    LengthRow{"sound_tone.opus", 960}, LengthRow{"sound_aac.aac", 1024, 1024},
                    LengthRow{"sound_aac.m4a", 1024}, LengthRow{"sound_tone.ac3", 1536},
                    LengthRow{"sound_tone.flac", 4608}, LengthRow{"sound_s16.wav", 1024}),
    [](const testing::TestParamInfo<LengthRow>& info) { return testName(info.param.file); });

// ----------------------------------------------- the MP3 encoder's numbers

// The LAME header's delay and padding, as FFmpeg takes them: a file with one
// names them; one without an info frame, a cut-off header and a header of
// another encoder name none.
TEST(Mp3EncoderPaddingTest, TheInfoFrameNamesTheDelayAndPaddingFFmpegDrops) {
    const std::string path = fixture("sound_lame.mp3");
    const auto padding = readMp3EncoderPadding(path);
    ASSERT_TRUE(padding.has_value());
    // FFmpeg's demuxer marks the start it drops as the stream's start.
    const kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    EXPECT_NEAR(probe.first("audio")->startTime * 48000.0, static_cast<double>(padding->leadingSamples()),
                0.5);
    EXPECT_GT(padding->padding, 0);

    EXPECT_FALSE(readMp3EncoderPadding(fixture("sound_tone.flac")).has_value());
    EXPECT_FALSE(readMp3EncoderPadding(fixture("no_such_file.mp3")).has_value());
    std::string bytes = kytest::fileString(path);
    const size_t info = bytes.find("Info");
    ASSERT_NE(info, std::string::npos);
    const size_t frame = bytes.find('\xFF');
    ASSERT_LT(frame, info);
    const auto* start = reinterpret_cast<const uint8_t*>(bytes.data()) + frame;
    EXPECT_TRUE(mp3EncoderPadding(start, 200).has_value());
    EXPECT_FALSE(mp3EncoderPadding(start, info - frame + 20).has_value());
    const size_t name = bytes.find("Lavf", info);
    ASSERT_NE(name, std::string::npos);
    bytes.replace(name, 4, "Xyz0");
    EXPECT_FALSE(mp3EncoderPadding(reinterpret_cast<const uint8_t*>(bytes.data()) + frame, 200).has_value());
}

}  // namespace
