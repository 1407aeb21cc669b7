// The GPU's Y'CbCr conversions against swscale's, as the export's writer
// and the video reader configure it: the 4:2:0 samples a picture is read
// back as, and the RGBA that uploaded planes turn into, within one code
// value of the software conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

#include "Render/GL/EmptyTexture.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/YuvPackPass.h"
#include "Render/GL/YuvUnpackPass.h"
#include "Render/Media/FFDeleter.h"
#include "Render/Media/FFRgbaConverter.h"
#include "Render/Media/FFScaler.h"
#include "Render/Media/YuvPlanes.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;

namespace {

enum class Pattern { Bars, Ramps };

// RGBA rows, the top row first: colour bars over a strip of other colours
// (hard edges across and down), or ramps of each channel.
std::vector<uint8_t> picture(Pattern pattern, int width, int height) {
    static const uint8_t bars[8][3] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                                       {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {16, 16, 16}};
    static const uint8_t strip[4][3] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            if (pattern == Pattern::Bars) {
                const uint8_t* c = y < height * 2 / 3 ? bars[x * 8 / width] : strip[x * 4 / width];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
            } else {
                p[0] = static_cast<uint8_t>(255 * x / std::max(1, width - 1));
                p[1] = static_cast<uint8_t>(255 * y / std::max(1, height - 1));
                p[2] = static_cast<uint8_t>(255 - 255 * (x + y) / std::max(1, width + height - 2));
            }
            p[3] = 255;
        }
    }
    return rgba;
}

std::vector<uint8_t> bottomRowFirst(const std::vector<uint8_t>& rows, int width, int height) {
    std::vector<uint8_t> turned(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride, &turned[y * stride]);
    return turned;
}

// The bytes of an RGBA8 texture of that size drawn by draw, rows as stored.
template <typename Draw>
std::vector<uint8_t> drawn(int width, int height, Draw draw) {
    OpenGLSuite* gl = openGLSuite();
    const uint32_t texture =
        createEmptyTexture(gl, width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
    std::vector<uint8_t> bytes;
    {
        GLRenderDestination target(width, height, static_cast<int>(texture), false, -1);
        target.bind();
        draw();
        bytes = kytest::readPixels(width, height);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    gl->glDeleteTextures(1, &texture);
    return bytes;
}

// The largest difference between a plane of the packed buffer and the frame's.
int planeDifference(const std::vector<uint8_t>& packed, size_t offset, int stride, const AVFrame* frame,
                    int plane, int width, int height, std::string& where) {
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int ours = packed[offset + static_cast<size_t>(y) * stride + x];
            const int theirs = frame->data[plane][static_cast<size_t>(y) * frame->linesize[plane] + x];
            if (std::abs(ours - theirs) > worst) {
                worst = std::abs(ours - theirs);
                where = "plane " + std::to_string(plane) + " at " + std::to_string(x) + ", " +
                        std::to_string(y) + ": " + std::to_string(ours) + " against " +
                        std::to_string(theirs);
            }
        }
    }
    return worst;
}

// swscale's conversion as the export's writer sets it up (bicubic, the
// rules given). The rows get one pixel more, a copy of the last: for an odd
// width swscale averages the last chroma pair with the pixel past the row.
AVFramePtr swscaleYuv(const std::vector<uint8_t>& rgba, int width, int height, const YuvColorSpace& colour) {
    const FFPictureShape from{width, height, AV_PIX_FMT_RGBA, colour};
    const FFPictureShape to{width, height, AV_PIX_FMT_YUV420P, colour};
    SwsContextPtr scaler = makeScaler(from, to, SWS_BICUBIC, 1);
    AVFramePtr source(av_frame_alloc());
    AVFramePtr target(av_frame_alloc());
    if (!scaler || !source || !target) return nullptr;
    source->format = AV_PIX_FMT_RGBA;
    source->width = width + 1;
    source->height = height;
    target->format = AV_PIX_FMT_YUV420P;
    target->width = width;
    target->height = height;
    if (av_frame_get_buffer(source.get(), 0) < 0 || av_frame_get_buffer(target.get(), 0) < 0) return nullptr;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = source->data[0] + static_cast<size_t>(y) * source->linesize[0];
        std::copy_n(&rgba[static_cast<size_t>(y) * width * 4], static_cast<size_t>(width) * 4, row);
        std::copy_n(row + (width - 1) * 4, 4, row + width * 4);
    }
    source->width = width;
    if (sws_scale_frame(scaler.get(), target.get(), source.get()) < 0) return nullptr;
    return target;
}

struct Case {
    Pattern pattern;
    int width;
    int height;
    YuvColorSpace::Matrix matrix;
};

std::string name(const Case& c) {
    return std::string(c.pattern == Pattern::Bars ? "bars " : "ramps ") + std::to_string(c.width) + "x" +
           std::to_string(c.height) + (c.matrix == YuvColorSpace::Matrix::Bt709 ? " BT.709" : " BT.601");
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (Pattern pattern : {Pattern::Bars, Pattern::Ramps}) {
        for (YuvColorSpace::Matrix matrix : {YuvColorSpace::Matrix::Bt601, YuvColorSpace::Matrix::Bt709}) {
            // A multiple of 8 (swscale's fast paths), even sizes that are
            // not, and odd ones.
            for (const auto& [w, h] :
                 {std::pair{64, 48}, std::pair{66, 34}, std::pair{63, 47}, std::pair{128, 72}})
                all.push_back({pattern, w, h, matrix});
        }
    }
    return all;
}

class YuvPasses : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

}  // namespace

// The export's read-back: the picture turned into 4:2:0 on the GPU against
// swscale's bicubic conversion of the same RGBA, as the writer sets it up.
TEST_F(YuvPasses, ThePackedPictureIsSwscalesWithinOneCodeValue) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(name(c));
        const YuvColorSpace colour(c.matrix, false, 8);
        const std::vector<uint8_t> rgba = picture(c.pattern, c.width, c.height);
        AVFramePtr theirs = swscaleYuv(rgba, c.width, c.height, colour);
        ASSERT_NE(theirs, nullptr);

        const uint32_t texture =
            kytest::createTexture(c.width, c.height, bottomRowFirst(rgba, c.width, c.height));
        const Yuv420Layout layout{c.width, c.height};
        YuvPackPass pass;
        const std::vector<uint8_t> packed = drawn(layout.texelWidth(), layout.rows(), [&] {
            pass.draw(GLTexture(texture, false), layout, Color(0, 0, 0, 1), YuvPlanes::toYuv(colour));
        });
        kytest::deleteTexture(texture);
        ASSERT_EQ(packed.size(), layout.bytes());

        std::string where;
        EXPECT_LE(planeDifference(packed, 0, layout.stride(), theirs.get(), 0, c.width, c.height, where), 1)
            << where;
        EXPECT_LE(planeDifference(packed, layout.cbOffset(), layout.stride(), theirs.get(), 1,
                                  layout.chromaWidth(), layout.chromaHeight(), where),
                  1)
            << where;
        EXPECT_LE(planeDifference(packed, layout.crOffset(), layout.stride(), theirs.get(), 2,
                                  layout.chromaWidth(), layout.chromaHeight(), where),
                  1)
            << where;
    }
}

// The upload: decoded planes turned into RGBA on the GPU against swscale's
// conversion of the same planes, as the video reader sets it up.
TEST_F(YuvPasses, UnpackedPlanesAreSwscalesRgbaWithinOneCodeValue) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(name(c));
        if (c.width % 8 != 0 || c.height % 8 != 0) {
            // These sizes stay with swscale's own RGBA.
            EXPECT_FALSE(YuvPlanes::packs(AV_PIX_FMT_YUV420P, c.width, c.height));
            continue;
        }
        EXPECT_TRUE(YuvPlanes::packs(AV_PIX_FMT_YUV420P, c.width, c.height));
        const YuvColorSpace colour(c.matrix, false, 8);
        const std::vector<uint8_t> rgba = picture(c.pattern, c.width, c.height);
        auto toYuv = FFRgbaConverter::create(c.width, c.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, colour);
        ASSERT_NE(toYuv, nullptr);
        AVFrame* planes = toYuv->convert(rgba.data());
        ASSERT_NE(planes, nullptr);
        const FFPictureShape from{c.width, c.height, AV_PIX_FMT_YUV420P, colour};
        const FFPictureShape to{c.width, c.height, AV_PIX_FMT_RGBA, colour};
        // The video reader's conversion at these sizes is swscale's unscaled
        // one, whose tables stray from the exact colours by up to 3: the
        // reference places chroma as it does, rounded exactly.
        SwsContextPtr scaler =
            makeScaler(from, to, SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_BITEXACT, 1);
        ASSERT_NE(scaler, nullptr);
        AVFramePtr theirs(av_frame_alloc());
        theirs->format = AV_PIX_FMT_RGBA;
        theirs->width = c.width;
        theirs->height = c.height;
        ASSERT_GE(av_frame_get_buffer(theirs.get(), 1), 0);
        ASSERT_GE(sws_scale_frame(scaler.get(), theirs.get(), planes), 0);

        const Yuv420Layout layout{c.width, c.height};
        std::vector<uint8_t> packed(layout.bytes(), 0);
        ASSERT_TRUE(YuvPlanes::pack(planes, layout, packed.data()));
        const uint32_t texture = kytest::createTexture(layout.texelWidth(), layout.rows(), packed);
        YuvUnpackPass pass;
        const std::vector<uint8_t> ours = drawn(c.width, c.height, [&] {
            pass.draw(GLTexture(texture, true), layout, YuvPlanes::toRgb(colour));
        });
        kytest::deleteTexture(texture);

        int worst = 0;
        std::string where;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                for (int channel = 0; channel < 3; ++channel) {
                    const int mine = ours[(static_cast<size_t>(y) * c.width + x) * 4 + channel];
                    const int swscale =
                        theirs->data[0][static_cast<size_t>(y) * theirs->linesize[0] + x * 4 + channel];
                    if (std::abs(mine - swscale) > worst) {
                        worst = std::abs(mine - swscale);
                        where = std::to_string(x) + ", " + std::to_string(y) + " channel " +
                                std::to_string(channel) + ": " + std::to_string(mine) + " against " +
                                std::to_string(swscale);
                    }
                }
            }
        }
        EXPECT_LE(worst, 1) << where;
    }
}
