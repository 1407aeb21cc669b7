/*
 * Runs the single-file provider and the sequence provider against fixture files, comparing times,
 * formats and raw RGBA bytes. No GL context is needed, since seekTo and nextFrame are given a null
 * render manager and pixels are read back through copyPixels. A sequence turns a time into an item
 * plus an offset inside it, then shows what a single-file provider would show there. Its delegate
 * hears about an item before it is opened and after it is left, and a recording delegate turns
 * those calls into strings whose order can be compared.
 */
#include "Render/Media/VideoSourceProvider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Render/Media/VideoSequenceData.h"
#include "Render/Media/VideoSequenceProvider.h"
#include "tests/support/LogCapture.h"

using KYVideoEngine::Core::GLTexture;
using KYVideoEngine::Core::TimeUnit;
using KYVideoEngine::Core::VideoData;
using KYVideoEngine::Core::VideoSequenceData;
using KYVideoEngine::Core::VideoSequenceDelegate;
using KYVideoEngine::Core::VideoSequenceProvider;
using KYVideoEngine::Core::VideoSourceProvider;

namespace {

// KY_FIXTURE_DIR is a string macro that has to be defined by the build.
std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// Takes ownership of the buffer copyPixels returns and releases it with std::free, so providers
// must allocate it with malloc or a relative. The caller's size is trusted as the buffer length in
// bytes, width * height * 4 for RGBA. A null copy becomes an empty vector, which is why callers
// check the size or emptiness before indexing.
std::vector<uint8_t> pixelsOf(KYVideoEngine::Core::BaseVideoSourceProvider& provider, size_t size) {
    std::unique_ptr<uint8_t, decltype(&std::free)> copy(provider.copyPixels(), &std::free);
    if (!copy) return {};
    return std::vector<uint8_t>(copy.get(), copy.get() + size);
}

// Writes down every call in order.
class RecordingDelegate : public VideoSequenceDelegate {
public:
    // The path is an in-out argument: whatever it holds on return is the file the sequence opens.
    // The call is logged before the swap, so the log shows the path as the item listed it, while a
    // later release shows the replacement.
    bool prepareItem(std::string& path, double offset) override {
        calls.push_back("prepare " + path + " " + std::to_string(offset));
        if (path == placeholder) path = replacement;
        return accept;
    }
    void releaseItem(const std::string& path) override { calls.push_back("release " + path); }
    void close() override { calls.push_back("close"); }

    std::vector<std::string> calls;
    bool accept = true;
    std::string placeholder, replacement;
};

// Item lengths set the timeline: blue covers 0 to 2 s and the clip 2 to 5 s. The clip is cut to 3
// s although its file runs longer.
VideoSequenceData blueThenClip() {
    VideoSequenceData sequence;
    sequence.mItems = {{fixture("seq_blue_2s.mp4"), 2.0}, {fixture("clip320_faststart.mp4"), 3.0}};
    return sequence;
}

}  // namespace

TEST(VideoSourceProvider, PlaysTheFileAsRgba) {
    VideoSourceProvider provider(fixture("clip320.mp4"));
    ASSERT_TRUE(provider.isValid());
    EXPECT_EQ(provider.path(), fixture("clip320.mp4"));
    EXPECT_EQ(provider.pixelFormat(), 2);
    EXPECT_EQ(provider.metadata()->mFrameCount, 100);
    EXPECT_FALSE(provider.ownsTexture());
    // Nothing has been decoded yet, so there is no frame to copy. Metadata and pixel format are
    // known from opening alone.
    EXPECT_EQ(provider.copyPixels(), nullptr);
    EXPECT_DOUBLE_EQ(provider.currentTime().seconds(), 0.0);
    EXPECT_DOUBLE_EQ(provider.currentTime().rate(), TimeUnit::kDefaultRate);

    EXPECT_TRUE(provider.seekTo(nullptr, TimeUnit(1.0, 25.0)));
    EXPECT_DOUBLE_EQ(provider.currentTime().seconds(), 1.0);
    EXPECT_DOUBLE_EQ(provider.currentTime().rate(), 25.0);
    // 1.01 s at 25 fps is frame 25.25, which falls inside frame 25 (1.00 to 1.04 s). The false
    // result means the picture did not change.
    EXPECT_FALSE(provider.seekTo(nullptr, TimeUnit(1.01, 25.0)));  // same frame
    EXPECT_TRUE(provider.nextFrame(nullptr));
    // One step at the 25 fps of the last seek adds 0.04 s.
    EXPECT_DOUBLE_EQ(provider.currentTime().seconds(), 1.04);

    const AVFrame* frame = provider.reader()->convertedFrame();
    // Comparing in one memcmp works because rows of this frame are 320 * 4 = 1280 bytes with no
    // padding. The padded case has its own test.
    const std::vector<uint8_t> copy = pixelsOf(provider, 320 * 240 * 4);
    ASSERT_EQ(copy.size(), 320u * 240u * 4u);
    EXPECT_EQ(std::memcmp(copy.data(), frame->data[0], copy.size()), 0);
}

TEST(VideoSourceProvider, CopiesPackedRowsOfFramesDecodedAsRgba) {
    // Frames that are RGBA already are handed out as decoded, rows padded.
    VideoSourceProvider provider(fixture("rgba100x50.mov"));
    ASSERT_TRUE(provider.nextFrame(nullptr));
    // Guards the premise of the test: without padding, a plain block copy would pass as well and
    // the row by row packing would go unchecked.
    ASSERT_GT(provider.reader()->convertedFrame()->linesize[0], 100 * 4);
    const std::vector<uint8_t> copy = pixelsOf(provider, 100 * 50 * 4);
    ASSERT_EQ(copy.size(), 100u * 50u * 4u);
    int wrong = 0;
    // Mismatches are counted so that a shifted copy gives one failure instead of up to 5000, one
    // for every pixel.
    for (size_t i = 0; i < copy.size(); i += 4) {
        if (copy[i] != 0x33 || copy[i + 1] != 0x66 || copy[i + 2] != 0x99 || copy[i + 3] != 0x7f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(VideoSourceProvider, UnopenableFileGivesAnInvalidProvider) {
    // The capture has to exist before the provider, because the file is opened, and the failure
    // logged, in the constructor.
    kytest::LogCapture log;
    VideoSourceProvider provider(fixture("text.mp4"));
    EXPECT_FALSE(provider.isValid());
    EXPECT_FALSE(provider.metadata()->isValid());
    EXPECT_EQ(provider.pixelFormat(), 0);
    EXPECT_FALSE(provider.nextFrame(nullptr));
    EXPECT_EQ(provider.copyPixels(), nullptr);
    GLTexture texture;
    EXPECT_FALSE(provider.uploadTexture(nullptr, texture));
    EXPECT_TRUE(log.contains("Could not open source file " + fixture("text.mp4")));
}

TEST(VideoSequenceData, ResolveFormatFillsWhatIsNotGiven) {
    // No items means there is no first file to take a format from.
    VideoSequenceData empty;
    EXPECT_FALSE(empty.resolveFormat());

    // Everything given: no file is opened (these do not exist).
    VideoSequenceData given;
    given.mWidth = 640;
    given.mHeight = 360;
    given.mFps = 30;
    given.mRotate = 180;
    given.mItems = {{"/nonexistent/a.mp4", 1.5}, {"/nonexistent/b.mp4", 2.25}};
    EXPECT_TRUE(given.resolveFormat());
    EXPECT_EQ(given.mRotate, 180);
    EXPECT_DOUBLE_EQ(given.totalDuration(), 3.75);

    VideoSequenceData partial;
    partial.mWidth = 500;
    // The missing height and frame rate force the file open. The given width of 500 survives, 240
    // and 25 fps come from the file, and the given rotation of 45 is replaced by the file's 90.
    // Above, 180 was kept only because no file had to be read.
    partial.mRotate = 45;
    partial.mItems = {{fixture("clip320_rotate270.mp4"), 4.0}};
    EXPECT_TRUE(partial.resolveFormat());
    EXPECT_EQ(partial.mWidth, 500);
    EXPECT_EQ(partial.mHeight, 240);
    EXPECT_DOUBLE_EQ(partial.mFps, 25.0);
    EXPECT_EQ(partial.mRotate, 90);  // always the file's

    VideoSequenceData missing;
    missing.mItems = {{"/nonexistent/a.mp4", 1.0}};
    EXPECT_FALSE(missing.resolveFormat());
}

TEST(VideoSequenceProvider, FormatFromTheSequenceOrFromItsFirstFile) {
    VideoSequenceData given;
    given.mWidth = 640;
    given.mHeight = 360;
    given.mFps = 30;
    given.mRotate = 270;
    given.mItems = {{"/nonexistent/a.mp4", 1.5}, {"/nonexistent/b.mp4", 2.5}};
    // Construction with a complete format opens no item, so the provider is valid although neither
    // path exists. The duration is the sum of the item lengths, 1.5 + 2.5 = 4 s.
    VideoSequenceProvider fromSequence(given, nullptr, nullptr);
    EXPECT_TRUE(fromSequence.isValid());
    EXPECT_EQ(fromSequence.metadata()->mWidth, 640);
    EXPECT_DOUBLE_EQ(fromSequence.metadata()->mRotation, 270.0);
    EXPECT_DOUBLE_EQ(fromSequence.metadata()->mDuration, 4.0);
    EXPECT_TRUE(fromSequence.ownsTexture());
    EXPECT_EQ(fromSequence.pixelFormat(), 2);

    VideoSequenceData fromFile;
    // Size, rate and rotation come from the first file, but the duration is still the sum of the
    // listed lengths, 1 + 2 = 3 s, not the lengths of the files.
    fromFile.mItems = {{fixture("clip320_rotate270.mp4"), 1.0}, {fixture("seq_blue_2s.mp4"), 2.0}};
    VideoSequenceProvider firstFile(fromFile, nullptr, nullptr);
    EXPECT_TRUE(firstFile.isValid());
    EXPECT_EQ(firstFile.metadata()->mWidth, 320);
    EXPECT_DOUBLE_EQ(firstFile.metadata()->mFrameRate, 25.0);
    EXPECT_DOUBLE_EQ(firstFile.metadata()->mRotation, 90.0);
    EXPECT_DOUBLE_EQ(firstFile.metadata()->mDuration, 3.0);

    VideoSequenceData missingFirst;
    // The second file could be read, but only the first is consulted for the format.
    missingFirst.mItems = {{"/nonexistent/a.mp4", 1.0}, {fixture("seq_blue_2s.mp4"), 2.0}};
    EXPECT_FALSE(VideoSequenceProvider(missingFirst, nullptr, nullptr).isValid());
    EXPECT_FALSE(VideoSequenceProvider(VideoSequenceData(), nullptr, nullptr).isValid());
}

TEST(VideoSequenceProvider, TimesMapOntoItemsAndTheirOffsets) {
    VideoSequenceProvider sequence(blueThenClip(), nullptr, nullptr);
    ASSERT_TRUE(sequence.isValid());
    const size_t bytes = 320 * 240 * 4;
    // The offset is the time minus the item's start: 4.5 - 2.0 = 2.5. A boundary belongs to the
    // later item, so 2.0 is already the clip at 0. Past the end at 5 s the last item stays
    // selected and 6.0 asks it for 4.0, and a negative time selects the first item at 0.
    const struct {
        double time;
        const char* file;
        double offset;
    } cases[] = {
        {0.0, "seq_blue_2s.mp4", 0.0},       {2.0, "clip320_faststart.mp4", 0.0},
        {4.5, "clip320_faststart.mp4", 2.5}, {6.0, "clip320_faststart.mp4", 4.0},  // the reader clamps
        {-1.0, "seq_blue_2s.mp4", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_TRUE(sequence.seekTo(nullptr, TimeUnit(c.time, 25.0)));
        EXPECT_EQ(sequence.path(), fixture(c.file));
        // The sequence reports the time that was asked for, even where the picture comes from a
        // clamped one.
        EXPECT_DOUBLE_EQ(sequence.currentTime().seconds(), c.time);
        // An independent provider on the same file, sought to the expected offset, serves as the
        // reference. The sequence must match it byte for byte.
        VideoSourceProvider alone(fixture(c.file));
        ASSERT_TRUE(alone.seekTo(nullptr, TimeUnit(c.offset, 25.0)));
        EXPECT_EQ(pixelsOf(sequence, bytes), pixelsOf(alone, bytes));
    }
}

TEST(VideoSequenceProvider, DelegateIsAskedWhenItemsChangeOnly) {
    RecordingDelegate delegate;
    {
        // The inner scope destroys the sequence before the log is compared, which is what adds the
        // final close. The delegate is declared outside because it must outlive the sequence that
        // calls it.
        VideoSequenceProvider sequence(blueThenClip(), nullptr, &delegate);
        sequence.seekTo(nullptr, TimeUnit(0.5, 25.0));
        sequence.seekTo(nullptr, TimeUnit(1.0, 25.0));
        sequence.seekTo(nullptr, TimeUnit(2.5, 25.0));
        sequence.seekTo(nullptr, TimeUnit(3.0, 25.0));
        // Five seeks cross items only three times, so three prepares are expected. Their offsets
        // are those of the first seek into each item, for example 2.5 - 2.0 = 0.5. The item open
        // at the end gets a close without a release before it.
        sequence.seekTo(nullptr, TimeUnit(1.5, 25.0));
    }
    const std::string blue = fixture("seq_blue_2s.mp4");
    const std::string clip = fixture("clip320_faststart.mp4");
    const std::vector<std::string> expected = {
        "prepare " + blue + " 0.500000", "release " + blue,
        "prepare " + clip + " 0.500000", "release " + clip,
        "prepare " + blue + " 1.500000", "close",
    };
    EXPECT_EQ(delegate.calls, expected);
}

TEST(VideoSequenceProvider, DelegateMayPointAnItemAtAnotherFileOrRefuseIt) {
    RecordingDelegate delegate;
    delegate.placeholder = "/placeholder/first.mp4";
    delegate.replacement = fixture("seq_green_3s.mp4");
    VideoSequenceData data;
    // The format is given in full because the placeholder path does not exist and could not supply
    // one.
    data.mWidth = 160;
    data.mHeight = 120;
    data.mFps = 25;
    data.mItems = {{delegate.placeholder, 2.0}, {fixture("seq_blue_2s.mp4"), 2.0}};
    VideoSequenceProvider sequence(data, nullptr, &delegate);
    ASSERT_TRUE(sequence.isValid());

    // The fresh provider starts a frame before 0, which is the first item.
    EXPECT_TRUE(sequence.nextFrame(nullptr));
    // The clock started at -1 s and one frame at 25 fps adds 0.04. The delegate still sees offset
    // 0, since negative times are held to the start of the first item.
    EXPECT_DOUBLE_EQ(sequence.currentTime().seconds(), -0.96);
    EXPECT_EQ(sequence.path(), delegate.replacement);
    const std::vector<uint8_t> green = pixelsOf(sequence, 160 * 120 * 4);
    ASSERT_FALSE(green.empty());
    // The bytes are in RGBA order: index 0 is red and index 1 green.
    EXPECT_LT(green[0], 30);
    EXPECT_GT(green[1], 100);
    sequence.seekTo(nullptr, TimeUnit(1.0, 25.0));  // same item: not asked again
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0], "prepare " + delegate.placeholder + " 0.000000");

    // A refused item leaves nothing to show, and is asked again next time.
    delegate.accept = false;
    // The seek reports a change even though the item was refused, because the frame on show is no
    // longer the right one. A true result therefore does not promise pixels, and callers must
    // handle a null copy.
    EXPECT_TRUE(sequence.seekTo(nullptr, TimeUnit(2.5, 25.0)));
    EXPECT_EQ(sequence.path(), "");
    EXPECT_EQ(sequence.copyPixels(), nullptr);
    GLTexture texture;
    EXPECT_FALSE(sequence.uploadTexture(nullptr, texture));
    EXPECT_TRUE(texture.isEmpty());
    EXPECT_TRUE(sequence.seekTo(nullptr, TimeUnit(2.6, 25.0)));
    // Skips the first prepare, checked above. The release names the replacement, the path really
    // opened. The refused item gets no release, and the seek to 2.6 prepares it again at 2.6 - 2.0
    // = 0.6.
    const std::vector<std::string> tail(delegate.calls.begin() + 1, delegate.calls.end());
    const std::string blue = fixture("seq_blue_2s.mp4");
    EXPECT_EQ(tail,
              (std::vector<std::string>{"release " + delegate.replacement, "prepare " + blue + " 0.500000",
                                        "prepare " + blue + " 0.600000"}));
}
