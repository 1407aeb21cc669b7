/*
 * Writes small clips that are half transparent and checks that the alpha survives encoding and
 * decoding, for ProRes 4444 in .mov and VP8 in .webm. The file extension given to the constructor
 * selects the codec, and a table row lists the encoder, pixel format and options that must follow
 * from it. The other tests pin the bit rate and what happens when frames are written without
 * opening the file.
 */
#include "Render/Media/FFTransparentVideoWriter.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/opt.h>
}

#include "tests/support/FFProbe.h"
#include "tests/support/FFTestDecoder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 5;

// The left half fully transparent (with colour behind it), the right half opaque.
std::vector<uint8_t> halfTransparent(int frame) {
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
            // The factors keep the colours within a byte: 63 * 4 = 252, 47 * 5 = 235 and 4 * 40 =
            // 160.
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>(frame * 40);
            // Columns 0 to 31 get alpha 0 and columns 32 to 63 get 255.
            p[3] = x < kWidth / 2 ? 0 : 255;
        }
    }
    return rgba;
}

// Reads an option that belongs to the encoder itself, which FFmpeg keeps in priv_data and not in
// the general codec fields. av_opt_get allocates the text, so it is copied and then released with
// av_free. An option that cannot be read gives an empty text.
std::string privateOption(const AVCodecContext* codec, const char* name) {
    uint8_t* value = nullptr;
    if (av_opt_get(codec->priv_data, name, 0, &value) < 0 || !value) return "";
    std::string text(reinterpret_cast<char*>(value));
    av_free(value);
    return text;
}

// One output format: what the writer must choose for the file name, and what the finished file
// must report.
struct Path {
    const char* fileName;
    const char* decoder;  // empty: the default decoder
    const char* encoderName;
    AVPixelFormat pixelFormat;
    // ffprobe names the format and not the encoder, so prores_ks is reported as prores and libvpx
    // as vp8.
    const char* probedCodec;
    std::vector<std::pair<const char*, const char*>> options;
};

}  // namespace

TEST(FFTransparentVideoWriterTest, CodecFollowsTheExtensionInAnyCase) {
    EXPECT_EQ(FFTransparentVideoWriter("clip.mov").codecKind(), FFTransparentVideoWriter::kCodecProRes4444);
    EXPECT_EQ(FFTransparentVideoWriter("clip.MOV").codecKind(), FFTransparentVideoWriter::kCodecProRes4444);
    EXPECT_EQ(FFTransparentVideoWriter("clip.webm").codecKind(), FFTransparentVideoWriter::kCodecVp8);
    // Without an extension the choice falls to VP8.
    EXPECT_EQ(FFTransparentVideoWriter("clip").codecKind(), FFTransparentVideoWriter::kCodecVp8);
}

TEST(FFTransparentVideoWriterTest, BitRateIgnoresTheFactor) {
    kytest::TempDir dir;
    FFTransparentVideoWriter writer(dir.file("big.mov"));
    writer.setBitRateFactor(0.5f);
    int32_t error = -1;
    ASSERT_TRUE(writer.addVideoStream(1920, 1080, 25, &error));
    EXPECT_EQ(error, 0);
    ASSERT_NE(writer.videoCodecContext(), nullptr);
    // 1920 * 1080 * 25 = 51840000; had the factor of 0.5 counted, this would be 25920000.
    EXPECT_EQ(writer.videoCodecContext()->bit_rate, 51840000);
}

TEST(FFTransparentVideoWriterTest, BothCodecsKeepTransparentPixelsTransparent) {
    // FFmpeg's own VP8 decoder drops the alpha, so the WebM row is read back through libvpx.
    const Path paths[] = {
        {"alpha.mov",
         "",
         "prores_ks",
         AV_PIX_FMT_YUVA444P10LE,
         "prores",
         {{"profile", "4"}, {"bits_per_mb", "8000"}, {"vendor", "apl0"}}},
        {"alpha.webm",
         "libvpx",
         "libvpx",
         AV_PIX_FMT_YUVA420P,
         "vp8",
         {{"cpu-used", "4"}, {"deadline", "1"}, {"auto-alt-ref", "0"}}},
    };
    kytest::TempDir dir;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.fileName);
        const std::string path = dir.file(p.fileName);
        kytest::LogCapture log;
        {
            FFTransparentVideoWriter writer(path);
            int32_t error = -1;
            ASSERT_TRUE(writer.addVideoStream(kWidth, kHeight, 25, &error));
            EXPECT_EQ(error, 0);
            const AVCodecContext* codec = writer.videoCodecContext();
            ASSERT_NE(codec, nullptr);
            EXPECT_STREQ(codec->codec->name, p.encoderName);
            EXPECT_EQ(codec->pix_fmt, p.pixelFormat);
            EXPECT_EQ(codec->bit_rate, int64_t(kWidth) * kHeight * 25);
            EXPECT_EQ(codec->time_base.num, 1000);
            // 1000 / 25000 is 1/25 second, so one tick is one frame.
            EXPECT_EQ(codec->time_base.den, 25000);
            EXPECT_TRUE(codec->flags & AV_CODEC_FLAG_GLOBAL_HEADER);
            for (const auto& [name, value] : p.options) EXPECT_EQ(privateOption(codec, name), value) << name;
            ASSERT_TRUE(writer.open());
            for (int frame = 0; frame < kFrames; ++frame) {
                auto rgba = halfTransparent(frame);
                ASSERT_EQ(writer.writeVideoFrame(rgba.data(), rgba.size(), frame, 25, nullptr), 0);
            }
            EXPECT_EQ(writer.finish(), 0);
            // Five frames in must give five packets out; the count is read after finish, which
            // ends the encoding.
            EXPECT_EQ(writer.packetCount(), kFrames);
        }
        EXPECT_TRUE(log.contains("FFTransparentVideoWriter(): " + path));
        EXPECT_TRUE(log.contains("FFTransparentVideoWriter finish to close and video mNumPacket: 5"));
        EXPECT_TRUE(log.contains("FFTransparentVideoWriter release finish"));

        kytest::FFProbe probe(path);
        ASSERT_TRUE(probe.ok());
        ASSERT_NE(probe.first("video"), nullptr);
        EXPECT_EQ(probe.first("video")->codecName, p.probedCodec);

        auto pictures = kytest::FFTestDecoder::decodeVideo(path, p.decoder);
        ASSERT_EQ(pictures.size(), size_t(kFrames));
        for (const auto& picture : pictures) {
            // Makes sure the decoder delivered an alpha plane at all, so that a picture decoded as
            // opaque is told apart from wrong alpha values.
            EXPECT_NE(picture.decodedFormat.find("yuva"), std::string::npos) << picture.decodedFormat;
            // Bad pixels are counted so that a failure reports one number per picture and not up
            // to 2688 separate messages.
            int wrong = 0;
            for (int y = 0; y < kHeight; ++y) {
                // Away from the edge, where chroma subsampling and filtering mix the halves.
                for (int x = 0; x < kWidth / 2 - 4; ++x) wrong += picture.pixel(x, y)[3] != 0;
                // At width 64, columns 0 to 27 must be 0 and columns 36 to 63 must be 255; the
                // eight columns from 28 to 35 are not judged.
                for (int x = kWidth / 2 + 4; x < kWidth; ++x) wrong += picture.pixel(x, y)[3] != 255;
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(FFTransparentVideoWriterTest, FinishWithoutHeaderWritesNothing) {
    kytest::TempDir dir;
    const std::string path = dir.file("never.webm");
    FFTransparentVideoWriter writer(path);
    ASSERT_TRUE(writer.addVideoStream(kWidth, kHeight, 25, nullptr));
    auto rgba = halfTransparent(0);
    // The stream exists but open was never called, and that alone is enough for the frame to be
    // refused.
    EXPECT_EQ(writer.writeVideoFrame(rgba.data(), 0, 25, nullptr), -1);
    EXPECT_EQ(writer.finish(), 1);
    EXPECT_EQ(writer.unsupportedOperation(1, 2, 3), -1);
}
