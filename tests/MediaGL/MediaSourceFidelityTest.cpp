// Media sources over the files users bring: the pictures a layer gets from
// a source (decoded, converted by the file's matrix and range, uploaded),
// with and without the decoded-frame cache, against the ffmpeg program's
// reading; the pictures no reader reads, refused in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RgbaImage.h"
#include "tests/support/SourceTestRoot.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

// Alpha counts like the colours. Pictures of unlike byte counts give 255, the largest difference a
// byte can have, so a wrong size fails the caller's limit and the loop stays inside both buffers.
int largestByteDifference(const kytest::RgbaImage& a, const kytest::RgbaImage& b) {
    if (a.pixels().size() != b.pixels().size()) return 255;
    int worst = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i)
        worst = std::max(worst, std::abs(int(a.pixels()[i]) - int(b.pixels()[i])));
    return worst;
}

}  // namespace

TEST(MediaSourceFidelity, PicturesOfEveryMatrixAndRangeReachTheLayerAsFFmpegReadsThem) {
    struct Case {
        const char* file;
        int width;
    };
    // BT.601 and BT.709, limited and full, 8 and 10 bits, 4:2:0 and 4:2:2.
    const Case cases[] = {{"fid_h264_601.mp4", 160},        {"fid_h264_709.mp4", 160},
                          {"fid_hevc_709_full.mp4", 160},   {"fid_hevc_2020_10_full.mp4", 160},
                          {"fid_h264_709_422_10.mp4", 160}, {"fid_dnxhr_sq.mov", 256}};
    for (bool cached : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (cached ? " through the cache" : ""));
            kytest::SourceTestRoot root;
            if (cached) {
                // The setting goes on before the manager is started, and both before the source is
                // built on this root, so the cached round has its manager from the source's
                // construction on.
                root.root().renderSettings()->setSourceManagerEnabled(true);
                root.root().startSourceManager();
            }
            auto* source = new AVSource("video", &root.root(), fixture(c.file), 0.0);
            ASSERT_TRUE(source->isValid());
            RenderLayer* layer = root.addLayer(source);
            // The fifth frame (0.16 s).
            source->prepareFrame(layer, TimeUnit(0.161, 25.0), true);
            const kytest::RgbaImage ours = kytest::texturePicture(source->texture(), c.width, 120);
            // The filter counts frames from 0, so n = 4 is the fifth frame, the one on show at
            // 0.161 s: at 25 fps it starts at 4 / 25 = 0.16 s. The backslash that reaches ffmpeg
            // keeps the comma from ending the filter, and the quoting keeps the shell off the
            // backslash and parentheses.
            const kytest::RgbaImage theirs =
                kytest::RgbaImage::fromFFmpeg("-i " + kytest::shellQuote(fixture(c.file)) + " -vf " +
                                                  kytest::shellQuote("select=eq(n\\,4)") + " -vsync 0",
                                              c.width, 120);
            // Without this stop, an ffmpeg run that yields no picture would show up below as a
            // difference of 255 and look like a colour error.
            ASSERT_FALSE(theirs.empty());
            // One code value leaves room for the two conversions to round differently, but not for
            // a wrong matrix or range.
            EXPECT_LE(largestByteDifference(ours, theirs), 1);
        }
    }
}

TEST(MediaSourceFidelity, HeicAndAnimatedWebpAreRefusedInOneLineNamingTheFile) {
    const std::string heic = std::string(KY_SOURCE_DIR) + "/tests/data/media/still.heic";
    const std::string webp = fixture("fid_animated.webp");
    for (const std::string& path : {heic, webp}) {
        SCOPED_TRACE(path);
        kytest::SourceTestRoot root;
        // Made after the root, so that lines logged while the root is set up stay out of the count
        // below.
        kytest::LogCapture log;
        auto* source = new AVSource("picture", &root.root(), path, 0.0);
        EXPECT_FALSE(source->isValid());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(path + " is "));
        EXPECT_TRUE(log.contains("which the engine does not read"));
    }
}
