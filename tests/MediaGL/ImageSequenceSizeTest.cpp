// Image sequences whose files differ in size, read by the source itself
// (no decoded-frame cache): each file shows whole, at its own size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/ImageLoader.h"
#include "tests/support/SourceTestRoot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

struct File {
    int width, height;
    int channel;  // the one that is full
};

// One PNG of one primary colour per entry.
std::vector<std::string> writeFiles(const kytest::TempDir& dir, const std::vector<File>& files) {
    std::vector<std::string> paths;
    for (const File& f : files) {
        std::vector<uint8_t> rgba(static_cast<size_t>(f.width) * f.height * 4);
        for (size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p + f.channel] = 255;
            rgba[p + 3] = 255;
        }
        paths.push_back(dir.file("frame_" + std::to_string(paths.size()) + ".png"));
        EXPECT_TRUE(
            ImageLoader::instance()->savePng(rgba.data(), f.width, f.height, f.width * 4, paths.back()));
    }
    return paths;
}

}  // namespace

TEST(ImageSequenceSize, EachFileGetsATextureOfItsSize) {
    kytest::TempDir dir;
    // Larger, then smaller than the first, then the first again.
    const std::vector<File> files = {{32, 16, 0}, {64, 48, 1}, {16, 8, 2}};
    const std::vector<std::string> paths = writeFiles(dir, files);
    kytest::SourceTestRoot root;
    ASSERT_EQ(nullptr, root.root().sourceManager());
    auto* source = new AVSource("frames", &root.root(), paths, 10.0);
    ASSERT_TRUE(source->isValid());
    RenderLayer* layer = root.addLayer(source);
    for (int index : {0, 1, 2, 0, 2}) {
        SCOPED_TRACE(index);
        const File& f = files[index];
        source->prepareFrame(layer, TimeUnit(index * 0.1, 25.0), true);
        ASSERT_FALSE(source->texture().isEmpty());
        EXPECT_EQ(std::make_pair(f.width, f.height), kytest::textureSize(source->texture()));
        const kytest::RgbaImage picture = kytest::texturePicture(source->texture(), f.width, f.height);
        for (const auto& at : {std::make_pair(0, 0), std::make_pair(f.width - 1, f.height - 1)}) {
            const uint8_t* pixel = picture.at(at.first, at.second);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(c == f.channel ? 255 : 0, pixel[c])
                    << at.first << "," << at.second << " channel " << c;
        }
        // The size the source reports stays that of its first file.
        EXPECT_EQ(32, source->width(false));
        EXPECT_EQ(16, source->height(false));
    }
}
