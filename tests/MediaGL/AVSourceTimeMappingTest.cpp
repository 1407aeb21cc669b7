// Which media time or file a layer's time shows: the mapping that the
// frame fetch uses and the frame requests of the decoded-frame cache repeat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/ImageLoader.h"
#include "Render/Media/VideoSourceProvider.h"
#include "tests/support/SourceTestRoot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

// Pins down how a layer's time becomes a media time or a file index under clip ranges, looping,
// reversal, stretch and frame rate overrides. Many checks read the mapped value from
// collectFrameRequests, which gives it as a plain number. Others call prepareFrame and compare the
// pixels shown, so that requests and fetches are held to the same answer. Numbered images help
// here, since the red channel of a picture gives away its file.
std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// The one time a source asks the cache for at a layer time.
double requestedTime(AVSource* source, RenderLayer* layer, double layerSeconds) {
    FrameRequestMap requests;
    source->collectFrameRequests(layer, TimeUnit(layerSeconds, 25.0), requests);
    // Indexing creates an empty list if the source asked for nothing, so that case ends in the
    // size test below rather than in a failed lookup.
    const std::vector<double>& times = requests[source->key()];
    // No test expects a negative time, so -1000 makes a missing or a repeated request fail the
    // comparison.
    return times.size() == 1 ? times.front() : -1000.0;
}

// The defaults of -1 leave the clip range open, so the whole media plays.
ZuReplaceableAssetInfo playing(int loop, double clipStart = -1.0, double clipEnd = -1.0) {
    ZuReplaceableAssetInfo info(0.0f);
    info.mLoop = loop;
    info.mClipStart = clipStart;
    info.mClipEnd = clipEnd;
    return info;
}

// Ten 4 x 4 pictures whose red channel tells their index (20 per file).
std::vector<std::string> writeNumberedImages(const kytest::TempDir& dir, int count) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> rgba(4 * 4 * 4);
        for (size_t p = 0; p < rgba.size(); p += 4) {
            // The factor 20 keeps neighbouring files well apart and fits a byte up to index 12
            // (240); index 13 would wrap to 4.
            rgba[p] = static_cast<uint8_t>(20 * i);
            rgba[p + 1] = 100;
            rgba[p + 2] = 50;
            rgba[p + 3] = 255;
        }
        files.push_back(dir.file("frame_" + std::to_string(i) + ".png"));
        // 16 is the bytes per row, 4 pixels of 4 bytes. EXPECT is used because gtest's ASSERT
        // macros need a function that returns void.
        EXPECT_TRUE(ImageLoader::instance()->savePng(rgba.data(), 4, 4, 16, files.back()));
    }
    return files;
}

}  // namespace

TEST(AVSourceTimeMapping, VideoClipRangesLoopsReverseAndOverride) {
    struct Case {
        const char* what;
        ZuReplaceableAssetInfo info;
        bool reverse;
        double stretch;
        // Zero keeps the file's own 25 fps.
        double fps;  // override
        double layerTime;
        double mediaTime;
    };
    // Looping over 1-3 s, layer time 2.5 is 0.5 into the second pass, so 1 + 0.5 = 1.5. Reversed,
    // 0.5 counts back from the clip end: 3 - 0.5 = 2.5. An override of 50 on 25 fps doubles the
    // speed of a looping clip: 2.5 becomes 5.0 and wraps at 4 to 1.0; without looping the time
    // stays as it is. With a negative stretch the loop end maps to just below 2.0 instead of
    // wrapping to 0.
    const Case cases[] = {
        {"looping clip 1-3 s", playing(1, 1.0, 3.0), false, 1.0, 0.0, 0.5, 1.5},
        {"looping clip 1-3 s, second pass", playing(1, 1.0, 3.0), false, 1.0, 0.0, 2.5, 1.5},
        {"not looping, past the end", playing(0), false, 1.0, 0.0, 6.0, 4.0},
        {"not looping, before the start", playing(0), false, 1.0, 0.0, -1.0, 0.0},
        {"not looping clip 1-3 s, past its end", playing(0, 1.0, 3.0), false, 1.0, 0.0, 5.0, 3.0},
        {"reversed, start", playing(0), true, 1.0, 0.0, 0.0, 4.0},
        {"reversed, end", playing(0), true, 1.0, 0.0, 4.0, 0.0},
        {"reversed clip 1-3 s", playing(0, 1.0, 3.0), true, 1.0, 0.0, 0.5, 2.5},
        {"negative stretch at the loop end", playing(1, 0.0, 2.0), false, -1.0, 0.0, 2.0, 2.0 - 1e-5},
        {"override 50 on 25 fps, looping", playing(1), false, 1.0, 50.0, 1.0, 2.0},
        {"override 50 on 25 fps, looping, wraps", playing(1), false, 1.0, 50.0, 2.5, 1.0},
        {"override 50 on 25 fps, not looping", playing(0), false, 1.0, 50.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kytest::SourceTestRoot root;
        auto* source = new AVSource("clip", &root.root(), fixture("clip320.mp4"), c.fps);
        ASSERT_TRUE(source->isValid());
        source->setAssetInfo(c.info);
        source->setReverse(c.reverse);
        RenderLayer* layer = root.addLayer(source, c.stretch);
        // The tolerance must stay far below 1e-5, or the case just short of the loop end would
        // also accept the end itself.
        EXPECT_NEAR(c.mediaTime, requestedTime(source, layer, c.layerTime), 1e-9);
    }
}

// Links the two paths: the time requested is worked out first, then the picture fetched is
// compared with a frame decoded separately at that time.
TEST(AVSourceTimeMapping, TheFetchedFrameIsTheMappedOne) {
    kytest::SourceTestRoot root;
    auto* source = new AVSource("clip", &root.root(), fixture("clip320.mp4"), 0.0);
    source->setAssetInfo(playing(1));
    source->setReverse(true);
    RenderLayer* layer = root.addLayer(source);
    // Reversed over 4 s, layer time 1.0 maps to 4 - 1 = 3.0, the time the reference below seeks
    // to.
    ASSERT_NEAR(3.0, requestedTime(source, layer, 1.0), 1e-9);
    source->prepareFrame(layer, TimeUnit(1.0, 25.0), true);
    const GLTexture shown = source->texture();
    ASSERT_FALSE(shown.isEmpty());

    VideoSourceProvider expected(fixture("clip320.mp4"));
    ASSERT_TRUE(expected.seekTo(nullptr, TimeUnit(3.0, 25.0)));
    const auto frame = kytest::RgbaImage::fromFrame(expected.reader()->convertedFrame());
    // The difference must be exactly zero: both sides decode the same frame, and a neighbouring
    // one would already differ.
    EXPECT_EQ(0.0, kytest::texturePicture(shown, 320, 240).meanAbsDiff(frame));

    // The same layer frame again fetches nothing new; a time offset moves it.
    source->prepareFrame(layer, TimeUnit(1.0, 25.0), true);
    EXPECT_EQ(shown, source->texture());
    source->setTimeOffset(0.5);
    // The offset is added before the reversal: 1.0 + 0.5 = 1.5, and 4 - 1.5 = 2.5.
    EXPECT_NEAR(2.5, requestedTime(source, layer, 1.0), 1e-9);
}

TEST(AVSourceTimeMapping, ImageSequencesForwardLoopingAndReversed) {
    kytest::TempDir dir;
    const std::vector<std::string> files = writeNumberedImages(dir, 10);
    struct Case {
        const char* what;
        int loop;
        bool reverse;
        double layerTime;
        // For sequences the request holds a file index, not seconds, so this one number is checked
        // against both the request and the picture.
        int file;
    };
    // Ten files at 10 fps: one second of pictures.
    const Case cases[] = {
        {"start", 0, false, 0.0, 0},
        {"last slot", 0, false, 0.95, 9},
        {"past the end holds the last file", 0, false, 5.0, 9},
        {"looping, second pass", 1, false, 1.0, 0},
        {"looping, into the second pass", 1, false, 1.25, 2},
        {"reversed, start shows the last file", 0, true, 0.0, 9},
        {"reversed, second slot", 0, true, 0.1, 8},
        {"reversed, last slot shows the first file", 0, true, 0.95, 0},
        {"reversed looping, second pass", 1, true, 1.25, 7},
    };
    // Looping at 1.25 s leaves 0.25 s, which at 10 fps falls in slot 2. Reversed, the same slot
    // shows file 9 - 2 = 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kytest::SourceTestRoot root;
        auto* source = new AVSource("frames", &root.root(), files, 10.0);
        ASSERT_TRUE(source->isValid());
        ASSERT_EQ(AVSource::kMediaImageSequence, source->mediaType());
        source->setAssetInfo(playing(c.loop));
        source->setReverse(c.reverse);
        RenderLayer* layer = root.addLayer(source);
        // What the cache is asked for is what is shown.
        EXPECT_EQ(c.file, requestedTime(source, layer, c.layerTime));
        source->prepareFrame(layer, TimeUnit(c.layerTime, 25.0), true);
        const kytest::RgbaImage shown = kytest::texturePicture(source->texture(), 4, 4);
        // PNG is lossless, so the red value can be compared exactly: file 7 must read 140.
        EXPECT_EQ(20 * c.file, shown.at(1, 1)[0]);
    }
}

TEST(AVSourceTimeMapping, ReversedSequencesShowEveryFileOnce) {
    kytest::TempDir dir;
    const std::vector<std::string> files = writeNumberedImages(dir, 10);
    kytest::SourceTestRoot root;
    auto* source = new AVSource("frames", &root.root(), files, 10.0);
    source->setReverse(true);
    RenderLayer* layer = root.addLayer(source);
    std::vector<int> shown;
    for (int slot = 0; slot < 10; ++slot) {
        // Aims at the middle of each slot, 0.35 s for slot 3, because multiples of 0.1 aren't
        // exact in binary and could fall on either side of a boundary.
        source->prepareFrame(layer, TimeUnit(slot * 0.1 + 0.05, 25.0), true);
        // Dividing by 20 turns the red value back into the file index, 180 into 9.
        shown.push_back(kytest::texturePicture(source->texture(), 4, 4).at(0, 0)[0] / 20);
    }
    EXPECT_EQ((std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}), shown);
}

TEST(AVSourceTimeMapping, SequencesWithoutOverrideFollowTheirComposition) {
    kytest::TempDir dir;
    const std::vector<std::string> files = writeNumberedImages(dir, 10);
    // The composition runs at 20 fps, unlike the 25 used elsewhere, so a fixed default rate would
    // show up.
    kytest::SourceTestRoot root(320, 240, 20.0);
    auto* source = new AVSource("frames", &root.root(), files, 0.0);
    RenderLayer* layer = root.addLayer(source);
    // 20 files a second: 0.25 s is the sixth slot.
    EXPECT_EQ(5, requestedTime(source, layer, 0.25));
    // Ten files make ten frames whatever the rate; at 20 fps they last half a second.
    EXPECT_EQ(10, source->duration().frame());
    EXPECT_DOUBLE_EQ(20.0, source->duration().rate());
}
