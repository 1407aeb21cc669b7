// The colour rules every YUV conversion takes: which matrix and range a
// frame's tags name, what the export writes, and the coefficients a shader
// would use, which must give swscale's colours.
#include "Render/Media/YuvColorSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "Render/Media/FFScaler.h"

using namespace KYVideoEngine::Core;
using Matrix = YuvColorSpace::Matrix;

// Untagged frames fall back to BT.601. An untagged range is read from the pixel format, so the
// YUVJ formats count as full range and plain YUV as limited. The bit depth comes from the format
// alone, and both BT.2020 variants share one matrix.
TEST(YuvColorSpace, TagsNameTheMatrixRangeAndDepthAsFFmpegReadsThem) {
    struct Case {
        AVColorSpace space;
        AVColorRange range;
        AVPixelFormat format;
        Matrix matrix;
        bool full;
        int depth;
    };
    const Case cases[] = {
        {AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV420P, Matrix::Bt709, false, 8},
        {AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUV420P, Matrix::Bt601, false, 8},
        {AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUVJ422P, Matrix::Bt601, true, 8},
        {AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_JPEG, AV_PIX_FMT_YUV420P10LE, Matrix::Bt2020, true, 10},
        {AVCOL_SPC_BT2020_CL, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV422P10LE, Matrix::Bt2020, false, 10},
        {AVCOL_SPC_BT470BG, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV420P, Matrix::Bt601, false, 8},
        {AVCOL_SPC_SMPTE170M, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV444P12LE, Matrix::Bt601, false, 12},
        // Matrices the engine does not convert by are taken as BT.601.
        {AVCOL_SPC_FCC, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV420P, Matrix::Bt601, false, 8},
        {AVCOL_SPC_YCGCO, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV420P, Matrix::Bt601, false, 8},
    };
    for (const Case& c : cases) {
        // Names the failing row by its enum numbers, since the cases carry no label.
        SCOPED_TRACE(std::to_string(c.space) + " " + std::to_string(c.range) + " " +
                     std::to_string(c.format));
        const YuvColorSpace rules = YuvColorSpace::of(c.space, c.range, c.format);
        EXPECT_EQ(rules.matrix(), c.matrix);
        EXPECT_EQ(rules.fullRange(), c.full);
        EXPECT_EQ(rules.bitDepth(), c.depth);
    }
}

// Portrait 720x1280 must get the same tags as 1280x720, while 720x576 must not, so width alone
// cannot decide. Primaries and transfer follow the matrix, and the range stays limited at every
// size listed.
TEST(YuvColorSpace, ExportsUseWhatPlayersAssumeForTheirSize) {
    struct Case {
        int width, height;
        AVColorSpace space;
        AVColorPrimaries primaries;
        AVColorTransferCharacteristic transfer;
    };
    const Case cases[] = {
        {1920, 1080, AVCOL_SPC_BT709, AVCOL_PRI_BT709, AVCOL_TRC_BT709},
        {1280, 720, AVCOL_SPC_BT709, AVCOL_PRI_BT709, AVCOL_TRC_BT709},
        {720, 1280, AVCOL_SPC_BT709, AVCOL_PRI_BT709, AVCOL_TRC_BT709},
        {720, 576, AVCOL_SPC_SMPTE170M, AVCOL_PRI_SMPTE170M, AVCOL_TRC_SMPTE170M},
        {640, 360, AVCOL_SPC_SMPTE170M, AVCOL_PRI_SMPTE170M, AVCOL_TRC_SMPTE170M},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const YuvColorSpace rules = YuvColorSpace::forOutput(c.width, c.height);
        EXPECT_FALSE(rules.fullRange());
        EXPECT_EQ(rules.avColorSpace(), c.space);
        EXPECT_EQ(rules.avPrimaries(), c.primaries);
        EXPECT_EQ(rules.avTransfer(), c.transfer);
        EXPECT_EQ(rules.avRange(), AVCOL_RANGE_MPEG);
    }
}

namespace {

// A 4:4:4 frame whose pixels run through a grid of the code values the
// rules allow (no chroma filtering in the way), in the rules' bit depth.
AVFramePtr yuvGrid(const YuvColorSpace& rules) {
    // Format and size must be set before av_frame_get_buffer, which computes the plane layout from
    // them. A null result is left for the caller to assert on.
    AVFramePtr frame(av_frame_alloc());
    frame->format = rules.bitDepth() > 8 ? AV_PIX_FMT_YUV444P10LE : AV_PIX_FMT_YUV444P;
    frame->width = 64;
    frame->height = 64;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
    // Limited-range bounds are defined at 8 bits and multiplied up: at 10 bits the scale is 4,
    // giving 64 to 940 for luma and 64 to 960 for chroma. Full range uses 0 to 1023 for both.
    const int scale = 1 << (rules.bitDepth() - 8);
    const int top = (1 << rules.bitDepth()) - 1;
    const int low = rules.fullRange() ? 0 : 16 * scale;
    const int lumaTop = rules.fullRange() ? top : 235 * scale;
    const int chromaTop = rules.fullRange() ? top : 240 * scale;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Luma runs along x in 64 steps, while y holds both chroma values, y % 8 for the first
            // and y / 8 for the second. Dividing by 63 and 7 makes the last step land exactly on
            // the upper bound. In limited 8-bit, x = 63 gives 16 + 219 = 235, and y = 9 gives 16 +
            // 224 / 7 = 48 for both chroma planes.
            const int values[3] = {low + (x * (lumaTop - low)) / 63, low + ((y % 8) * (chromaTop - low)) / 7,
                                   low + ((y / 8) * (chromaTop - low)) / 7};
            for (int p = 0; p < 3; ++p) {
                // linesize counts bytes, so the row is found with a byte pointer and cast to
                // 16-bit samples only afterwards.
                uint8_t* row = frame->data[p] + y * frame->linesize[p];
                if (rules.bitDepth() > 8) {
                    reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(values[p]);
                } else {
                    row[x] = static_cast<uint8_t>(values[p]);
                }
            }
        }
    }
    return frame;
}

// The depth must match the frame's format: above 8 bits a sample takes two bytes, and x counts
// samples, not bytes.
int sampleOf(const AVFrame* frame, int plane, int x, int y, int depth) {
    const uint8_t* row = frame->data[plane] + y * frame->linesize[plane];
    return depth > 8 ? reinterpret_cast<const uint16_t*>(row)[x] : row[x];
}

// What a shader gives for the pixel with the rules' coefficients, in 8-bit
// units, clamped as a colour attachment clamps.
std::array<double, 3> shaderRgb(const YuvColorSpace& rules, const AVFrame* frame, int x, int y) {
    const YuvColorSpace::Affine toRgb = rules.yuvToRgb();
    // Codes are divided by the largest one, 255 or 1023, as a normalised texture fetch would do.
    // The offset is subtracted before the matrix is applied, so it is in the same 0 to 1 units.
    const double unit = (1 << rules.bitDepth()) - 1;
    double yuv[3];
    for (int p = 0; p < 3; ++p) yuv[p] = sampleOf(frame, p, x, y, rules.bitDepth()) / unit - toRgb.offset[p];
    std::array<double, 3> rgb{};
    for (int r = 0; r < 3; ++r) {
        double value = 0;
        for (int c = 0; c < 3; ++c) value += toRgb.matrix[r * 3 + c] * yuv[c];
        // Clamping matters because the grid includes combinations outside the RGB cube, such as
        // top luma with extreme chroma. swscale clips those too, so unclamped values would differ
        // widely from its output.
        rgb[r] = std::clamp(value, 0.0, 1.0) * 255.0;
    }
    return rgb;
}

}  // namespace

// Covers 3 matrices, 2 ranges and 2 depths, 12 combinations. For each, swscale converts the grid
// to RGBA and then back to YUV, and both results are compared with the coefficients applied by
// hand. Only the largest error is kept, so a bad combination fails once per direction and not once
// per pixel.
TEST(YuvColorSpace, ShaderCoefficientsGiveSwscalesColoursBothWays) {
    for (Matrix matrix : {Matrix::Bt601, Matrix::Bt709, Matrix::Bt2020}) {
        for (bool full : {false, true}) {
            for (int depth : {8, 10}) {
                const YuvColorSpace rules(matrix, full, depth);
                SCOPED_TRACE(std::to_string(int(matrix)) + (full ? " full " : " limited ") +
                             std::to_string(depth));
                AVFramePtr yuv = yuvGrid(rules);
                ASSERT_NE(yuv, nullptr);
                const auto format = static_cast<AVPixelFormat>(yuv->format);
                // Accurate rounding and full horizontal chroma interpolation keep swscale's faster
                // approximations from using up the small tolerance.
                const int flags = SWS_BILINEAR | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND;
                SwsContextPtr toRgba =
                    makeScaler({64, 64, format, rules}, {64, 64, AV_PIX_FMT_RGBA, rules}, flags, 1);
                ASSERT_NE(toRgba, nullptr);
                AVFramePtr rgba(av_frame_alloc());
                // The target frame has no buffers; sws_scale_frame allocates them and sets its
                // size and format.
                ASSERT_GE(sws_scale_frame(toRgba.get(), rgba.get(), yuv.get()), 0);
                double worst = 0;
                for (int y = 0; y < 64; ++y) {
                    for (int x = 0; x < 64; ++x) {
                        const std::array<double, 3> expected = shaderRgb(rules, yuv.get(), x, y);
                        const uint8_t* got = rgba->data[0] + y * rgba->linesize[0] + x * 4;
                        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(got[c] - expected[c]));
                    }
                }
                // The expected value is not rounded while swscale's is, which alone can cost 0.5
                // of a code. The limit leaves one further code for its integer arithmetic.
                EXPECT_LE(worst, 1.5);

                // Back: the RGB pictures swscale made, to YUV by both.
                SwsContextPtr toYuv =
                    makeScaler({64, 64, AV_PIX_FMT_RGBA, rules}, {64, 64, format, rules}, flags, 1);
                ASSERT_NE(toYuv, nullptr);
                AVFramePtr back(av_frame_alloc());
                ASSERT_GE(sws_scale_frame(toYuv.get(), back.get(), rgba.get()), 0);
                // The inverse has the opposite order: the matrix is applied first and the offset
                // added afterwards, so the sum starts from the offset.
                const YuvColorSpace::Affine fromRgb = rules.rgbToYuv();
                const double unit = (1 << depth) - 1;
                // Measured in codes of the tested depth, so the limit below grows with it: 1.5 at
                // 8 bits and 1.5 * 4 = 6 at 10 bits.
                double worstYuv = 0;
                for (int y = 0; y < 64; ++y) {
                    for (int x = 0; x < 64; ++x) {
                        // Both sides start from the same RGBA pixel. The first grid is no
                        // reference here, because clipping and 8-bit rounding have already changed
                        // its colours.
                        const uint8_t* pixel = rgba->data[0] + y * rgba->linesize[0] + x * 4;
                        for (int p = 0; p < 3; ++p) {
                            double value = fromRgb.offset[p];
                            for (int c = 0; c < 3; ++c) value += fromRgb.matrix[p * 3 + c] * pixel[c] / 255.0;
                            worstYuv = std::max(worstYuv, std::fabs(sampleOf(back.get(), p, x, y, depth) -
                                                                    std::clamp(value, 0.0, 1.0) * unit));
                        }
                    }
                }
                // One 8-bit code value (4 at 10 bits).
                EXPECT_LE(worstYuv, 1.5 * (1 << (depth - 8)));
            }
        }
    }
}
