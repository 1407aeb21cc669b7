#include "Render/Media/ImageLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/support/CommandOutput.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RgbaImage.h"
#include "tests/support/TempDir.h"

using KYVideoEngine::Core::ImageLoader;

namespace {

std::string fixture(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

using Pixels = std::unique_ptr<uint8_t, decltype(&std::free)>;

// A decoded picture with its reported layout.
struct Decoded {
    Pixels pixels{nullptr, &std::free};
    int width = 0, height = 0, format = 0;
    bool bottomUp = false;
    // Blue, green, red, alpha of a pixel counted from the top of the picture.
    const uint8_t* shown(int x, int y) const {
        return pixels.get() + (static_cast<size_t>(bottomUp ? height - 1 - y : y) * width + x) * 4;
    }
};

Decoded load(const std::string& path) {
    Decoded d;
    d.pixels.reset(ImageLoader::instance()->load(path, d.width, d.height, d.format, d.bottomUp));
    return d;
}

void expectBgra(const uint8_t* pixel, int b, int g, int r, int a) {
    EXPECT_NEAR(pixel[0], b, 3);
    EXPECT_NEAR(pixel[1], g, 3);
    EXPECT_NEAR(pixel[2], r, 3);
    EXPECT_EQ(pixel[3], a);
}

}  // namespace

TEST(ImageLoader, ImageTypeByContentThenByExtension) {
    kytest::TempDir dir;
    const struct {
        std::string path;
        int kind;
    } cases[] = {
        {fixture("marker.jpg"), ImageLoader::kJpeg},
        {fixture("two_tone.bmp"), ImageLoader::kBmp},
        {fixture("picture.gif"), ImageLoader::kGif},
        {fixture("two_tone.png"), ImageLoader::kPng},
        {fixture("picture.tiff"), ImageLoader::kOtherImage},
        {fixture("clip320.mp4"), ImageLoader::kNotImage},
        {dir.write("notes.xyz", "plain words"), ImageLoader::kNotImage},
        // Unreadable content falls back to the name.
        {dir.write("notes.png", "plain words"), ImageLoader::kPng},
        {fixture("missing.jpg"), ImageLoader::kJpeg},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageLoader::instance()->imageType(c.path), c.kind) << c.path;
}

TEST(ImageLoader, DecodesToBgraRowsBottomUpWithOpaqueAlpha) {
    // Top half red, bottom half blue; the BMP has no alpha of its own.
    for (const char* name : {"two_tone.png", "two_tone.bmp"}) {
        SCOPED_TRACE(name);
        const Decoded d = load(fixture(name));
        ASSERT_TRUE(d.pixels);
        EXPECT_EQ(d.width, 32);
        EXPECT_EQ(d.height, 16);
        EXPECT_EQ(d.format, 2);
        EXPECT_TRUE(d.bottomUp);
        // The first row of the buffer is the bottom of the picture.
        expectBgra(d.pixels.get(), 255, 0, 0, 255);
        expectBgra(d.shown(0, 0), 0, 0, 255, 255);
        expectBgra(d.shown(31, 15), 255, 0, 0, 255);
    }
}

TEST(ImageLoader, PalettePictureDecodesToItsColoursWithAlpha255) {
    const Decoded d = load(fixture("palette.png"));
    ASSERT_TRUE(d.pixels);
    const kytest::RgbaImage reference =
        kytest::RgbaImage::fromFFmpeg("-i " + kytest::shellQuote(fixture("palette.png")), 64, 48);
    ASSERT_FALSE(reference.empty());
    int mismatches = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* ours = d.shown(x, y);
            const uint8_t* theirs = reference.at(x, y);
            if (ours[0] != theirs[2] || ours[1] != theirs[1] || ours[2] != theirs[0] || ours[3] != 255)
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ImageLoader, ExifOrientationTurnsSizeAndPixels) {
    // A 48x24 JPEG with a red square top left, marked "turn a quarter
    // clockwise to show" (orientation 6): it shows 24x48, square top right.
    kytest::TempDir dir;
    const std::string jpeg = kytest::withExifOrientation(kytest::fileString(fixture("marker.jpg")), 6);
    ASSERT_FALSE(jpeg.empty());
    const std::string path = dir.write("portrait.jpg", jpeg);

    int width = 0, height = 0;
    ASSERT_TRUE(ImageLoader::instance()->readSize(path, width, height));
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 48);
    const auto* bytes = reinterpret_cast<const uint8_t*>(jpeg.data());
    ASSERT_TRUE(ImageLoader::instance()->readSizeFromMemory(bytes, jpeg.size(), width, height));
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 48);

    Decoded fromFile = load(path);
    Decoded fromMemory;
    fromMemory.pixels.reset(ImageLoader::instance()->loadFromMemory(
        bytes, jpeg.size(), fromMemory.width, fromMemory.height, fromMemory.format, fromMemory.bottomUp));
    for (const Decoded* d : {&fromFile, &fromMemory}) {
        ASSERT_TRUE(d->pixels);
        EXPECT_EQ(d->width, 24);
        EXPECT_EQ(d->height, 48);
        expectBgra(d->shown(24 - 6, 6), 0, 0, 254, 255);  // the square, top right
        expectBgra(d->shown(6, 6), 0, 0, 0, 255);
        expectBgra(d->shown(24 - 6, 48 - 6), 0, 0, 0, 255);
    }
    // Without the tag nothing turns.
    ASSERT_TRUE(ImageLoader::instance()->readSize(fixture("marker.jpg"), width, height));
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 24);
}

TEST(ImageLoader, CorruptAndUnknownFiles) {
    kytest::TempDir dir;
    const std::string fake = dir.write("broken.png", "plain words, no picture");
    int width = -1, height = -1;
    {
        kytest::LogCapture log;
        EXPECT_EQ(load(fake).pixels, nullptr);
        EXPECT_FALSE(ImageLoader::instance()->readSize(fake, width, height));
        EXPECT_EQ(log.count("[ERROR] [KYVideoEngineCore]: image(" + fake + ") load failed!"), 2u);
    }
    {
        // Not an image at all: refused without a word.
        kytest::LogCapture log;
        const std::string unknown = dir.write("noise.xyz", std::string("\x13\x97\xfe\x01garbage", 11));
        EXPECT_EQ(load(unknown).pixels, nullptr);
        EXPECT_FALSE(ImageLoader::instance()->readSize(unknown, width, height));
        const uint8_t noise[] = {1, 2, 3, 4, 5, 6, 7, 8};
        int format = 0;
        bool bottomUp = false;
        EXPECT_EQ(
            ImageLoader::instance()->loadFromMemory(noise, sizeof noise, width, height, format, bottomUp),
            nullptr);
        EXPECT_EQ(ImageLoader::instance()->loadFromMemory(nullptr, 0, width, height, format, bottomUp),
                  nullptr);
        EXPECT_TRUE(log.lines().empty());
    }
    // A PNG cut short.
    const std::string png = kytest::fileString(fixture("palette.png"));
    const std::string cut = dir.write("cut.png", png.substr(0, png.size() / 2));
    kytest::LogCapture log;
    EXPECT_EQ(load(cut).pixels, nullptr);
    EXPECT_TRUE(log.contains("image(" + cut + ") load failed!"));
}

// LibRaw names a headerless picture of an old camera by the file's size
// alone: 640 x 480 bytes of noise would be a 640 x 480 raw still. Without a
// raw file's header such a file is no picture, by its content or by its
// name; a TIFF (the header most raw files have) still is one.
TEST(ImageLoader, NoiseOfAnOldCamerasRawSizeIsNoPicture) {
    kytest::TempDir dir;
    std::string noise(640 * 480, '\0');
    uint32_t state = 57;
    for (char& byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(noise.data());
    for (const char* name : {"noise.mov", "noise.raw"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.write(name, noise);
        int width = -1, height = -1;
        EXPECT_EQ(ImageLoader::instance()->imageType(path), ImageLoader::kNotImage);
        EXPECT_FALSE(ImageLoader::instance()->readSize(path, width, height));
        EXPECT_EQ(load(path).pixels, nullptr);
    }
    int width = -1, height = -1, format = 0;
    bool bottomUp = false;
    EXPECT_FALSE(ImageLoader::instance()->readSizeFromMemory(bytes, noise.size(), width, height));
    EXPECT_EQ(ImageLoader::instance()->loadFromMemory(bytes, noise.size(), width, height, format, bottomUp),
              nullptr);
    EXPECT_EQ(ImageLoader::instance()->imageType(fixture("picture.tiff")), ImageLoader::kOtherImage);
    EXPECT_TRUE(ImageLoader::instance()->readSize(fixture("picture.tiff"), width, height));
}

TEST(ImageLoader, AJpegOfThousandsOfSegmentsIsRefusedBeforeDecoding) {
    kytest::TempDir dir;
    const std::string jpeg = kytest::fileString(fixture("marker.jpg"));
    // Empty comment segments after the start marker, garbage and fill bytes
    // between some of them, as a decoder would skip them.
    const auto withSegments = [&](int count) {
        std::string segments;
        for (int i = 0; i < count; ++i)
            segments +=
                i % 7 == 3 ? std::string("zz\xFF\xFF\xFE\x00\x02", 7) : std::string("\xFF\xFE\x00\x02", 4);
        return jpeg.substr(0, 2) + segments + jpeg.substr(2);
    };
    int width = 0, height = 0, format = 0;
    bool bottomUp = false;
    {
        kytest::LogCapture log;
        const std::string fine = dir.write("fine.jpg", withSegments(900));
        EXPECT_NE(load(fine).pixels, nullptr);
        EXPECT_TRUE(ImageLoader::instance()->readSize(fine, width, height));
        EXPECT_FALSE(log.contains("JPEG segments"));
    }
    kytest::LogCapture log;
    const std::string bytes = withSegments(1100);
    const std::string many = dir.write("many.jpg", bytes);
    EXPECT_EQ(load(many).pixels, nullptr);
    EXPECT_FALSE(ImageLoader::instance()->readSize(many, width, height));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(ImageLoader::instance()->loadFromMemory(data, bytes.size(), width, height, format, bottomUp),
              nullptr);
    EXPECT_EQ(log.count("holds more than 1000 JPEG segments before its picture"), 3u);
}

TEST(ImageLoader, AnExifBlockThatPointsOutsideItselfIsLeftOut) {
    kytest::TempDir dir;
    const std::string jpeg = kytest::fileString(fixture("marker.jpg"));
    // An orientation that turns the picture, in a directory that claims
    // 62196 entries in a block of 22 bytes.
    std::string tiff("II*\0\x08\0\0\0\xF4\xF2\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 22);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const std::string segment = std::string("\xFF\xE1\0", 3) + static_cast<char>(body.size() + 2) + body;
    const std::string bytes = jpeg.substr(0, 2) + segment + jpeg.substr(2);
    const std::string path = dir.write("bad-exif.jpg", bytes);
    kytest::LogCapture log;
    const Decoded plain = load(fixture("marker.jpg"));
    const Decoded decoded = load(path);
    ASSERT_NE(decoded.pixels, nullptr);
    // Decoded as it is stored: the orientation went with the block.
    EXPECT_EQ(decoded.width, plain.width);
    EXPECT_EQ(decoded.height, plain.height);
    int width = 0, height = 0, format = 0;
    bool bottomUp = false;
    EXPECT_TRUE(ImageLoader::instance()->readSize(path, width, height));
    EXPECT_EQ(width, plain.width);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    Pixels fromMemory(
        ImageLoader::instance()->loadFromMemory(data, bytes.size(), width, height, format, bottomUp),
        &std::free);
    EXPECT_NE(fromMemory, nullptr);
    EXPECT_EQ(log.count("carries an Exif block that points outside itself"), 3u);
}

TEST(ImageLoader, LoadScaledCoversTheTargetAndCropsTheOverflow) {
    int format = 0;
    bool bottomUp = false;
    // 32x16 into 8x8: scaled by a half, the middle 16x16 of the picture kept.
    Pixels pixels(ImageLoader::instance()->loadScaled(fixture("two_tone.png"), format, 8, 8, bottomUp),
                  &std::free);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(format, 2);
    expectBgra(pixels.get() + (7 * 8 + 0) * 4, 0, 0, 255, 255);  // top row red
    expectBgra(pixels.get(), 255, 0, 0, 255);                    // bottom row blue
}

TEST(ImageLoader, SavePngWritesTopDownRgba) {
    kytest::TempDir dir;
    const uint8_t rgba[] = {255, 0, 0,   255, 0,  255, 0,  128,  // top row: red, half-transparent green
                            0,   0, 255, 255, 10, 20,  30, 40};
    const std::string path = dir.file("out.png");
    ASSERT_TRUE(ImageLoader::instance()->savePng(rgba, 2, 2, 8, path));
    const Decoded d = load(path);
    ASSERT_TRUE(d.pixels);
    expectBgra(d.shown(0, 0), 0, 0, 255, 255);
    expectBgra(d.shown(1, 0), 0, 255, 0, 128);
    expectBgra(d.shown(0, 1), 255, 0, 0, 255);
    expectBgra(d.shown(1, 1), 30, 20, 10, 40);
}

TEST(ImageLoader, InstanceIsRemadeAfterDeletion) {
    ImageLoader* first = ImageLoader::instance();
    EXPECT_EQ(ImageLoader::instance(), first);
    delete first;
    ImageLoader* second = ImageLoader::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->imageType(fixture("two_tone.png")), ImageLoader::kPng);
}
