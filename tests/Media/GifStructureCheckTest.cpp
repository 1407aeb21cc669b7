/*
 * Builds small GIFs byte by byte and checks which of them GifStructureCheck refuses, and in what
 * words. The helpers join a header, comment extensions and frames into one string, which goes
 * through a temporary file into ofFile(). One refused file is then handed to GifDecoder, which
 * must leave it unopened and log the reason.
 */
#include "Render/Media/GifStructureCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "Render/Media/GifDecoder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using KYVideoEngine::Core::GifStructureCheck;

namespace {

std::string le16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

// A 2 x 2 screen with a global palette of two colours.
std::string header() {
    // The explicit lengths keep the zero bytes, at which a plain literal would end.
    return std::string("GIF89a", 6) + le16(2) + le16(2) + std::string("\x80\0\0", 3) + std::string(6, '\0');
}

// One frame with its image data in a single block.
std::string frame(int width, int height) {
    // The data holds the codes clear, 0 and end: one pixel, whatever size is claimed. A frame of
    // 16384 x 16384 thus still takes 15 bytes.
    return "\x2C" + le16(0) + le16(0) + le16(width) + le16(height) + std::string("\0\x02\x02\x44\x01\0", 6);
}

// A comment extension of the given data blocks.
std::string comment(int blocks) {
    std::string text("\x21\xFE", 2);
    for (int i = 0; i < blocks; ++i) text += std::string("\x01x", 2);
    return text + std::string(1, '\0');
}

}  // namespace

TEST(GifStructureCheck, RefusesWhatGiflibWouldSpendTimeOrMemoryOn) {
    kytest::TempDir dir;
    std::string manyFrames = header();
    // One frame over the limit, each of a single pixel so that the pixel limit stays out of play.
    for (int i = 0; i <= GifStructureCheck::kMaxFrames; ++i) manyFrames += frame(1, 1);
    // Four frames of 16384 x 16384 make exactly 2^30 pixels, so the 1 x 1 frame after them tips
    // the sum. 600 + 600 blocks pass because a frame parts them.
    const struct {
        const char* what;
        std::string bytes;
        // Empty if the file is to be allowed.
        std::string reason;
    } cases[] = {
        {"two frames", header() + comment(3) + frame(2, 2) + frame(1, 1) + "\x3B", ""},
        {"blocks in a row", header() + comment(GifStructureCheck::kMaxExtensionBlocks) + frame(2, 2) + "\x3B",
         "more than 1024 extension blocks in a row"},
        {"blocks spread over frames",
         header() + comment(600) + frame(2, 2) + comment(600) + frame(2, 2) + "\x3B", ""},
        {"a wide frame", header() + frame(20000, 2) + "\x3B", "a frame of 20000 x 2 pixels"},
        {"a frame of too many pixels", header() + frame(16384, 16385) + "\x3B",
         "a frame of 16384 x 16385 pixels"},
        {"frames of too many pixels in all",
         header() + frame(16384, 16384) + frame(16384, 16384) + frame(16384, 16384) + frame(16384, 16384) +
             frame(1, 1) + "\x3B",
         "frames of more than 1 Gi pixels in all"},
        {"many frames", manyFrames + "\x3B", "more than 10000 frames"},
        {"cut short", header() + comment(2000).substr(0, 100), ""},
        {"no GIF", "plain words", ""},
    };
    for (const auto& c : cases) {
        const GifStructureCheck check = GifStructureCheck::ofFile(dir.write("check.gif", c.bytes));
        EXPECT_EQ(check.isAllowed(), c.reason.empty()) << c.what;
        EXPECT_EQ(check.reason(), c.reason) << c.what;
    }
    EXPECT_TRUE(GifStructureCheck::ofFile(dir.file("missing.gif")).isAllowed());
    // The decoder refuses such a file before giflib reads it.
    kytest::LogCapture log;
    // Index 1 is the "blocks in a row" case, so the order of the table matters here.
    const GifDecoder decoder(dir.write("blocks.gif", cases[1].bytes), true);
    EXPECT_EQ(decoder.gifFile(), nullptr);
    EXPECT_TRUE(log.contains("holds more than 1024 extension blocks in a row; it is not decoded"));
}
