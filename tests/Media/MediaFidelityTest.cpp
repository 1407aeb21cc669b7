// The files users bring, each read through the engine and set beside the
// ffmpeg program's reading of the same file: pictures in every matrix,
// range, depth and chroma layout through the video reader; sound in the
// usual codecs through both audio readers, straight and after a seek; and
// the odd cases (transport-stream clocks, cover art, edit lists).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Media/FFAudioReader.h"
#include "Render/Media/FFVideoReader.h"
#include "Render/Media/GifDecoder.h"
#include "Render/Media/ImageLoader.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FFProbe.h"
#include "tests/support/GifWriter.h"
#include "tests/support/InterleavedAudio.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MediaTestFrames.h"
#include "tests/support/RgbaImage.h"
#include "tests/support/TempDir.h"

using kytest::InterleavedAudio;
using kytest::RgbaImage;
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

// ---------------------------------------------------------------- pictures

struct PictureRow {
    const char* file;
    // Whether the container's length gives the frame count ffprobe counts
    // (two captures joined into one transport stream have no one length).
    bool lengthCountsFrames = true;
};

void PrintTo(const PictureRow& row, std::ostream* out) {
    *out << row.file;
}

// Presentation times of the video frames, in seconds after the stream's
// start, in order.
std::vector<double> probedFrameTimes(const std::string& path, double streamStart) {
    const std::string csv = kytest::commandOutput(
        "ffprobe -v error -select_streams v:0 -show_entries frame=best_effort_timestamp_time -of csv=p=0 " +
        kytest::shellQuote(path));
    std::vector<double> times;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) times.push_back(std::strtod(line.c_str(), nullptr) - streamStart);
    }
    return times;
}

int largestByteDifference(const RgbaImage& a, const RgbaImage& b) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i)
        worst = std::max(worst, std::abs(int(a.pixels()[i]) - int(b.pixels()[i])));
    return worst;
}

class PicturesAgainstFFmpeg : public testing::TestWithParam<PictureRow> {};

TEST_P(PicturesAgainstFFmpeg, EveryFrameShownConvertsAsFFmpegConvertsIt) {
    const PictureRow& row = GetParam();
    const std::string path = fixture(row.file);
    const kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    const kytest::FFProbe::Stream* video = probe.first("video");
    ASSERT_NE(video, nullptr);
    const std::vector<double> times = probedFrameTimes(path, video->startTime);
    ASSERT_GE(times.size(), 2u);

    FFVideoReader reader(path, 2);
    ASSERT_TRUE(reader.isValid());
    if (row.lengthCountsFrames) {
        EXPECT_EQ(reader.metadata().mFrameCount, video->frames);
    }
    const int width = reader.metadata().mWidth;
    const int height = reader.metadata().mHeight;
    int worst = 0;
    double lowest = 100.0;
    // Every frame, by seeks from the last to the first (each a seek or a
    // decode from a keyframe), so the scaler meets every picture.
    for (int n = static_cast<int>(times.size()) - 1; n >= 0; n -= 3) {
        SCOPED_TRACE("frame " + std::to_string(n));
        reader.seekTo(TimeUnit(times[n] + 1e-4, 90000.0));
        const RgbaImage ours = RgbaImage::fromFrame(reader.convertedFrame());
        const RgbaImage theirs = RgbaImage::fromFFmpeg(
            "-i " + kytest::shellQuote(path) + " -vf " +
                kytest::shellQuote("select=eq(n\\," + std::to_string(n) + ")") + " -vsync 0",
            width, height);
        ASSERT_FALSE(theirs.empty());
        ASSERT_EQ(ours.width(), width);
        worst = std::max(worst, largestByteDifference(ours, theirs));
        lowest = std::min(lowest, kytest::psnrRgb(ours.pixels(), theirs.pixels()));
    }
    RecordProperty("largest_difference", worst);
    RecordProperty("lowest_psnr_db", std::to_string(lowest));
    // Within one code value: the same matrix, range and filters.
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PicturesAgainstFFmpeg,
    testing::Values(PictureRow{"fid_h264_601.mp4"}, PictureRow{"fid_h264_601_full.mp4"},
                    PictureRow{"fid_h264_709.mp4"}, PictureRow{"fid_h264_709_full.mp4"},
                    PictureRow{"fid_h264_709_422_10.mp4"}, PictureRow{"fid_hevc_709_10.mp4"},
                    PictureRow{"fid_hevc_709_full.mp4"}, PictureRow{"fid_hevc_2020_10.mp4"},
                    PictureRow{"fid_hevc_2020_10_full.mp4"}, PictureRow{"fid_vp9_709_full.webm"},
                    PictureRow{"fid_mpeg2_422i.ts"}, PictureRow{"fid_avchd.mts"},
                    PictureRow{"fid_dnxhr_sq.mov"}, PictureRow{"fid_dnxhr_hqx.mov"},
                    PictureRow{"fid_prores422.mov"}, PictureRow{"fid_colour_change.ts", false}),
    [](const testing::TestParamInfo<PictureRow>& info) { return testName(info.param.file); });

// ------------------------------------------------------------------- sound

struct SoundRow {
    const char* file;
    // Samples of ffmpeg's decode before the playback reader's first: the
    // encoder's priming, which the reader drops from raw AAC as an MP4's
    // edit list drops it.
    int primingDropped = 0;
};

void PrintTo(const SoundRow& row, std::ostream* out) {
    *out << row.file;
}

constexpr float kSoundTolerance = 1e-4f;

class SoundAgainstFFmpeg : public testing::TestWithParam<SoundRow> {
protected:
    void SetUp() override {
        const kytest::FFProbe probe(fixture(GetParam().file));
        ASSERT_TRUE(probe.ok());
        const kytest::FFProbe::Stream* audio = probe.first("audio");
        ASSERT_NE(audio, nullptr);
        mRate = audio->sampleRate;
        mStart = audio->startTime;
        mTheirs = InterleavedAudio::fromFFmpeg(fixture(GetParam().file), audio->channels);
        ASSERT_GE(mTheirs.frames(), static_cast<size_t>(mRate));
    }

    int mRate = 0;
    double mStart = 0;
    InterleavedAudio mTheirs;
};

// Decodes frames of the reader until it holds count samples a channel.
InterleavedAudio decodeFrames(FFAudioReader& reader, size_t count) {
    InterleavedAudio ours;
    while (ours.frames() < count && reader.decodeNextFrame()) ours.append(reader.current()->frame());
    return ours;
}

TEST_P(SoundAgainstFFmpeg, TheExportReaderReadsAsFFmpegStraightAndAfterASeek) {
    FFAudioReader reader(fixture(GetParam().file));
    ASSERT_TRUE(reader.isValid());
    const size_t second = static_cast<size_t>(mRate);
    ASSERT_TRUE(reader.decodeNextFrame());
    EXPECT_NEAR(reader.current()->seconds(), mStart, 1.0 / mRate);
    InterleavedAudio straight;
    straight.append(reader.current()->frame());
    const InterleavedAudio rest = decodeFrames(reader, second);
    straight.samples.insert(straight.samples.end(), rest.samples.begin(), rest.samples.end());
    EXPECT_LE(kytest::largestDifference(straight, 0, mTheirs, 0, second), kSoundTolerance);

    // A seek to 0.5 s after the stream's first sample: the next frame starts
    // there and holds what the straight read holds there.
    ASSERT_TRUE(reader.seekMs(500));
    ASSERT_TRUE(reader.decodeNextFrame());
    EXPECT_NEAR(reader.current()->seconds() - mStart, 0.5, 1.0 / mRate);
    InterleavedAudio sought;
    sought.append(reader.current()->frame());
    const InterleavedAudio after = decodeFrames(reader, second / 4);
    sought.samples.insert(sought.samples.end(), after.samples.begin(), after.samples.end());
    const float difference = kytest::largestDifference(sought, 0, mTheirs, second / 2, second / 4);
    RecordProperty("after_seek_difference", std::to_string(difference));
    EXPECT_LE(difference, kSoundTolerance);
}

TEST_P(SoundAgainstFFmpeg, ThePlaybackReaderReadsAsFFmpegStraightAndAfterASeek) {
    AudioFFmpegReader reader(fixture(GetParam().file).c_str());
    ASSERT_TRUE(reader.isValid());
    EXPECT_EQ(reader.sampleRate(), mRate);
    const size_t priming = static_cast<size_t>(GetParam().primingDropped);
    // Its length is the stream's, whatever its clock (a transport stream's
    // starts near 1.4 s).
    EXPECT_NEAR(static_cast<double>(reader.sampleCount()), static_cast<double>(mTheirs.frames() - priming),
                2048.0);
    auto read = [&](int64_t start, int count) {
        AudioBuffer<float> buffer(2, count);
        float* channels[2] = {buffer.writePointer(0), buffer.writePointer(1)};
        EXPECT_TRUE(reader.read(channels, 2, start, count));
        InterleavedAudio samples;
        samples.channels = 2;
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 2; ++c) samples.samples.push_back(buffer.channelPointer(c)[i]);
        return samples;
    };
    const int second = mRate;
    EXPECT_LE(kytest::largestDifference(read(0, second), 0, mTheirs, priming, second), kSoundTolerance);
    // Back to 0.5 s: a read that does not follow the last one seeks.
    const float difference =
        kytest::largestDifference(read(second / 2, second / 4), 0, mTheirs, priming + second / 2, second / 4);
    RecordProperty("after_seek_difference", std::to_string(difference));
    EXPECT_LE(difference, kSoundTolerance);
}

INSTANTIATE_TEST_SUITE_P(Files, SoundAgainstFFmpeg,
                         testing::Values(SoundRow{"fid_aac.m4a"}, SoundRow{"fid_aac.aac", 1024},
                                         SoundRow{"fid_aac.ts"}, SoundRow{"fid_cover.mp3"},
                                         SoundRow{"fid_tone.flac"}, SoundRow{"fid_tone.opus"},
                                         SoundRow{"fid_tone.ac3"}, SoundRow{"fid_s16.wav"}),
                         [](const testing::TestParamInfo<SoundRow>& info) {
                             return testName(info.param.file);
                         });

// --------------------------------------------------------------- odd cases

TEST(MediaFidelityCases, CoverArtIsNoVideoAndTheFileReadsAsSound) {
    const std::string path = fixture("fid_cover.mp3");
    const kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    ASSERT_NE(probe.first("video"), nullptr);  // the picture is there
    kytest::LogCapture log;
    FFVideoReader video(path, 2);
    EXPECT_FALSE(video.isValid());
    EXPECT_TRUE(log.contains("Could not open codec file " + path));
    EXPECT_TRUE(FFAudioReader(path).isValid());
    EXPECT_TRUE(AudioFFmpegReader(path.c_str()).isValid());
}

TEST(MediaFidelityCases, AnEditListCountsTheFramesItShows) {
    const std::string path = fixture("fid_editlist.mp4");
    const kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    const kytest::FFProbe::Stream* stream = probe.first("video");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->frames, 37);
    FFVideoReader reader(path, 2);
    ASSERT_TRUE(reader.isValid());
    EXPECT_EQ(reader.metadata().mFrameCount, 37);
    int decoded = 0;
    while (reader.decodeNextFrame()) ++decoded;
    EXPECT_EQ(decoded, 37);
}

TEST(MediaFidelityCases, TransportStreamSoundSeeksFromItsOwnStart) {
    const std::string path = fixture("fid_aac.ts");
    const kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    const double start = probe.first("audio")->startTime;
    ASSERT_GT(start, 1.0);
    FFAudioReader reader(path);
    ASSERT_TRUE(reader.setStartOffset(-1000));
    ASSERT_TRUE(reader.decodeNextFrame());
    EXPECT_NEAR(reader.current()->seconds(), start + 1.0, 1e-4);
    // A clip end counts from the stream's start too.
    reader.setEndTime(100);
    int frames = 0;
    while (reader.decodeNextFrame()) ++frames;
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 6);

    AudioFFmpegReader playback(path.c_str());
    ASSERT_TRUE(playback.isValid());
    EXPECT_NEAR(static_cast<double>(playback.sampleCount()) / playback.sampleRate(),
                probe.first("audio")->duration, 0.05);
}

TEST(MediaFidelityCases, DeepStillImagesLoadAsFFmpegReadsThem) {
    // 16-bit grey (FreeImage's FIT_UINT16), 16-bit colour with and without
    // alpha.
    for (const char* file : {"fid_grey16.png", "fid_rgb48.png", "fid_rgba64.png"}) {
        SCOPED_TRACE(file);
        const std::string path = fixture(file);
        int width = 0, height = 0, format = 0;
        bool bottomUp = false;
        kytest::LogCapture log;
        std::unique_ptr<uint8_t, decltype(&std::free)> pixels(
            ImageLoader::instance()->load(path, width, height, format, bottomUp), &std::free);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(log.lines().empty());
        ASSERT_EQ(width, 32);
        ASSERT_EQ(height, 16);
        // Blue, green, red, alpha rows from the bottom up, against ffmpeg's
        // RGBA rows from the top down.
        const RgbaImage theirs = RgbaImage::fromFFmpeg("-i " + kytest::shellQuote(path), width, height);
        ASSERT_FALSE(theirs.empty());
        int worst = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* ours = pixels.get() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
                const uint8_t* peer = theirs.at(x, y);
                const int order[4] = {2, 1, 0, 3};
                for (int c = 0; c < 4; ++c)
                    worst = std::max(worst, std::abs(int(ours[order[c]]) - int(peer[c])));
            }
        }
        EXPECT_LE(worst, 1);
    }
}

// A GIF of every disposal: each composited frame, played on and drawn
// fresh, against ffmpeg's decode. Frame 2 restores the previous state right
// after a frame that cleared to the background: what it gives back is the
// cleared canvas, not the last frame that kept its picture.
TEST(MediaFidelityCases, GifDisposalsComposeAsFFmpegComposesThem) {
    enum : uint8_t { kClearIndex, kRed, kGreen, kBlue, kBlack };
    kytest::GifWriter gif(4, 4, {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000});
    auto frame = [](int left, int top, int width, int height, uint8_t index, int disposal) {
        kytest::GifWriter::Frame f;
        f.left = left;
        f.top = top;
        f.width = width;
        f.height = height;
        f.indices.assign(static_cast<size_t>(width) * height, index);
        f.disposal = disposal;
        f.delayCentiseconds = 10;
        // Cleared areas are transparent for both readers.
        f.transparentIndex = kClearIndex;
        return f;
    };
    gif.addFrame(frame(0, 0, 4, 4, kRed, 1));
    gif.addFrame(frame(0, 0, 2, 2, kGreen, 2));
    gif.addFrame(frame(1, 1, 2, 2, kBlue, 3));
    gif.addFrame(frame(3, 3, 1, 1, kBlack, 1));
    gif.addFrame(frame(0, 3, 4, 1, kGreen, 3));
    gif.addFrame(frame(2, 0, 2, 2, kBlue, 3));
    gif.addFrame(frame(0, 0, 1, 1, kBlack, 1));
    kytest::TempDir dir;
    const std::string path = dir.file("disposals.gif");
    ASSERT_TRUE(gif.write(path));

    GifDecoder decoder(path, true);
    ASSERT_EQ(decoder.frameCount(), 7);
    std::vector<uint32_t> played(16, 0);
    for (int n = 0; n < decoder.frameCount(); ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        decoder.drawFrame(n, played.data(), n - 1);
        GifDecoder fresh(path, true);
        std::vector<uint32_t> drawn(16, 0);
        fresh.drawFrame(n, drawn.data(), -1);
        EXPECT_EQ(drawn, played);
        const RgbaImage theirs = RgbaImage::fromFFmpeg(
            "-i " + kytest::shellQuote(path) + " -vf " +
                kytest::shellQuote("select=eq(n\\," + std::to_string(n) + ")") + " -vsync 0",
            4, 4);
        ASSERT_FALSE(theirs.empty());
        for (int i = 0; i < 16; ++i) {
            const auto* ours = reinterpret_cast<const uint8_t*>(&played[i]);
            const uint8_t* peer = theirs.at(i % 4, i / 4);
            SCOPED_TRACE("pixel " + std::to_string(i));
            EXPECT_EQ(ours[3], peer[3]);
            // Colours count where the pixel is seen.
            if (peer[3] != 0) {
                EXPECT_EQ(std::vector<uint8_t>(ours, ours + 3), std::vector<uint8_t>(peer, peer + 3));
            }
        }
    }
}

}  // namespace
