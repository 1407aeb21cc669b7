// Telling the pictures no reader of the engine reads (HEIC stills, animated
// WebP) from their first bytes.
#include "Render/Media/UnreadMediaCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"

using KYVideoEngine::Core::UnreadMediaCheck;

namespace {

// Builds an ISO media "ftyp" box from four-letter brands written without separators. The first is
// the major brand, four zero bytes of minor version follow, then the compatible brands. Only the
// lowest size byte is filled, which limits the box to 255 bytes: "heicmif1heic" gives 8 + 16 = 24.
std::string typeBox(const std::string& brands) {
    const std::string payload = brands.substr(0, 4) + std::string(4, '\0') + brands.substr(4);
    const size_t size = 8 + payload.size();
    return std::string{'\0', '\0', '\0', static_cast<char>(size)} + "ftyp" + payload;
}

std::string webpHead(uint8_t flags) {
    // The explicit length 20 is needed because the literal contains zero bytes, at which the
    // string would otherwise end. The flags byte therefore sits at offset 20.
    return std::string("RIFF\x40\0\0\0WEBPVP8X\x0a\0\0\0", 20) + static_cast<char>(flags) +
           std::string(9, '\0');
}

}  // namespace

TEST(UnreadMediaCheck, KindsFromTheFirstBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* kind;
    };
    // The mif1 brand occurs in HEIC and AVIF alike, so it cannot decide alone. The cut WebP ends
    // right before its flags byte and counts as unknown.
    const Case cases[] = {
        {"HEIC brand", typeBox("heicmif1heic"), "a HEIC still image"},
        {"HEIF with a HEVC brand among the others", typeBox("mif1miafheix"), "a HEIC still image"},
        {"AVIF", typeBox("avifmif1miaf"), nullptr},
        {"MP4", typeBox("isomisomiso2avc1mp41"), nullptr},
        {"animated WebP", webpHead(0x02), "an animated WebP"},
        {"still WebP with alpha", webpHead(0x10), nullptr},
        {"cut WebP", webpHead(0x02).substr(0, 20), nullptr},
        {"empty", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* kind =
            UnreadMediaCheck::kindOfBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        // A null kind becomes an empty string, since a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(kind ? std::string(kind) : "", c.kind ? std::string(c.kind) : "");
    }
}

TEST(UnreadMediaCheck, EachFileIsRefusedInOneLineNamingIt) {
    const std::string heic = std::string(KY_SOURCE_DIR) + "/tests/data/media/still.heic";
    const std::string webp = std::string(KY_FIXTURE_DIR) + "/fid_animated.webp";
    const std::string mp4 = std::string(KY_FIXTURE_DIR) + "/fid_h264_709.mp4";
    for (const auto& [path, kind] :
         {std::pair{heic, "a HEIC still image"}, std::pair{webp, "an animated WebP"}}) {
        // A new capture per file, so the single line counted belongs to this path.
        kytest::LogCapture log;
        EXPECT_TRUE(UnreadMediaCheck::refuses(path));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("[WARN]"));
        EXPECT_TRUE(log.contains(path + " is " + kind + ", which the engine does not read"));
    }
    kytest::LogCapture log;
    EXPECT_FALSE(UnreadMediaCheck::refuses(mp4));
    EXPECT_FALSE(UnreadMediaCheck::refuses("/no/such/file.heic"));
    EXPECT_TRUE(log.lines().empty());
}
