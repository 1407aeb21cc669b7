/*
 * Checks how JpegPrefixCheck judges the Exif data at the front of a JPEG. Small TIFF blocks are
 * put together from entries and given straight to exifStructureFits(), without the "Exif" prefix.
 * A malformed block is then set into a real JPEG, found by ofMemory() and ofFile(), and cut out
 * again by without(), which must give back the fixture byte for byte.
 */
#include "Render/Media/JpegPrefixCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ExifJpeg.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

using KYVideoEngine::Core::JpegPrefixCheck;

namespace {

// The pointer borrows from the string, which must outlive its use.
const uint8_t* bytesOf(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

std::string le16(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

std::string le32(uint32_t v) {
    // Low half first: 0x40000000 becomes 00 00 00 40.
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// A little-endian TIFF entry.
std::string entry(unsigned tag, unsigned type, uint32_t count, uint32_t value) {
    // Always 12 bytes. A short such as 6 is written as 06 00 00 00, so its first two bytes hold it
    // in place.
    return le16(tag) + le16(type) + le32(count) + le32(value);
}

// A TIFF header whose first directory follows it.
std::string tiffOf(const std::vector<std::string>& entries, uint32_t next = 0, const std::string& tail = {}) {
    // Offsets count from the start of the TIFF. With n entries the tail starts at 8 + 2 + 12n + 4,
    // which is 26 for one entry and 38 for two.
    std::string tiff = std::string("II*\0", 4) + le32(8) + le16(static_cast<unsigned>(entries.size()));
    for (const std::string& e : entries) tiff += e;
    return tiff + le32(next) + tail;
}

bool fits(const std::string& tiff) {
    return JpegPrefixCheck::exifStructureFits(bytesOf(tiff), tiff.size());
}

std::string jpegWithSegment(const std::string& marker, const std::string& body) {
    const std::string jpeg = kytest::fileString(std::string(KY_FIXTURE_DIR) + "/marker.jpg");
    // A segment's length counts its own two bytes but not the marker, and is stored high byte
    // first.
    const size_t length = body.size() + 2;
    return jpeg.substr(0, 2) + marker + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) +
           body + jpeg.substr(2);
}

}  // namespace

TEST(JpegPrefixCheck, ExifStructuresMustKeepInsideTheirBlock) {
    // 38, where the tail after two entries starts; the Exif directory there takes 18 bytes and
    // ends exactly with the block.
    const uint32_t directoryEnd = 8 + 2 + 12 * 2 + 4;
    // The huge count is of 8-byte values: 0x40000000 * 8 is 2^33, which would wrap to 0 in 32 bits
    // and seem to fit. The chain that leads back to offset 8 is accepted, but following it must
    // come to an end.
    const struct {
        const char* what;
        std::string tiff;
        bool fits;
    } cases[] = {
        {"one short in place", tiffOf({entry(0x0112, 3, 1, 6)}), true},
        {"an ascii value after the directory",
         tiffOf({entry(0x010F, 2, 6, 8 + 2 + 12 + 4)}, 0, std::string("Maker\0", 6)), true},
        {"a value past the end", tiffOf({entry(0x010F, 2, 64, 8 + 2 + 12 + 4)}, 0, "Maker\0"), false},
        {"more entries than the block holds",
         std::string("II*\0", 4) + le32(8) + le16(0xF2F4) + entry(1, 3, 1, 0), false},
        {"a first directory past the end", std::string("II*\0", 4) + le32(4000), false},
        {"an unknown type", tiffOf({entry(0x0112, 99, 1, 6)}), false},
        {"a huge count", tiffOf({entry(0x0112, 5, 0x40000000, 8)}), false},
        {"an Exif directory after the first",
         tiffOf({entry(0x8769, 4, 1, directoryEnd), entry(0x0112, 3, 1, 1)}, 0,
                le16(1) + entry(0x9000, 7, 4, 0) + le32(0)),
         true},
        {"an Exif directory past the end", tiffOf({entry(0x8769, 4, 1, 9000), entry(0x0112, 3, 1, 1)}),
         false},
        {"a chain of directories back to the first", tiffOf({entry(0x0112, 3, 1, 1)}, 8), true},
        {"big endian", std::string("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26),
         true},
        {"no byte order", std::string("XX*\0\x08\0\0\0", 8), false},
        {"a short header", std::string("II*\0", 4), false},
    };
    for (const auto& c : cases) EXPECT_EQ(fits(c.tiff), c.fits) << c.what;
}

TEST(JpegPrefixCheck, FindsMalformedExifBlocksAndCountsSegments) {
    const std::string good =
        kytest::withExifOrientation(kytest::fileString(std::string(KY_FIXTURE_DIR) + "/marker.jpg"), 6);
    // A well-formed orientation block must not be reported.
    EXPECT_TRUE(JpegPrefixCheck::ofMemory(bytesOf(good), good.size()).malformedExif().empty());
    const std::string bad = std::string("Exif\0\0", 6) + "II*\0" + le32(8) + le16(0xF2F4) + entry(1, 3, 1, 0);
    const std::string jpeg = jpegWithSegment("\xFF\xE1", bad);
    const JpegPrefixCheck check = JpegPrefixCheck::ofMemory(bytesOf(jpeg), jpeg.size());
    ASSERT_TRUE(check.isJpeg());
    // Stops the test here if nothing was found, as the next line reads the first element.
    ASSERT_EQ(check.malformedExif().size(), 1u);
    // A range is an offset and a length, not an end: the segment starts behind the two-byte start
    // marker and takes marker, length field and body, so body + 4 bytes.
    EXPECT_EQ(check.malformedExif()[0], JpegPrefixCheck::Range(2, bad.size() + 4));
    const std::string stripped = JpegPrefixCheck::without(bytesOf(jpeg), jpeg.size(), check.malformedExif());
    EXPECT_EQ(stripped, kytest::fileString(std::string(KY_FIXTURE_DIR) + "/marker.jpg"));
    // The same from a file.
    kytest::TempDir dir;
    EXPECT_EQ(JpegPrefixCheck::ofFile(dir.write("bad.jpg", jpeg)).malformedExif(), check.malformedExif());
    EXPECT_FALSE(JpegPrefixCheck::ofFile(dir.file("missing.jpg")).isJpeg());
    // Not a JPEG: nothing to say.
    const std::string png("\x89PNG", 4);
    EXPECT_FALSE(JpegPrefixCheck::ofMemory(bytesOf(png), png.size()).isJpeg());
    EXPECT_FALSE(JpegPrefixCheck::ofMemory(nullptr, 0).isJpeg());
}
