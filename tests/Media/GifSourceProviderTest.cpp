/*
 * Writes tiny GIFs into a temporary directory, opens them with the provider and compares its
 * canvas pixel by pixel with values worked out by hand. Frames are reached with nextFrame() or
 * seekTo(), and canvasOf() then reads the composed picture; before the first draw there is none.
 * GIF frames build on each other through their disposal modes, so several tests reach one frame by
 * different routes and expect the same canvas. Delays are written in hundredths of a second, while
 * at() takes seconds.
 */
#include "Render/Media/GifSourceProvider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "tests/support/GifWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using kytest::GifWriter;
using KYVideoEngine::Core::GifSourceProvider;
using KYVideoEngine::Core::TimeUnit;

namespace {

// Palette indices of the test GIFs.
enum : uint8_t { kRed, kGreen, kBlue, kWhite };
// The order must match the enum above, as the enum values index this table. Entries are written as
// 0xRRGGBB, unlike the canvas values below.
const GifWriter::Palette kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// Canvas values as the provider stores them: bytes red, green, blue, alpha.
constexpr uint32_t kClear = 0;
// On a little-endian machine the lowest byte comes first in memory, so 0xFF0000FF is stored as FF
// 00 00 FF: full red, no green or blue, opaque.
constexpr uint32_t R = 0xFF0000FFu;
constexpr uint32_t G = 0xFF00FF00u;
constexpr uint32_t B = 0xFFFF0000u;
constexpr uint32_t W = 0xFFFFFFFFu;

// Returns the canvas row by row from the top left, one value per pixel, or an empty vector when
// the provider has drawn nothing.
std::vector<uint32_t> canvasOf(GifSourceProvider& provider) {
    // The caller owns the buffer from copyPixels() and must release it with free, not delete,
    // hence the custom deleter.
    std::unique_ptr<uint8_t, decltype(&std::free)> bytes(provider.copyPixels(), &std::free);
    if (!bytes) return {};
    const size_t count = static_cast<size_t>(provider.metadata()->mWidth) * provider.metadata()->mHeight;
    std::vector<uint32_t> canvas(count);
    // Copies four bytes a pixel with no gap between rows, so a 2 x 2 canvas is 16 bytes.
    std::memcpy(canvas.data(), bytes.get(), count * 4);
    return canvas;
}

// A frame of a single pixel, which leaves the rest of the canvas to what came before. The default
// delay of 10 is 100 ms.
GifWriter::Frame pixelFrame(int left, int top, uint8_t index, int disposal, int delay = 10) {
    GifWriter::Frame frame;
    frame.left = left;
    frame.top = top;
    frame.width = 1;
    frame.height = 1;
    frame.indices = {index};
    frame.disposal = disposal;
    frame.delayCentiseconds = delay;
    return frame;
}

// Frames of 40 ms: red, green, blue over the whole 2x2 screen.
GifWriter threeColours() {
    GifWriter gif(2, 2, kPalette);
    // A delay of 4 is 40 ms, so the frames start at 0, 40 and 80 ms and a pass lasts 120 ms.
    for (uint8_t index : {kRed, kGreen, kBlue}) gif.addFilledFrame(index, 4);
    return gif;
}

// At 6000 units a second a millisecond is 6 units, so a time such as 0.041 s falls on a whole
// unit, 246.
TimeUnit at(double seconds) {
    return TimeUnit(seconds, 6000.0);
}

}  // namespace

TEST(GifSourceProvider, LoopCountMultipliesPasses) {
    kytest::TempDir dir;
    GifWriter once = threeColours();
    GifWriter looping = threeColours();
    // The loop count gives the repeats after the first pass: 2 makes three passes, hence 3 x 3 = 9
    // frames and 3 x 0.12 = 0.36 s below.
    looping.setLoopCount(2);
    ASSERT_TRUE(once.write(dir.file("once.gif")));
    ASSERT_TRUE(looping.write(dir.file("loop.gif")));

    GifSourceProvider single(dir.file("once.gif"), true);
    ASSERT_TRUE(single.isValid());
    EXPECT_EQ(single.metadata()->mFrameCount, 3);
    EXPECT_DOUBLE_EQ(single.metadata()->mDuration, 0.12);
    EXPECT_DOUBLE_EQ(single.metadata()->mFrameRate, 25.0);
    EXPECT_EQ(single.pixelFormat(), 2);

    GifSourceProvider triple(dir.file("loop.gif"), true);
    EXPECT_EQ(triple.metadata()->mFrameCount, 9);
    EXPECT_DOUBLE_EQ(triple.metadata()->mDuration, 0.36);
    // A time exactly on a boundary still belongs to the frame before it, so 0.040 s shows frame 0
    // and 0.041 s frame 1. The frame number counts within one pass: 0.281 s is 0.041 s into the
    // third pass and gives frame 1, not 7.
    const struct {
        double seconds;
        int frame;
    } seeks[] = {
        {0.0, 0},   {0.040, 0}, {0.041, 1}, {0.119, 2}, {0.121, 0},  // into the second pass
        {0.281, 1}, {0.36, 2},  {5.0, 2},                            // the end stays on the last frame
    };
    for (const auto& s : seeks) {
        triple.seekTo(nullptr, at(s.seconds));
        EXPECT_EQ(triple.currentFrame(), s.frame) << s.seconds;
    }
    // The reported time is the start of the shown frame, 0.04 s, and not the 0.041 s asked for.
    triple.seekTo(nullptr, at(0.041));
    EXPECT_DOUBLE_EQ(triple.currentTime().seconds(), 0.04);
    EXPECT_DOUBLE_EQ(triple.currentTime().rate(), 25.0);
    EXPECT_EQ(canvasOf(triple), std::vector<uint32_t>(4, G));
}

TEST(GifSourceProvider, ZeroDelaysAndSingleFramesLastATenthOfASecond) {
    kytest::TempDir dir;
    GifWriter zero(2, 2, kPalette);
    zero.addFilledFrame(kRed, 0);
    zero.addFilledFrame(kGreen, 0);
    zero.addFilledFrame(kBlue, 4);
    ASSERT_TRUE(zero.write(dir.file("zero.gif")));
    GifSourceProvider provider(dir.file("zero.gif"), true);
    // The map leads from start time in milliseconds to frame number. The two zero delays count as
    // 100 ms each while the third keeps its 40 ms, which gives 240 ms in all.
    EXPECT_EQ(provider.frameStarts(), (std::map<uint64_t, int32_t>{{0, 0}, {100, 1}, {200, 2}}));
    EXPECT_DOUBLE_EQ(provider.metadata()->mDuration, 0.24);

    GifWriter still(2, 2, kPalette);
    still.addFilledFrame(kWhite, 0);
    // One repeat makes two passes of 100 ms, so the still lasts 0.2 s; its rate stays 1 / 0.1 =
    // 10.
    still.setLoopCount(1);
    ASSERT_TRUE(still.write(dir.file("still.gif")));
    GifSourceProvider single(dir.file("still.gif"), true);
    EXPECT_DOUBLE_EQ(single.metadata()->mDuration, 0.2);
    EXPECT_DOUBLE_EQ(single.metadata()->mFrameRate, 10.0);
    // 0.15 s lies in the second pass, yet this is the provider's first draw, so it returns true.
    EXPECT_TRUE(single.seekTo(nullptr, at(0.15)));
    EXPECT_EQ(canvasOf(single), std::vector<uint32_t>(4, W));
}

TEST(GifSourceProvider, DisposalModesGiveTheComposedCanvas) {
    // A red screen, a green pixel top left with the disposal under test, then
    // a blue pixel bottom right.
    struct Case {
        // GIF disposal codes: 1 leaves the frame in place, 2 clears its area to the background, 3
        // restores what was there before it.
        int disposal;
        // Pixels in the order top left, top right, bottom left, bottom right. A frame's disposal
        // takes effect only when the next frame is drawn, so afterGreen is the same in the three
        // cases and afterBlue tells them apart.
        std::vector<uint32_t> afterGreen, afterBlue;
    };
    const Case cases[] = {
        {1, {G, R, R, R}, {G, R, R, B}},
        {2, {G, R, R, R}, {kClear, R, R, B}},  // back to the (transparent) background
        {3, {G, R, R, R}, {R, R, R, B}},       // back to the red screen
    };
    kytest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disposal);
        GifWriter gif(2, 2, kPalette, kWhite);
        GifWriter::Frame base;
        base.width = base.height = 2;
        base.indices.assign(4, kRed);
        base.disposal = 1;
        base.transparentIndex = kWhite;  // keeps the background transparent
        base.delayCentiseconds = 10;
        gif.addFrame(base);
        gif.addFrame(pixelFrame(0, 0, kGreen, c.disposal));
        gif.addFrame(pixelFrame(1, 1, kBlue, 1));
        const std::string path = dir.file("disposal" + std::to_string(c.disposal) + ".gif");
        ASSERT_TRUE(gif.write(path));
        GifSourceProvider provider(path, true);
        EXPECT_EQ(provider.copyPixels(), nullptr);  // nothing drawn yet
        ASSERT_TRUE(provider.nextFrame(nullptr));
        EXPECT_EQ(canvasOf(provider), std::vector<uint32_t>(4, R));
        ASSERT_TRUE(provider.nextFrame(nullptr));
        EXPECT_EQ(canvasOf(provider), c.afterGreen);
        ASSERT_TRUE(provider.nextFrame(nullptr));
        EXPECT_EQ(canvasOf(provider), c.afterBlue);
        // Drawn straight to the last frame, the result is the same.
        GifSourceProvider direct(path, true);
        // Frames last 100 ms, so 0.25 s is the third one. The provider has drawn nothing before,
        // so the seek has to apply the first two frames and their disposals on the way.
        ASSERT_TRUE(direct.seekTo(nullptr, at(0.25)));
        EXPECT_EQ(canvasOf(direct), c.afterBlue);
    }
}

TEST(GifSourceProvider, TransparentFirstFrameKeepsTheBackgroundTransparent) {
    kytest::TempDir dir;
    // The file names white as background; the first frame is half
    // transparent and leaves the bottom row uncovered.
    GifWriter transparent(2, 2, kPalette, kWhite);
    GifWriter::Frame half;
    half.width = 2;
    half.height = 1;
    half.indices = {kGreen, kRed};
    half.transparentIndex = kRed;
    transparent.addFrame(half);
    ASSERT_TRUE(transparent.write(dir.file("transparent.gif")));
    GifSourceProvider provider(dir.file("transparent.gif"), true);
    ASSERT_TRUE(provider.seekTo(nullptr, at(0)));
    // Only the green pixel is drawn: the red one counts as transparent, and the bottom row stays
    // clear instead of taking the white background.
    EXPECT_EQ(canvasOf(provider), (std::vector<uint32_t>{G, kClear, kClear, kClear}));

    // Without transparency the background colour fills what the frame leaves.
    GifWriter opaque(2, 2, kPalette, kWhite);
    // -1 means no transparent index, so the same frame now draws its red pixel too.
    half.transparentIndex = -1;
    opaque.addFrame(half);
    ASSERT_TRUE(opaque.write(dir.file("opaque.gif")));
    GifSourceProvider filled(dir.file("opaque.gif"), true);
    ASSERT_TRUE(filled.seekTo(nullptr, at(0)));
    EXPECT_EQ(canvasOf(filled), (std::vector<uint32_t>{G, R, W, W}));
}

TEST(GifSourceProvider, SeekingBackRedrawsTheSameBytesAsAFreshDecode) {
    kytest::TempDir dir;
    GifWriter gif(3, 2, kPalette);
    gif.addFilledFrame(kWhite, 4, 1);
    // A mix of the three modes. The six pixels fall on six different places of the 3 x 2 screen,
    // so a disposal that is missed or done twice leaves a visible trace.
    const int disposals[] = {1, 3, 2, 1, 3, 1};
    for (int i = 0; i < 6; ++i)
        gif.addFrame(pixelFrame(i % 3, i % 2, static_cast<uint8_t>(i % 3), disposals[i], 4));
    ASSERT_TRUE(gif.write(dir.file("mixed.gif")));

    for (int target = 0; target < 7; ++target) {
        SCOPED_TRACE(target);
        GifSourceProvider played(dir.file("mixed.gif"), true);
        // Seven frames of 40 ms make 0.28 s, so 0.27 s lies in frame 6, which starts at 0.24 s.
        ASSERT_TRUE(played.seekTo(nullptr, at(0.27)));  // the last frame
        // Aims one millisecond into the target frame, clear of the boundary that still belongs to
        // the frame before. For target 6 that is 0.241 s, the frame already shown, so nothing
        // moves.
        const bool moved = played.seekTo(nullptr, at(target * 0.04 + 0.001));
        EXPECT_EQ(moved, target != 6);
        GifSourceProvider fresh(dir.file("mixed.gif"), true);
        ASSERT_TRUE(fresh.seekTo(nullptr, at(target * 0.04 + 0.001)));
        EXPECT_EQ(played.currentFrame(), target);
        // Going back cannot simply undo drawing, as later frames have overwritten pixels; the
        // result must equal a canvas built up from the first frame.
        EXPECT_EQ(canvasOf(played), canvasOf(fresh));
        // The frame already shown: nothing to draw.
        EXPECT_FALSE(played.seekTo(nullptr, at(target * 0.04 + 0.002)));
    }
}

TEST(GifSourceProvider, OddFramesAreClippedAndBadIndicesSkipped) {
    kytest::TempDir dir;
    // A frame hanging over the right and bottom edges of a 2x2 red screen.
    GifWriter gif(2, 2, kPalette, kRed);
    GifWriter::Frame frame;
    // The frame covers columns 1 to 3 of a screen that has only columns 0 and 1, so one column of
    // it is visible.
    frame.left = 1;
    frame.width = 3;
    frame.height = 3;
    frame.indices = {kGreen, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue};
    gif.addFrame(frame);
    ASSERT_TRUE(gif.write(dir.file("overhang.gif")));
    GifSourceProvider overhang(dir.file("overhang.gif"), true);
    ASSERT_TRUE(overhang.seekTo(nullptr, at(0)));
    // Column 0 keeps the red background. Column 1 shows the first pixel of the frame's first two
    // rows: index 0 of the list, green, and index 3, blue.
    EXPECT_EQ(canvasOf(overhang), (std::vector<uint32_t>{R, G, R, B}));

    // Written by hand: a two-colour palette (red, green; green is the
    // background) and one pixel of index 3, which giflib's writer would mask.
    static const char kFile[] =
        "GIF89a\x02\x00\x02\x00\x80\x01\x00"
        "\xff\x00\x00\x00\xff\x00"
        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
        "\x02\x02\x5c\x01\x00\x3b";
    // The explicit length keeps the zero bytes inside the data, where a plain C string would end,
    // and leaves out the terminating zero.
    const std::string bytes(kFile, sizeof kFile - 1);
    GifSourceProvider badIndex(dir.write("index.gif", bytes), true);
    ASSERT_TRUE(badIndex.isValid());
    ASSERT_TRUE(badIndex.seekTo(nullptr, at(0)));
    // Index 3 has no entry in a palette of two, so that pixel is skipped and shows the green
    // background like the other three.
    EXPECT_EQ(canvasOf(badIndex), std::vector<uint32_t>(4, G));
}

TEST(GifSourceProvider, BadFilesMakeAnInvalidProvider) {
    kytest::TempDir dir;
    GifWriter gif = threeColours();
    ASSERT_TRUE(gif.write(dir.file("whole.gif")));
    std::ifstream in(dir.file("whole.gif"), std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the file is read whole, including zero
    // bytes.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});

    // "Gif load failed" means that the file is missing or does not begin as a GIF; "Gif slurp
    // failed" means that it opened but its contents could not be used. In header.gif, 13 bytes of
    // header and screen data and 4 x 3 bytes of palette are followed directly by the end marker.
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.file("missing.gif"), "Gif load failed"},
        {dir.write("cut.gif", bytes.substr(0, bytes.size() - 12)), "Gif slurp failed"},
        {dir.write("header.gif", bytes.substr(0, 13 + 12) + ";"), "Gif slurp failed"},  // no picture at all
        {dir.write("text.gif", "not a picture"), "Gif load failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Created before the provider, whose constructor writes the error line.
        kytest::LogCapture log;
        GifSourceProvider provider(c.path, true);
        EXPECT_FALSE(provider.isValid());
        EXPECT_EQ(log.count(std::string("[ERROR] [KYVideoEngineCore]: ") + c.message), 1u);
        // The invalid provider can still be called and answers with false or null.
        EXPECT_FALSE(provider.seekTo(nullptr, at(0.05)));
        EXPECT_FALSE(provider.nextFrame(nullptr));
        EXPECT_EQ(provider.copyPixels(), nullptr);
    }
}

TEST(GifSourceProvider, HeaderOnlyProviderKnowsItsSizeAndDrawsNothing) {
    kytest::TempDir dir;
    GifWriter gif(5, 3, kPalette);
    gif.addFilledFrame(kRed, 4);
    ASSERT_TRUE(gif.write(dir.file("small.gif")));
    // False stops after the header: the provider is valid and knows its size, but it has no
    // frames, so a valid provider need not be able to draw.
    GifSourceProvider provider(dir.file("small.gif"), false);
    EXPECT_TRUE(provider.isValid());
    EXPECT_EQ(provider.metadata()->mWidth, 5);
    EXPECT_EQ(provider.metadata()->mHeight, 3);
    EXPECT_FALSE(provider.seekTo(nullptr, at(0)));
    EXPECT_FALSE(provider.nextFrame(nullptr));
    EXPECT_EQ(provider.copyPixels(), nullptr);
    // With no frame shown, the current time is 0.
    EXPECT_DOUBLE_EQ(provider.currentTime().seconds(), 0.0);
}
