// The video reader against the ffmpeg programs, over the kinds of files that
// cameras, screen recorders, broadcast captures and other editors write:
// lengths and frame counts as ffprobe gives them, and the pictures that seeks
// show as ffmpeg decodes the same frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Render/Media/FFAlphaDecoder.h"
#include "Render/Media/FFAudioReader.h"
#include "Render/Media/FFTransparentVideoWriter.h"
#include "Render/Media/FFVideoReader.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FFProbe.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MediaTestFrames.h"
#include "tests/support/RgbaImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransportStreamCuts.h"

using kytest::RgbaImage;
using namespace KYVideoEngine::Core;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// Fine enough that every frame time of the fixtures is a whole frame of it.
constexpr double kTimeRate = 90000.0;

TimeUnit at(double seconds) {
    return TimeUnit(seconds, kTimeRate);
}

// How a row's pictures must match ffmpeg's.
enum class Match {
    Exact,  // subsampled sources: the same bytes
    Close,  // PSNR >= 40 dB and alpha within 2/255
};

struct Row {
    const char* file;
    Match match;
    // Decoder options put before ffmpeg's -i: FFmpeg's own VP8 decoder
    // drops the alpha that the reader shows.
    const char* peerInput = "";
    // ffprobe's container duration counts the empty edit before the first
    // frame; the length is the stream's.
    bool lengthFromStream = false;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.file;
}

// Presentation times of every frame of the video stream, in seconds after
// the stream's start, in presentation order.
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

// Frame n as ffmpeg decodes and converts it by default.
RgbaImage ffmpegFrame(const Row& row, int n, int width, int height) {
    return RgbaImage::fromFFmpeg(
        std::string(row.peerInput) + " -i " + kytest::shellQuote(fixture(row.file)) + " -vf " +
            kytest::shellQuote("select=eq(n\\," + std::to_string(n) + ")") + " -vsync 0",
        width, height);
}

int maxAlphaDifference(const RgbaImage& a, const RgbaImage& b) {
    int worst = 0;
    for (size_t i = 3; i < a.pixels().size(); i += 4)
        worst = std::max(worst, std::abs(int(a.pixels()[i]) - int(b.pixels()[i])));
    return worst;
}

void expectSamePicture(const RgbaImage& ours, const RgbaImage& theirs, Match match) {
    ASSERT_FALSE(theirs.empty());
    ASSERT_EQ(ours.width(), theirs.width());
    ASSERT_EQ(ours.height(), theirs.height());
    if (match == Match::Exact) {
        EXPECT_EQ(ours.meanAbsDiff(theirs), 0.0);
    } else {
        EXPECT_GE(kytest::psnrRgb(ours.pixels(), theirs.pixels()), 40.0);
        EXPECT_LE(maxAlphaDifference(ours, theirs), 2);
    }
}

// The reader's current frame, in seconds after the stream's start.
double shownTime(const FFVideoReader& reader) {
    const FFStreamProbe stream = reader.streamProbe();
    const double start = static_cast<double>(stream.mStartPts) * av_q2d(stream.mStream->time_base);
    return reader.current()->mSeconds - start;
}

// Every picture the reader decodes from the file, in order.
std::vector<RgbaImage> decodedPictures(const std::string& path) {
    std::vector<RgbaImage> pictures;
    FFVideoReader reader(path, 2);
    while (reader.decodeNextFrame()) pictures.push_back(RgbaImage::fromFrame(reader.convertedFrame()));
    return pictures;
}

bool holds(const std::vector<RgbaImage>& pictures, const RgbaImage& picture) {
    for (const RgbaImage& candidate : pictures) {
        if (candidate.meanAbsDiff(picture) == 0.0) return true;
    }
    return false;
}

class ReaderAgainstFFmpeg : public testing::TestWithParam<Row> {};

TEST_P(ReaderAgainstFFmpeg, LengthFramesAndSeeksMatch) {
    const Row& row = GetParam();
    const std::string path = fixture(row.file);
    const kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    const kytest::FFProbe::Stream* video = probe.first("video");
    ASSERT_NE(video, nullptr);

    FFVideoReader reader(path, 2);
    ASSERT_TRUE(reader.isValid());
    const VideoSourceMetadata& m = reader.metadata();
    EXPECT_NEAR(m.mDuration, row.lengthFromStream ? video->duration : probe.duration(), 1e-3);
    EXPECT_EQ(m.mFrameCount, video->frames);
    const int width = m.mWidth;
    const int height = m.mHeight;

    const std::vector<double> times = probedFrameTimes(path, video->startTime);
    ASSERT_EQ(static_cast<int64_t>(times.size()), video->frames);
    const int last = static_cast<int>(times.size()) - 1;
    const int frames[] = {0, last / 2, last};
    std::vector<RgbaImage> peers;
    for (int n : frames) peers.push_back(ffmpegFrame(row, n, width, height));

    auto expectFrame = [&](FFVideoReader& r, size_t which, const char* how) {
        SCOPED_TRACE(std::string(how) + " frame " + std::to_string(frames[which]));
        ASSERT_TRUE(r.current()->mHasFrame);
        EXPECT_NEAR(shownTime(r), times[frames[which]], 1e-4);
        expectSamePicture(RgbaImage::fromFrame(r.convertedFrame()), peers[which], row.match);
    };
    // Each frame time from a fresh reader.
    for (size_t i = 0; i < peers.size(); ++i) {
        FFVideoReader fresh(path, 2);
        fresh.seekTo(at(times[frames[i]]));
        expectFrame(fresh, i, "fresh");
    }
    // Back from the last frame to the middle and to 0, then on to the end.
    FFVideoReader back(path, 2);
    back.seekTo(at(times[last]));
    back.seekTo(at(times[frames[1]]));
    expectFrame(back, 1, "backward");
    back.seekTo(at(0.0));
    expectFrame(back, 0, "backward");
    back.seekTo(at(times[last]));
    expectFrame(back, 2, "after a backward seek");
}

INSTANTIATE_TEST_SUITE_P(
    Containers, ReaderAgainstFFmpeg,
    testing::Values(Row{"table_h264.mp4", Match::Exact}, Row{"table_h264_bframes.mp4", Match::Exact},
                    Row{"table_h264.mkv", Match::Exact}, Row{"table_h264.ts", Match::Exact},
                    Row{"table_mpeg2.ts", Match::Exact}, Row{"table_start35.mp4", Match::Exact, "", true},
                    Row{"table_start114.ts", Match::Exact}, Row{"table_no_editlist.mp4", Match::Exact},
                    Row{"table_vp9.webm", Match::Exact},
                    Row{"table_vp8_alpha.webm", Match::Exact, "-c:v libvpx"},
                    Row{"table_vp9_alpha.webm", Match::Exact, "-c:v libvpx-vp9"},
                    Row{"table_prores4444.mov", Match::Close}, Row{"table_h264_444.mp4", Match::Close},
                    Row{"table_mjpeg.avi", Match::Exact}, Row{"table_vfr.mp4", Match::Exact}),
    [](const testing::TestParamInfo<Row>& info) {
        std::string name = info.param.file;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(FFVideoReaderStart, SeekToFrameLandsOnTheAskedFrameWhateverTheStart) {
    for (const char* file : {"table_start35.mp4", "table_start114.ts", "table_h264.ts", "table_h264.mp4"}) {
        SCOPED_TRACE(file);
        FFVideoReader reader(fixture(file), 2);
        ASSERT_TRUE(reader.isValid());
        for (int frame : {25, 37, 3, 0, 49}) {
            SCOPED_TRACE(frame);
            EXPECT_TRUE(reader.seekToFrame(frame));
            EXPECT_NEAR(shownTime(reader), frame / 25.0, 1e-4);
        }
        EXPECT_TRUE(reader.seekExact(1200000));
        EXPECT_NEAR(shownTime(reader), 1.2, 1e-4);
    }
}

TEST(FFVideoReaderStart, AudioLengthIgnoresWhereTheClockStarts) {
    const std::string path = fixture("table_aac.ts");
    const kytest::FFProbe probe(path);
    ASSERT_TRUE(probe.ok());
    ASSERT_GT(probe.startTime(), 1.0);
    FFAudioReader reader(path);
    ASSERT_TRUE(reader.isValid());
    // As long as the sound ffmpeg decodes (the container's length stops at
    // the last time stamp FFmpeg found without splitting packets into frames).
    const std::string mono = kytest::commandOutput("ffmpeg -nostdin -loglevel error -i " +
                                                   kytest::shellQuote(path) + " -ac 1 -f f32le -");
    EXPECT_NEAR(reader.durationMs(), 1000.0 * static_cast<double>(mono.size() / 4) / 44100.0, 1.0);
    EXPECT_NEAR(reader.durationMs(), 2000, 100);
}

// Transport streams cut off wherever the cut falls, the cut points found
// from each file's own packets: every picture the file still holds whole is
// shown, the one the cut broke never, and a whole file loses none.
class FFVideoReaderCut : public testing::TestWithParam<const char*> {};

TEST_P(FFVideoReaderCut, KeepsEveryWholePicture) {
    const std::string whole = fixture(GetParam());
    const kytest::TransportStreamCuts cuts(whole);
    ASSERT_TRUE(cuts.ok());
    ASSERT_GE(cuts.cuts().size(), 5u);
    const std::vector<RgbaImage> wholePictures = decodedPictures(whole);
    EXPECT_EQ(wholePictures.size(), cuts.unitCount());
    kytest::TempDir dir;
    for (const kytest::TransportStreamCuts::Cut& cut : cuts.cuts()) {
        SCOPED_TRACE(cut.mName + ", " + std::to_string(cut.mSize) + " bytes");
        const std::string path = cuts.write(cut, dir.file("cut.ts"));
        const kytest::FFProbe probe(path);
        ASSERT_TRUE(probe.ok());
        FFVideoReader reader(path, 2);
        ASSERT_TRUE(reader.isValid());
        EXPECT_NEAR(reader.metadata().mDuration, probe.duration(), 1e-3);
        size_t decoded = 0;
        while (reader.decodeNextFrame()) {
            ++decoded;
            EXPECT_TRUE(holds(wholePictures, RgbaImage::fromFrame(reader.convertedFrame())))
                << "frame " << decoded;
        }
        EXPECT_EQ(decoded, cut.mWholeUnits);
        const double lastTime = shownTime(reader);
        // Past the end, from the end and from the start: the last frame.
        for (bool rewind : {false, true}) {
            SCOPED_TRACE(rewind ? "after a rewind" : "at the end");
            if (rewind) reader.seekTo(at(0.0));
            reader.seekTo(at(10.0));
            ASSERT_TRUE(reader.current()->mHasFrame);
            EXPECT_NEAR(shownTime(reader), lastTime, 1e-4);
            EXPECT_NE(reader.convertedFrame(), nullptr);
        }
    }
}

// The x264 capture as one encoder thread and as four write it (their
// pictures fall on other bytes), MPEG-2 with its slices, and a camera's file
// of 192-byte packets.
INSTANTIATE_TEST_SUITE_P(TransportStreams, FFVideoReaderCut,
                         testing::Values("table_h264.ts", "table_h264_threads4.ts", "table_mpeg2.ts",
                                         "fid_avchd.mts"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The engine's own transparent video comes back with its alpha.
TEST(FFVideoReaderAlpha, TransparentWriterOutputReadsBackWithItsAlpha) {
    constexpr int kWidth = 64, kHeight = 48, kFrames = 5;
    kytest::TempDir dir;
    for (const char* name : {"alpha.webm", "alpha.mov"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        {
            FFTransparentVideoWriter writer(path);
            ASSERT_TRUE(writer.addVideoStream(kWidth, kHeight, 25, nullptr));
            ASSERT_TRUE(writer.open());
            std::vector<uint8_t> rgba = kytest::gradientRgba(kWidth, kHeight, 0);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth / 2; ++x) rgba[(size_t(y) * kWidth + x) * 4 + 3] = 0;
            for (int frame = 0; frame < kFrames; ++frame)
                ASSERT_EQ(writer.writeVideoFrame(rgba.data(), rgba.size(), frame, 25, nullptr), 0);
            ASSERT_EQ(writer.finish(), 0);
        }
        FFVideoReader reader(path, 2);
        ASSERT_TRUE(reader.isValid());
        int frames = 0;
        while (reader.decodeNextFrame()) {
            ++frames;
            const RgbaImage picture = RgbaImage::fromFrame(reader.convertedFrame());
            ASSERT_EQ(picture.width(), kWidth);
            int worst = 0;
            for (int y = 0; y < kHeight; ++y) {
                // Away from the edge, where chroma subsampling mixes the halves.
                for (int x = 0; x < kWidth / 2 - 4; ++x) worst = std::max(worst, int(picture.at(x, y)[3]));
                for (int x = kWidth / 2 + 4; x < kWidth; ++x)
                    worst = std::max(worst, 255 - int(picture.at(x, y)[3]));
            }
            EXPECT_LE(worst, 2) << "frame " << frames;
        }
        EXPECT_EQ(frames, kFrames);
    }
}

TEST(FFVideoReaderAlpha, WithoutTheLibvpxDecoderAlphaVideoShowsOpaqueWithOneWarning) {
    AVFormatContext* opened = nullptr;
    const std::string path = fixture("table_vp8_alpha.webm");
    ASSERT_GE(avformat_open_input(&opened, path.c_str(), nullptr, nullptr), 0);
    AVInputFormatContextPtr format(opened);
    ASSERT_GE(avformat_find_stream_info(format.get(), nullptr), 0);
    const AVStream* stream = format->streams[0];
    const AVCodec* builtIn = avcodec_find_decoder(AV_CODEC_ID_VP8);

    // With libvpx: its decoder.
    const AVCodec* chosen = alphaDecoderFor(stream, builtIn, path);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->name, "libvpx");

    kytest::LogCapture log;
    const AVCodec* fallback =
        alphaDecoderFor(stream, builtIn, path, [](const char*) -> const AVCodec* { return nullptr; });
    EXPECT_EQ(fallback, builtIn);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("[WARN]"), 1u);
    EXPECT_EQ(log.count(path), 1u);

    // Streams without alpha keep FFmpeg's default decoder, silently.
    log.clear();
    AVFormatContext* plainOpened = nullptr;
    const std::string plain = fixture("table_vp9.webm");
    ASSERT_GE(avformat_open_input(&plainOpened, plain.c_str(), nullptr, nullptr), 0);
    AVInputFormatContextPtr plainFormat(plainOpened);
    ASSERT_GE(avformat_find_stream_info(plainFormat.get(), nullptr), 0);
    const AVCodec* vp9 = avcodec_find_decoder(AV_CODEC_ID_VP9);
    EXPECT_EQ(alphaDecoderFor(plainFormat->streams[0], vp9, plain), vp9);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
