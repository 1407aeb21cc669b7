/*
 * Checks the audio file reader against values worked out independently: ADTS frames counted by
 * walking their headers, and the duration that FFmpeg's container reports. The cases follow a
 * reader from opening through decoding to the end, with clip bounds and a seek in between, and
 * include files that cannot be opened. AudioFileInfo is checked on the same fixtures, since it
 * must give the same format values and refuse the same files.
 */
#include "Render/Media/FFAudioReader.h"

#include <gtest/gtest.h>

#include "Render/Media/AudioFileInfo.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

const std::string kAdts100 = std::string(KY_FIXTURE_DIR) + "/reader_100frames.aac";
const std::string kWav = std::string(KY_FIXTURE_DIR) + "/reader_pcm.wav";

// Offsets of the ADTS frames, walked with the frame lengths of their headers.
std::vector<size_t> adtsFrameOffsets(const std::string& bytes) {
    std::vector<size_t> offsets;
    for (size_t offset = 0; offset + 7 <= bytes.size();) {
        auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[offset + i]); };
        // The mask keeps the sync bits and the two layer bits, which must be zero, and ignores the
        // MPEG version and checksum bits. So 0xF0, 0xF1, 0xF8 and 0xF9 pass as the second byte.
        if (b(0) != 0xFF || (b(1) & 0xF6) != 0xF0) break;
        offsets.push_back(offset);
        // The frame length has 13 bits spread over three bytes and includes the header, so adding
        // it lands on the next frame. With low bits 0, then 0x17 and 0xE0, it is 184 + 7 = 191
        // bytes.
        offset += (size_t(b(3) & 3) << 11) | (size_t(b(4)) << 3) | (b(5) >> 5);
    }
    return offsets;
}

// The duration that the container reports, in ms: the length, whenever its
// clock starts.
int64_t containerDurationMs(const std::string& path) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return -1;
    // Ownership is taken only after a successful open; a failed one leaves no context to free.
    AVInputFormatContextPtr format(opened);
    avformat_find_stream_info(format.get(), nullptr);
    return av_rescale(format->duration, 1000, AV_TIME_BASE);
}

}  // namespace

TEST(FFAudioReaderTest, AdtsDurationCountsFrames) {
    FFAudioReader reader(kAdts100);
    ASSERT_TRUE(reader.isValid());
    ASSERT_EQ(adtsFrameOffsets(kytest::fileString(kAdts100)).size(), 100u);
    // ceil(1024 s / 44100) in whole microseconds, times 100 frames.
    EXPECT_EQ(reader.durationMs(), 2322);
    EXPECT_FLOAT_EQ(reader.durationSeconds(), 2.322f);
    EXPECT_EQ(reader.sampleRate(), 44100u);
    EXPECT_EQ(reader.channels(), 1u);
    EXPECT_EQ(reader.channelLayout(), uint64_t(AV_CH_LAYOUT_MONO));
    EXPECT_EQ(reader.frameSize(), 1024u);
    EXPECT_EQ(reader.sampleFormat(), AV_SAMPLE_FMT_FLTP);
    EXPECT_EQ(reader.bytesPerSample(), 4u);
    EXPECT_EQ(reader.codecId(), AV_CODEC_ID_AAC);

    // The scan leaves the reader at the start: every frame decodes, then the end stays.
    int frames = 0;
    // Below zero, so that a first frame at 0 s passes the strict comparison.
    double lastSeconds = -1;
    while (reader.decodeNextFrame()) {
        ASSERT_TRUE(reader.current()->hasFrame());
        EXPECT_GT(reader.current()->seconds(), lastSeconds);
        lastSeconds = reader.current()->seconds();
        ++frames;
    }
    EXPECT_EQ(frames, 100);
    EXPECT_FALSE(reader.decodeNextFrame());
}

TEST(FFAudioReaderTest, CorruptAdtsHeaderFallsBackToTheContainerDuration) {
    std::string bytes = kytest::fileString(kAdts100);
    auto offsets = adtsFrameOffsets(bytes);
    ASSERT_EQ(offsets.size(), 100u);
    // Breaks the sync byte in the middle of the file. The fifty frames before it still parse, but
    // a walk over the headers can no longer reach the end, so a count would come out short.
    bytes[offsets[50]] = 0x12;
    kytest::TempDir dir;
    const std::string path = dir.write("corrupt.aac", bytes);

    FFAudioReader reader(path);
    ASSERT_TRUE(reader.isValid());
    const int64_t container = containerDurationMs(path);
    EXPECT_GT(container, 0);
    EXPECT_EQ(reader.durationMs(), container);
}

TEST(FFAudioReaderTest, ClipStartAndEndAreClampedAndBoundDecoding) {
    FFAudioReader reader(kAdts100);
    ASSERT_TRUE(reader.isValid());
    // A clip start inside the file is a negative offset: -1000 means 1.0 s in. Positive values
    // become 0.
    EXPECT_TRUE(reader.setStartOffset(500));
    EXPECT_EQ(reader.startOffsetMs(), 0.0f);
    // The clamped offset is the file's end, where a seek may find no frame.
    reader.setStartOffset(-100000);
    EXPECT_EQ(reader.startOffsetMs(), -2322.0f);

    // A clip from 1.0 s to 1.5 s of the file.
    ASSERT_TRUE(reader.setStartOffset(-1000));
    // The end counts from the clip's start, so 500 after an offset of 1000 is 1500 ms in the file.
    reader.setEndTime(500);
    EXPECT_EQ(reader.endMs(), 1500.0f);
    ASSERT_TRUE(reader.decodeNextFrame());
    EXPECT_NEAR(reader.current()->seconds(), 1.0, 1024.0 / 44100);
    double last = reader.current()->seconds();
    while (reader.decodeNextFrame()) last = reader.current()->seconds();
    EXPECT_LE(last, 1.5);
    // The last frame starts no more than two frames (about 46 ms) before the end, so decoding did
    // not stop early.
    EXPECT_GT(last, 1.5 - 2 * 1024.0 / 44100);
    EXPECT_FALSE(reader.decodeNextFrame());

    // An end past the file is the file's end; a seek decodes again.
    reader.setEndTime(1000000);
    EXPECT_EQ(reader.endMs(), 2322.0f);
    // The seek counts in file time: it reaches 0 s although the clip start is still set to 1.0 s.
    ASSERT_TRUE(reader.seekMs(0));
    EXPECT_TRUE(reader.decodeNextFrame());
    EXPECT_NEAR(reader.current()->seconds(), 0.0, 1e-9);
}

TEST(FFAudioReaderTest, UnusableFilesAreRefusedWithALogLine) {
    kytest::TempDir dir;
    const std::string text = dir.write("notes.aac", "not audio at all");
    const std::string missing = dir.file("missing.aac");
    struct Case {
        std::string path;
        std::string line;
    };
    const Case cases[] = {
        {missing, "[ERROR] [KYVideoEngineCore]: fail to open source file: " + missing},
        {text, "fail to open source file: " + text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Stands before the reader, whose constructor writes the line, and is new for each case so
        // that lines of one file cannot satisfy another.
        kytest::LogCapture log;
        FFAudioReader reader(c.path);
        EXPECT_FALSE(reader.isValid());
        EXPECT_TRUE(log.contains(c.line));
        // A reader that failed to open can still be called; it answers false.
        EXPECT_FALSE(reader.decodeNextFrame());
        EXPECT_FALSE(reader.seekMs(0));

        AudioFileInfo info(c.path);
        EXPECT_FALSE(info.valid());
        EXPECT_TRUE(log.contains("[WARN] [KYVideoEngineCore]: invalid music file " + c.path));
    }
}

TEST(FFAudioReaderTest, AStreamWithoutAFrameSizeReadsInTheFramesItDecodesTo) {
    // PCM in WAV declares no frame size.
    FFAudioReader reader(kWav);
    ASSERT_TRUE(reader.isValid());
    EXPECT_EQ(reader.frameSize(), 0u);
    EXPECT_EQ(reader.durationMs(), 1000);
    // With no declared frame size, the length is summed from the decoded frames: 44100 samples,
    // which matches the 1000 ms.
    int64_t samples = 0;
    while (reader.decodeNextFrame()) samples += reader.current()->frame()->nb_samples;
    EXPECT_EQ(samples, 44100);
    EXPECT_TRUE(AudioFileInfo(kWav).valid());
}

TEST(FFAudioReaderTest, AudioFileInfoCopiesTheFormat) {
    AudioFileInfo info(kAdts100);
    ASSERT_TRUE(info.valid());
    EXPECT_EQ(info.durationMs(), 2322);
    EXPECT_FLOAT_EQ(info.durationSeconds(), 2.322f);
    EXPECT_EQ(info.sampleRate(), 44100u);
    EXPECT_EQ(info.channels(), 1u);
    EXPECT_EQ(info.frameSize(), 1024u);
    EXPECT_EQ(info.bytesPerSample(), 4u);
    EXPECT_EQ(info.path(), kAdts100);
}
