/*
 * Describes how YUV samples encode colour, by matrix, range and bit depth, and turns that into
 * what FFmpeg and the shaders' arithmetic need. A value is built from a frame's tags or chosen
 * from an output size. From it come the FFmpeg tags, the swscale coefficients and the two affine
 * transforms between YUV and RGB. The transforms share the same weights, offsets and spans, so a
 * change to one of those helpers alters both directions together.
 */
#include "Render/Media/YuvColorSpace.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace KYVideoEngine::Core {
namespace {

// The YUVJ formats mean full range by themselves, even when the frame's range tag is unset.
bool isFullRangeFormat(AVPixelFormat format) {
    switch (format) {
        case AV_PIX_FMT_YUVJ411P:
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ444P:
            return true;
        default:
            return false;
    }
}

int depthOf(AVPixelFormat format) {
    // The first component's depth stands for all: 10 for AV_PIX_FMT_YUV420P10. An unknown format
    // counts as 8 bits.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && descriptor->nb_components > 0 ? descriptor->comp[0].depth : 8;
}

double maxCode(int bits) {
    return static_cast<double>((int64_t{1} << bits) - 1);
}

}  // namespace

// The clamp keeps the shifts by mBitDepth - 8 below from going negative.
YuvColorSpace::YuvColorSpace(Matrix matrix, bool fullRange, int bitDepth)
    : mMatrix(matrix), mFullRange(fullRange), mBitDepth(std::clamp(bitDepth, 8, 16)) {}

YuvColorSpace YuvColorSpace::of(AVColorSpace space, AVColorRange range, AVPixelFormat format) {
    // Stays the choice for unspecified and unlisted colour spaces.
    Matrix matrix = Matrix::Bt601;
    if (space == AVCOL_SPC_BT709) {
        matrix = Matrix::Bt709;
    } else if (space == AVCOL_SPC_BT2020_NCL || space == AVCOL_SPC_BT2020_CL) {
        matrix = Matrix::Bt2020;
    }
    return YuvColorSpace(matrix, range == AVCOL_RANGE_JPEG || isFullRangeFormat(format), depthOf(format));
}

YuvColorSpace YuvColorSpace::ofFrame(const AVFrame* frame) {
    if (!frame) return {};
    return of(frame->colorspace, frame->color_range, static_cast<AVPixelFormat>(frame->format));
}

YuvColorSpace YuvColorSpace::forOutput(int width, int height) {
    // 1280x720 gets BT.709, while 720x576 stays with BT.601.
    const bool hd = width >= 1280 || height > 576;
    return YuvColorSpace(hd ? Matrix::Bt709 : Matrix::Bt601, false, 8);
}

// Red's share of luma; kb is blue's, and green takes the rest, 1 - 0.299 - 0.114 = 0.587 for
// BT.601.
double YuvColorSpace::kr() const {
    switch (mMatrix) {
        case Matrix::Bt709:
            return 0.2126;
        case Matrix::Bt2020:
            return 0.2627;
        case Matrix::Bt601:
            break;
    }
    return 0.299;
}

double YuvColorSpace::kb() const {
    switch (mMatrix) {
        case Matrix::Bt709:
            return 0.0722;
        case Matrix::Bt2020:
            return 0.0593;
        case Matrix::Bt601:
            break;
    }
    return 0.114;
}

// The table belongs to swscale and must not be freed.
const int* YuvColorSpace::swsCoefficients() const {
    switch (mMatrix) {
        case Matrix::Bt709:
            return sws_getCoefficients(SWS_CS_ITU709);
        case Matrix::Bt2020:
            return sws_getCoefficients(SWS_CS_BT2020);
        case Matrix::Bt601:
            break;
    }
    return sws_getCoefficients(SWS_CS_ITU601);
}

AVColorSpace YuvColorSpace::avColorSpace() const {
    switch (mMatrix) {
        case Matrix::Bt709:
            return AVCOL_SPC_BT709;
        case Matrix::Bt2020:
            // Constant-luminance input is tagged this way too, since of() folds both BT.2020 kinds
            // into one matrix.
            return AVCOL_SPC_BT2020_NCL;
        case Matrix::Bt601:
            break;
    }
    return AVCOL_SPC_SMPTE170M;
}

AVColorPrimaries YuvColorSpace::avPrimaries() const {
    switch (mMatrix) {
        case Matrix::Bt709:
            return AVCOL_PRI_BT709;
        case Matrix::Bt2020:
            return AVCOL_PRI_BT2020;
        case Matrix::Bt601:
            break;
    }
    return AVCOL_PRI_SMPTE170M;
}

AVColorTransferCharacteristic YuvColorSpace::avTransfer() const {
    switch (mMatrix) {
        case Matrix::Bt709:
            return AVCOL_TRC_BT709;
        case Matrix::Bt2020:
            // Depths 8 to 10 take the 10-bit tag, 11 to 16 the 12-bit one.
            return mBitDepth > 10 ? AVCOL_TRC_BT2020_12 : AVCOL_TRC_BT2020_10;
        case Matrix::Bt601:
            break;
    }
    return AVCOL_TRC_SMPTE170M;
}

AVColorRange YuvColorSpace::avRange() const {
    return mFullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
}

// An encoder needs these before it is opened, to write them into its stream. The frame overload
// sets the same four, so the two have to stay in step.
void YuvColorSpace::tag(AVCodecContext* context) const {
    context->colorspace = avColorSpace();
    context->color_primaries = avPrimaries();
    context->color_trc = avTransfer();
    context->color_range = avRange();
}

void YuvColorSpace::tag(AVFrame* frame) const {
    frame->colorspace = avColorSpace();
    frame->color_primaries = avPrimaries();
    frame->color_trc = avTransfer();
    frame->color_range = avRange();
}

double YuvColorSpace::lumaOffset() const {
    // Black in limited range: 16 at 8 bits, 64 at 10.
    return mFullRange ? 0.0 : 16.0 * (1 << (mBitDepth - 8));
}

double YuvColorSpace::chromaOffset() const {
    // Zero chroma sits at the middle code in either range: 128 at 8 bits, 512 at 10.
    return static_cast<double>(1 << (mBitDepth - 1));
}

double YuvColorSpace::lumaSpan() const {
    // Limited luma runs from 16 to 235 at 8 bits, a span of 219; at 10 bits it is 876.
    return mFullRange ? maxCode(mBitDepth) : 219.0 * (1 << (mBitDepth - 8));
}

double YuvColorSpace::chromaSpan() const {
    return mFullRange ? maxCode(mBitDepth) : 224.0 * (1 << (mBitDepth - 8));
}

YuvColorSpace::Affine YuvColorSpace::yuvToRgb(int textureBits) const {
    // The value a texture of that depth reads as 1.0; with 0 or less, the samples' own depth is
    // used. For 10-bit codes in a 16-bit texture it is 65535, so white, code 940, reads 940 /
    // 65535, and (940 - 64) / 65535 * 65535 / 876 gives 1.
    const double unit = maxCode(textureBits > 0 ? textureBits : mBitDepth);
    const double r = kr();
    const double b = kb();
    const double g = 1.0 - r - b;
    const double y = unit / lumaSpan();
    const double c = unit / chromaSpan();
    Affine affine;
    // Rows are R, G and B, columns Y, Cb and Cr, to be applied after the offset is subtracted.
    // Limited 8-bit BT.601 gives about 1.164 for Y and 1.596 for Cr in the red row.
    affine.matrix = {static_cast<float>(y),
                     0.0f,
                     static_cast<float>(2.0 * (1.0 - r) * c),
                     static_cast<float>(y),
                     static_cast<float>(-2.0 * b * (1.0 - b) / g * c),
                     static_cast<float>(-2.0 * r * (1.0 - r) / g * c),
                     static_cast<float>(y),
                     static_cast<float>(2.0 * (1.0 - b) * c),
                     0.0f};
    const float chroma = static_cast<float>(chromaOffset() / unit);
    affine.offset = {static_cast<float>(lumaOffset() / unit), chroma, chroma};
    return affine;
}

YuvColorSpace::Affine YuvColorSpace::rgbToYuv(int textureBits) const {
    const double unit = maxCode(textureBits > 0 ? textureBits : mBitDepth);
    const double r = kr();
    const double b = kb();
    const double g = 1.0 - r - b;
    const double y = lumaSpan() / unit;
    // Blue minus luma reaches 1 - b at most, so dividing by twice that brings Cb to half the span
    // on either side; Cr does the same with red.
    const double cb = chromaSpan() / unit / (2.0 * (1.0 - b));
    const double cr = chromaSpan() / unit / (2.0 * (1.0 - r));
    Affine affine;
    // Each chroma row sums to 0, so greys land exactly on the chroma offset. Here the offset is
    // added after the matrix: limited 8-bit white gives 219 / 255 + 16 / 255, code 235.
    affine.matrix = {
        static_cast<float>(r * y),          static_cast<float>(g * y),   static_cast<float>(b * y),
        static_cast<float>(-r * cb),        static_cast<float>(-g * cb), static_cast<float>((1.0 - b) * cb),
        static_cast<float>((1.0 - r) * cr), static_cast<float>(-g * cr), static_cast<float>(-b * cr)};
    const float chroma = static_cast<float>(chromaOffset() / unit);
    affine.offset = {static_cast<float>(lumaOffset() / unit), chroma, chroma};
    return affine;
}

}  // namespace KYVideoEngine::Core
