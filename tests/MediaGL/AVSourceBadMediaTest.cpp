// Media that cannot play make invalid sources with one clear log line each;
// media that can partly play stay valid and play what they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/VideoSourceProvider.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GifWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTestRoot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// The index of the first captured line holding text, or -1.
int lineOf(const kytest::LogCapture& log, const std::string& text) {
    // Returns a position instead of a plain yes or no, so that callers can check the order of
    // lines as well.
    const std::vector<std::string> lines = log.lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// Decodes the reference picture on the CPU, without the source or its texture. The file must be
// one the provider can open, since the reader is used directly.
kytest::RgbaImage frameOf(const std::string& file, double seconds) {
    VideoSourceProvider provider(file);
    provider.seekTo(nullptr, TimeUnit(seconds, 25.0));
    return kytest::RgbaImage::fromFrame(provider.reader()->convertedFrame());
}

}  // namespace

TEST(AVSourceBadMedia, UnplayableFilesMakeInvalidSourcesWithTheirLogLines) {
    kytest::TempDir dir;
    kytest::GifWriter gif(4, 4, {0xFF0000, 0x00FF00});
    gif.addFilledFrame(0, 10);
    gif.addFilledFrame(1, 10);
    ASSERT_TRUE(gif.write(dir.file("whole.gif")));
    const std::string gifBytes = kytest::fileString(dir.file("whole.gif"));
    // Dropping the last 10 bytes leaves the GIF header intact, so the file is still taken for a
    // GIF and fails only when its contents are read.
    const std::string cutGif = dir.write("cut.gif", gifBytes.substr(0, gifBytes.size() - 10));
    const std::string textPng = dir.write("text.png", "not a picture at all");

    struct Case {
        std::string file;
        // In this order.
        std::vector<std::string> lines;
    };
    // Files taken for videos fail in two layers: the reader logs its own reason first, then the
    // source reports the file as unsupported.
    const auto unsupported = [](const std::string& file, const std::string& readerLine) {
        return Case{file, {readerLine + " " + file + " error: ", "Unsupported file:" + file}};
    };
    // A missing file gets a single line because it is rejected before a reader is tried. The
    // audio-only file opens as a container and fails one step later, at the codec, hence its
    // different wording.
    const Case cases[] = {
        {dir.file("missing.mp4"), {"File not found: " + dir.file("missing.mp4")}},
        unsupported(fixture("text.mp4"), "Could not open source file"),
        unsupported(fixture("random_bytes.mp4"), "Could not open source file"),
        unsupported(fixture("moov_lost.mp4"), "Could not open source file"),
        unsupported(fixture("audio_only.mp4"), "Could not open codec file"),
        {cutGif, {"Gif slurp failed", "Gif(" + cutGif + ") not valid"}},
        {textPng, {"Could not open file: " + textPng}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kytest::SourceTestRoot root;
        // A new capture for each case keeps earlier lines out, and it must precede the source,
        // whose constructor opens the file and logs.
        kytest::LogCapture log;
        auto* source = new AVSource("bad", &root.root(), c.file, 0.0);
        EXPECT_FALSE(source->isValid());
        // Starting at -1 with a strict comparison covers two failures at once: a line that is
        // absent gives -1, and one that is out of order gives a smaller index than the line before
        // it.
        int previous = -1;
        for (const std::string& line : c.lines) {
            const int at = lineOf(log, line);
            EXPECT_GT(at, previous) << line;
            previous = at;
        }

        // It keeps its key and users, fetches nothing, asks the cache for
        // nothing, and draws as the root's blank texture.
        EXPECT_EQ(source, root.root().findSource("bad"));
        RenderLayer* layer = root.addLayer(source);
        // Clears the opening messages, so the emptiness check below covers prepareFrame alone: a
        // broken source must not log again for each frame drawn.
        log.clear();
        source->prepareFrame(layer, TimeUnit(1.0, 25.0), true);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(root.root().blankTexture(), source->texture());
        // With the cache off in this root, the map is filled only by what the source itself asks
        // for.
        FrameRequestMap requests;
        source->collectFrameRequests(layer, TimeUnit(1.0, 25.0), requests);
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(0.0, source->duration().seconds());
    }
}

// The index survives the cut, so the file opens with its full size and timing although much of the
// picture data is gone. That makes validity a matter of opening, not of every frame being there.
TEST(AVSourceBadMedia, AVideoCutAfterItsIndexPlaysWhatItHolds) {
    kytest::SourceTestRoot root;
    auto* source = new AVSource("cut", &root.root(), fixture("cut_after_index.mp4"), 0.0);
    ASSERT_TRUE(source->isValid());
    EXPECT_EQ(320, source->width(false));
    RenderLayer* layer = root.addLayer(source);
    source->prepareFrame(layer, TimeUnit(0.2, 25.0), true);
    ASSERT_FALSE(source->texture().isEmpty());
    // Early frames are intact and must look like those of the whole clip. The small allowance is a
    // mean difference per channel value, as the picture is read back from a GL texture.
    EXPECT_LE(
        kytest::texturePicture(source->texture(), 320, 240).meanAbsDiff(frameOf(fixture("clip320.mp4"), 0.2)),
        2.0);
    // Past what the file holds, decoding has ended: the picture is not that
    // of the whole file's end.
    source->prepareFrame(layer, TimeUnit(3.8, 25.0), true);
    ASSERT_FALSE(source->texture().isEmpty());
    // The same limit as above, now as a lower bound: 3.8 s is near the end of the 4 s clip, and a
    // match would mean the cut file had somehow shown that frame. The texture itself must still
    // exist.
    EXPECT_GT(
        kytest::texturePicture(source->texture(), 320, 240).meanAbsDiff(frameOf(fixture("clip320.mp4"), 3.8)),
        2.0);
    // Running out of data does not turn the source invalid.
    EXPECT_TRUE(source->isValid());
}

TEST(AVSourceBadMedia, APictureSizeChangeMidStreamPlaysAtTheFirstSize) {
    kytest::SourceTestRoot root;
    auto* source = new AVSource("change", &root.root(), fixture("size_change.ts"), 0.0);
    ASSERT_TRUE(source->isValid());
    ASSERT_EQ(320, source->width(false));
    ASSERT_EQ(240, source->height(false));
    RenderLayer* layer = root.addLayer(source);
    // The texture must stay 320x240 at both times, whatever size the stream has there.
    for (double seconds : {0.5, 1.5}) {
        SCOPED_TRACE(seconds);
        source->prepareFrame(layer, TimeUnit(seconds, 25.0), true);
        ASSERT_FALSE(source->texture().isEmpty());
        // The reference comes from the same file through the same decoder, so the pictures must be
        // identical and no tolerance is given. Its width is asserted first because the comparison
        // needs equal sizes.
        const kytest::RgbaImage expected = frameOf(fixture("size_change.ts"), seconds);
        ASSERT_EQ(320, expected.width());
        EXPECT_EQ(0.0, kytest::texturePicture(source->texture(), 320, 240).meanAbsDiff(expected));
    }
}
