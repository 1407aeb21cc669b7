/*
 * Opens fixture clips with the reader and compares what it reports and shows with ffprobe, with
 * ffmpeg or with fixed numbers. Metadata is checked through probe(), which turns ffprobe's JSON
 * into the values the reader should give. Pictures are compared as RgbaImage, with a small mean
 * difference allowed because two converters round differently. Seeks are checked by frame number,
 * which currentFrameIndex() takes from the pts of the current frame. The order of calls within a
 * seek test matters, since a seek starts from the frame the previous call left.
 */
#include "Render/Media/FFVideoReader.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <strings.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

extern "C" {
#include <libavutil/display.h>
}

#include "Render/Media/FFErrorText.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RgbaImage.h"

using kytest::RgbaImage;
using KYVideoEngine::Core::ffErrorText;
using KYVideoEngine::Core::FFVideoReader;
using KYVideoEngine::Core::TimeUnit;
using KYVideoEngine::Core::VideoSourceMetadata;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// ffprobe prints rates as fractions: "30000/1001" gives about 29.97003. Text that is no fraction,
// or a zero denominator as in "0/0", gives 0 instead of a division by zero.
double parseRational(const char* text) {
    int num = 0, den = 0;
    if (std::sscanf(text, "%d/%d", &num, &den) != 2 || den == 0) return 0.0;
    return static_cast<double>(num) / den;
}

// Brings an angle into the range from -0.9 up to 359.1 degrees, as the added 0.0025 of a turn is
// 0.9 degrees. For 450 the floor of 1.2525 is 1, which leaves 90; -90 becomes 270; 359.5 counts as
// nearly a full turn and becomes -0.5.
double normalisedDegrees(double theta) {
    return theta - 360.0 * std::floor(theta / 360.0 + 0.0025);
}

// The reader's metadata as ffprobe reports the file, mapped as the reader
// maps it.
struct ProbedVideo {
    // The zeros stay when ffprobe gives no usable output or no video stream, so a width of 0 means
    // there is nothing to compare with.
    int width = 0, height = 0;
    double frameRate = 0, duration = 0, rotation = 0;
    int64_t frameCount = 0;
};

// Stops at the first video stream; later ones are not looked at. Output without a streams array
// returns the untouched zeros.
ProbedVideo probe(const std::string& path) {
    const std::string json = kytest::commandOutput("ffprobe -v error -of json -show_streams -show_format " +
                                                   kytest::shellQuote(path));
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ProbedVideo result;
    if (!doc.IsObject() || !doc.HasMember("streams") || !doc["streams"].IsArray()) return result;
    for (const auto& stream : doc["streams"].GetArray()) {
        if (std::string(stream["codec_type"].GetString()) != "video") continue;
        result.width = stream["width"].GetInt();
        result.height = stream["height"].GetInt();
        result.frameRate = parseRational(stream["avg_frame_rate"].GetString());
        // ffprobe gives this count as a string and leaves it out when the container stores none;
        // the fallback at the end then estimates it.
        if (stream.HasMember("nb_frames")) result.frameCount = std::atoll(stream["nb_frames"].GetString());
        bool tagged = false;
        if (stream.HasMember("tags")) {
            for (const auto& tag : stream["tags"].GetObject()) {
                // The case is ignored because a container may hand the tag name back in capitals,
                // as Matroska files do.
                if (strcasecmp(tag.name.GetString(), "rotate") == 0) {
                    result.rotation = std::strtod(tag.value.GetString(), nullptr);
                    tagged = true;
                }
            }
        }
        // A rotate tag wins over the display matrix. ffprobe reports the matrix angle
        // counter-clockwise, so the sign is turned: 90 becomes -90 and, once normalised, 270.
        if (!tagged && stream.HasMember("side_data_list")) {
            for (const auto& side : stream["side_data_list"].GetArray())
                if (side.HasMember("rotation")) result.rotation = -side["rotation"].GetDouble();
        }
        result.rotation = normalisedDegrees(result.rotation);
        break;
    }
    // The container's duration is the length, whenever its clock starts.
    result.duration = std::atof(doc["format"]["duration"].GetString());
    // For a 4 s clip at 25 fps this gives 100; a fraction of a frame is cut off, not rounded.
    if (result.frameCount == 0) result.frameCount = static_cast<int64_t>(result.duration * result.frameRate);
    return result;
}

// Frame index of the reader's current frame at 25 fps in a 1/12800 stream.
int64_t currentFrameIndex(const FFVideoReader& reader) {
    // One frame lasts 12800 / 25 = 512 ticks, so pts 25600 is frame 50. The reader must already
    // have a current frame.
    return reader.current()->mPts / 512;
}

// The cast picks the constructor that takes a frame number; a double would be read as seconds.
// frameTime(50) is the same moment as TimeUnit(2.0, 25.0).
TimeUnit frameTime(int frame) {
    return TimeUnit(static_cast<int64_t>(frame), 25.0);
}

}  // namespace

TEST(FFVideoReader, MetadataMatchesFFprobe) {
    struct Case {
        const char* file;
        double rotation;  // what players turn the picture by, clockwise
    };
    // ffmpeg 5.1 writes the rotate tag as a display matrix that turns the
    // other way, and Matroska keeps the tag itself.
    const Case cases[] = {
        {"clip320.mp4", 0},
        {"clip320_rotate90.mp4", 270},
        {"clip320_rotate180.mp4", 180},
        {"clip320_rotate270.mp4", 90},
        {"clip320_tag450.mkv", 90},
        {"clip320.ts", 0},
        {"clip2997.mp4", 0},
        {"long_gop_1080p.mp4", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ProbedVideo expected = probe(fixture(c.file));
        // Ends the test here when ffprobe is absent or fails, instead of comparing the reader with
        // zeros.
        ASSERT_GT(expected.width, 0);
        FFVideoReader reader(fixture(c.file), 2);
        ASSERT_TRUE(reader.isValid());
        const VideoSourceMetadata& m = reader.metadata();
        EXPECT_TRUE(m.isValid());
        EXPECT_EQ(m.mWidth, expected.width);
        EXPECT_EQ(m.mHeight, expected.height);
        EXPECT_DOUBLE_EQ(m.mFrameRate, expected.frameRate);
        EXPECT_EQ(m.mFrameCount, expected.frameCount);
        // ffprobe prints the duration with six decimals, hence the tolerance of a microsecond.
        EXPECT_NEAR(m.mDuration, expected.duration, 1e-6);
        EXPECT_NEAR(m.mRotation, expected.rotation, 1e-9);
        // The angle written in the table is checked as well, so a sign mistake made alike in
        // probe() and in the reader would still show.
        EXPECT_NEAR(m.mRotation, c.rotation, 1e-9);
        EXPECT_EQ(m.mPixelFormat, 2);
    }
    // The transport stream's clock starts near 1.4 s; its 4 s stay 4 s.
    FFVideoReader ts(fixture("clip320.ts"), 2);
    // 4 s at 25 fps is also where the 100 frames of the next check come from.
    EXPECT_NEAR(ts.metadata().mDuration, 4.0, 1e-6);
    EXPECT_EQ(ts.metadata().mFrameCount, 100);
    // 30000 / 1001 is 29.97003 to five decimals; a rate rounded to 29.97 would miss by 3e-5 and
    // fail.
    EXPECT_NEAR(FFVideoReader(fixture("clip2997.mp4"), 2).metadata().mFrameRate, 29.97003, 1e-5);
}

TEST(FFVideoReader, StreamRotationReadsTheTagInTheCLocaleThenTheDisplayMatrix) {
    struct Case {
        const char* tag;  // null: no tag
        bool matrix;
        double matrixAngle;  // clockwise, as av_display_rotation_set takes it
        double expected;
    };
    // A tag counts only if its whole text is a number other than zero: "90abc" and "0" both fall
    // through to the matrix, or to 0 without one. "180" beats a matrix of 90. The angles are
    // normalised too, so "-90" gives 270 and "359.5" gives -0.5.
    const Case cases[] = {
        {"90", false, 0, 90},     {"-90", false, 0, 270},    {"450", false, 0, 90},
        {"90.5", false, 0, 90.5}, {"359.5", false, 0, -0.5}, {"90abc", true, 270, 270},
        {"0", true, 90, 90},      {"90abc", false, 0, 0},    {nullptr, true, 90, 90},
        {"180", true, 90, 180},   {nullptr, false, 0, 0},
    };
    // A host locale with a decimal comma must not change what the tag says.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // With a decimal comma, strtod would stop at the point and read "90.5" as 90. When the locale
    // is not installed, setlocale returns null and changes nothing, so the cases still run.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag ? c.tag : "(no tag)");
        AVFormatContext* format = avformat_alloc_context();
        AVStream* stream = avformat_new_stream(format, nullptr);
        if (c.tag) av_dict_set(&stream->metadata, "rotate", c.tag, 0);
        if (c.matrix) {
            // The matrix is 3 x 3 32-bit integers, 36 bytes. The stream owns this memory, and
            // freeing the format context releases it together with the stream and its tags.
            auto* matrix = reinterpret_cast<int32_t*>(
                av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
            av_display_rotation_set(matrix, c.matrixAngle);
        }
        EXPECT_NEAR(FFVideoReader::streamRotation(stream), c.expected, 1e-9);
        avformat_free_context(format);
    }
    // The locale belongs to the whole process, so later tests would inherit it. The old name was
    // copied into a string because a later setlocale call may overwrite the text it returned.
    std::setlocale(LC_NUMERIC, previous.c_str());
    // Skipping comes last, after the expectations have run and the locale is restored.
    if (!german) GTEST_SKIP() << "de_DE.UTF-8 locale not installed; the C-locale case ran in the C locale";
}

TEST(FFVideoReader, SeekToTwoSecondsShowsFrameFiftyAsFFmpegDoes) {
    FFVideoReader reader(fixture("clip320.mp4"), 2);
    ASSERT_TRUE(reader.isValid());
    // 2.0 s at 25 fps is frame 50, at pts 25600. The result is true because a new frame is shown.
    EXPECT_TRUE(reader.seekTo(TimeUnit(2.0, 25.0)));
    EXPECT_EQ(currentFrameIndex(reader), 50);
    EXPECT_DOUBLE_EQ(reader.current()->mSeconds, 2.0);
    const RgbaImage ours = RgbaImage::fromFrame(reader.convertedFrame());
    const RgbaImage theirs =
        RgbaImage::fromFFmpeg("-ss 2 -i " + kytest::shellQuote(fixture("clip320.mp4")), 320, 240);
    ASSERT_FALSE(theirs.empty());
    EXPECT_LE(ours.meanAbsDiff(theirs), 2.0);
    // Packed rows: the whole picture uploads in one call.
    EXPECT_EQ(reader.convertedFrame()->linesize[0], 320 * 4);
}

TEST(FFVideoReader, DecodesOnUpToFourFramesAheadAndSeeksBeyond) {
    FFVideoReader reader(fixture("clip320.mp4"), 2);
    ASSERT_TRUE(reader.seekTo(frameTime(10)));
    ASSERT_EQ(currentFrameIndex(reader), 10);
    // Counted from here because reaching frame 10 from a fresh reader may itself have cost a seek;
    // the checks below look at the difference.
    const uint64_t seeks = reader.seekCount();

    // Inside the current frame: nothing to do.
    EXPECT_FALSE(reader.seekTo(TimeUnit(10.5 / 25.0, 25.0)));
    // False means that the picture did not change: 10.5 / 25 is 0.42 s, and frame 10 lasts from
    // 0.40 s to 0.44 s.
    EXPECT_EQ(currentFrameIndex(reader), 10);

    // Frame 14 is exactly four ahead of 10, the furthest target still reached by decoding on, so
    // the seek count stays.
    EXPECT_TRUE(reader.seekTo(frameTime(14)));
    EXPECT_EQ(currentFrameIndex(reader), 14);
    EXPECT_EQ(reader.seekCount(), seeks);

    // From 14, frame 19 is five ahead, one more than the limit, and costs one seek.
    EXPECT_TRUE(reader.seekTo(frameTime(19)));
    EXPECT_EQ(currentFrameIndex(reader), 19);
    EXPECT_EQ(reader.seekCount(), seeks + 1);

    // Backwards always seeks.
    EXPECT_TRUE(reader.seekTo(frameTime(3)));
    EXPECT_EQ(currentFrameIndex(reader), 3);
    EXPECT_EQ(reader.seekCount(), seeks + 2);

    // Before any frame the first one is at pts 0: a target up to four frames
    // on decodes from the start of the file.
    FFVideoReader fresh(fixture("clip320.mp4"), 2);
    EXPECT_TRUE(fresh.seekTo(frameTime(4)));
    EXPECT_EQ(currentFrameIndex(fresh), 4);
    EXPECT_EQ(fresh.seekCount(), 0u);
}

TEST(FFVideoReader, SeekPastTheEndClampsToTheLastFrame) {
    FFVideoReader reader(fixture("clip320.mp4"), 2);
    // The clip has 100 frames in 4 s, so a target of 100 s lies far past the end. The seek still
    // succeeds and shows frame 99.
    EXPECT_TRUE(reader.seekTo(TimeUnit(100.0, 25.0)));
    EXPECT_EQ(currentFrameIndex(reader), 99);
    // A decode that fails at the end keeps the last frame as the current one, so there is still a
    // picture to show.
    EXPECT_FALSE(reader.decodeNextFrame());
    EXPECT_EQ(currentFrameIndex(reader), 99);
    // A seek back brings a drained reader to life again.
    EXPECT_TRUE(reader.seekTo(frameTime(20)));
    EXPECT_EQ(currentFrameIndex(reader), 20);
    // Decoding in order carries on from the seek target, which shows that the end state was
    // cleared and not just the picture replaced.
    EXPECT_TRUE(reader.decodeNextFrame());
    EXPECT_EQ(currentFrameIndex(reader), 21);
}

TEST(FFVideoReader, RotationTurnsThePictureAsPlayersDo) {
    // Turned clockwise by the rotation, the decoded picture is what ffmpeg
    // shows with its own autorotation; the red top-left marker tells the
    // direction.
    struct Case {
        const char* file;
        int markerX, markerY;  // the marker's corner in the shown picture
    };
    const Case cases[] = {
        {"clip320_rotate270.mp4", 1, 0},  // 90: top right
        {"clip320_rotate180.mp4", 1, 1},  // 180: bottom right
        {"clip320_rotate90.mp4", 0, 1},   // 270: bottom left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FFVideoReader reader(fixture(c.file), 2);
        ASSERT_TRUE(reader.decodeNextFrame());
        // The converted frame is not turned by the reader; its metadata only tells the angle. Here
        // 270 becomes 3 quarter turns, which the test applies itself.
        const int quarterTurns = static_cast<int>(reader.metadata().mRotation) / 90;
        const RgbaImage shown = RgbaImage::fromFrame(reader.convertedFrame()).rotatedClockwise(quarterTurns);
        // An odd number of quarter turns swaps the sides, so 320 x 240 is shown as 240 x 320.
        const bool swapped = quarterTurns % 2 == 1;
        ASSERT_EQ(shown.width(), swapped ? 240 : 320);
        ASSERT_EQ(shown.height(), swapped ? 320 : 240);
        const RgbaImage theirs =
            RgbaImage::fromFFmpeg("-i " + kytest::shellQuote(fixture(c.file)), shown.width(), shown.height());
        ASSERT_FALSE(theirs.empty());
        EXPECT_LE(shown.meanAbsDiff(theirs), 2.0);
        // Samples ten pixels in from the corner, away from the picture's edge. For 90 degrees the
        // shown width is 240, so the point is (230, 10).
        const uint8_t* marker =
            shown.at(c.markerX ? shown.width() - 10 : 10, c.markerY ? shown.height() - 10 : 10);
        // Wide limits instead of pure 255, 0, 0, since lossy coding and colour conversion shift
        // the values.
        EXPECT_GT(marker[0], 200);
        EXPECT_LT(marker[1], 60);
        EXPECT_LT(marker[2], 60);
    }
}

TEST(FFVideoReader, ResolutionChangeIsScaledToTheMetadataSize) {
    FFVideoReader reader(fixture("size_change.ts"), 2);
    ASSERT_TRUE(reader.isValid());
    ASSERT_EQ(reader.metadata().mWidth, 320);
    ASSERT_EQ(reader.metadata().mHeight, 240);
    int frames = 0, smallFrames = 0;
    RgbaImage smallFrame;
    while (reader.decodeNextFrame()) {
        ++frames;
        // Taken from the decoded frame, because the converted one has the metadata size whatever
        // the stream does.
        const bool small = reader.currentAVFrame()->width == 160;
        const AVFrame* converted = reader.convertedFrame();
        ASSERT_EQ(converted->width, 320);
        ASSERT_EQ(converted->height, 240);
        ASSERT_EQ(converted->format, AV_PIX_FMT_RGBA);
        // The counter moves only on small frames. The copy is taken at the tenth, which is index 9
        // for ffmpeg's zero-based select filter, and is used after the loop.
        if (small && ++smallFrames == 10) smallFrame = RgbaImage::fromFrame(converted);
    }
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(smallFrames, 25);
    // Frame 34 (the tenth small one), scaled up by ffmpeg to the same size.
    const RgbaImage theirs =
        RgbaImage::fromFFmpeg("-i " + kytest::shellQuote(fixture("size_change_b.ts")) + " -vf " +
                                  kytest::shellQuote("select=eq(n\\,9),scale=320:240") + " -vsync 0",
                              320, 240);
    ASSERT_FALSE(theirs.empty());
    // The limit is wider than the 2.0 for unscaled pictures, as enlarging adds differences of its
    // own.
    EXPECT_LE(smallFrame.meanAbsDiff(theirs), 6.0);
}

TEST(FFVideoReader, BadMediaLeavesTheReaderInvalidWithTheCause) {
    struct Case {
        std::string path;
        const char* message;
        int error;
    };
    // The message tells how far opening got. The audio file is a readable container, so it fails
    // only when a video stream is looked for.
    const Case cases[] = {
        {fixture("missing.mp4"), "Could not open source file", AVERROR(ENOENT)},
        {fixture("text.mp4"), "Could not open source file", AVERROR_INVALIDDATA},
        {fixture("random_bytes.mp4"), "Could not open source file", AVERROR_INVALIDDATA},
        {fixture("moov_lost.mp4"), "Could not open source file", AVERROR_INVALIDDATA},
        {fixture("audio_only.mp4"), "Could not open codec file", AVERROR_STREAM_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Must exist before the reader, since the error is logged while the reader is constructed.
        kytest::LogCapture log;
        FFVideoReader reader(c.path, 2);
        EXPECT_FALSE(reader.isValid());
        EXPECT_FALSE(reader.metadata().isValid());
        const std::string line = std::string(c.message) + " " + c.path + " error: " + ffErrorText(c.error);
        EXPECT_EQ(log.count(line), 1u) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_TRUE(log.contains("[ERROR]"));
        // An invalid reader can still be called: decoding and seeking return false, and there is
        // no converted frame.
        EXPECT_FALSE(reader.decodeNextFrame());
        EXPECT_FALSE(reader.seekTo(TimeUnit(1.0, 25.0)));
        EXPECT_EQ(reader.convertedFrame(), nullptr);
    }
}

TEST(FFVideoReader, FileCutAfterAnIntactIndexOpensAndEndsEarly) {
    FFVideoReader reader(fixture("cut_after_index.mp4"), 2);
    ASSERT_TRUE(reader.isValid());
    // The count comes from the intact index, so it still says 100 although fewer frames can be
    // decoded.
    EXPECT_EQ(reader.metadata().mFrameCount, 100);
    int frames = 0;
    while (reader.decodeNextFrame()) {
        ++frames;
        ASSERT_NE(reader.convertedFrame(), nullptr);
    }
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 100);
    // Seeking into the missing part neither hangs nor crashes.
    reader.seekTo(TimeUnit(3.8, 25.0));
    // Passes if decoding fails or if the frame it yields lies no later than 3.9 s. The && keeps
    // current() from being read after a failed decode.
    EXPECT_FALSE(reader.decodeNextFrame() && reader.current()->mSeconds > 3.9);
}

TEST(FFVideoReader, FormatZeroHandsOutDecodedFrames) {
    FFVideoReader reader(fixture("clip320.mp4"), 0);
    ASSERT_TRUE(reader.decodeNextFrame());
    EXPECT_EQ(reader.metadata().mPixelFormat, 3);
    // The same pointer, not just the same picture: with format 0 nothing is converted or copied.
    EXPECT_EQ(reader.convertedFrame(), reader.currentAVFrame());
    EXPECT_EQ(reader.convertedFrame()->format, AV_PIX_FMT_YUV420P);
}

TEST(FFVideoReader, StreamProbesAndExactSeeks) {
    FFVideoReader mkv(fixture("clip320_tag450.mkv"), 2);
    // Matroska stores no frame count here, so the packets have to be counted.
    EXPECT_EQ(mkv.countFramesByScan(mkv.streamProbe()), 100);
    // The scan rewinds: decoding starts again at the first frame.
    ASSERT_TRUE(mkv.decodeNextFrame());
    EXPECT_EQ(mkv.current()->mPts, 0);

    FFVideoReader ts(fixture("clip320.ts"), 2);
    // Transport streams run on a 90 kHz clock, so 133200 ticks are 1.48 s.
    EXPECT_EQ(ts.streamStartPts(ts.streamProbe()), 133200);

    FFVideoReader clip(fixture("clip320.mp4"), 2);
    EXPECT_TRUE(clip.seekToFrame(62));
    // At 25 fps a frame lasts 40000 microseconds, so frame 62 starts at 2480000. The tolerance is
    // 500 / 25 = 20 microseconds.
    EXPECT_NEAR(static_cast<double>(clip.current()->micros()), 62 * 40000.0, 500.0 / 25.0);
    // 3960000 microseconds is 99 x 40000, the start of the last frame.
    EXPECT_TRUE(clip.seekExact(3960000));
    EXPECT_EQ(clip.current()->micros(), 3960000);
}
