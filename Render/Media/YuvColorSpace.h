#pragma once

#include <array>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVCodecContext;
struct AVFrame;

namespace KYVideoEngine::Core {

// How the Y'CbCr code values of a picture stand for R'G'B': the matrix
// (BT.601, BT.709 or BT.2020 non-constant luminance), the range and the bit
// depth. Limited range puts luma on 16..235 and chroma on 16..240 (times
// 2^(bits - 8)); full range uses every code value, chroma centred on
// 2^(bits - 1). Every YUV conversion of the engine takes its rules from here:
// swscale's when reading and exporting (swsCoefficients, fullRange) and a GPU
// pass (yuvToRgb, rgbToYuv), so both ends agree on the colours.
class YuvColorSpace {
public:
    enum class Matrix { Bt601, Bt709, Bt2020 };

    // rgb = matrix * (yuv - offset), or yuv = matrix * rgb + offset, with
    // every value in 0..1: R'G'B' as GL colours, Y'CbCr as normalised
    // texels. The matrix is row-major.
    struct Affine {
        std::array<float, 9> matrix{};
        std::array<float, 3> offset{};
    };

    YuvColorSpace() = default;
    YuvColorSpace(Matrix matrix, bool fullRange, int bitDepth = 8);

    // The rules a decoded picture is stored in: the matrix its colour space
    // names (BT.601 where it names none, or one the engine does not convert
    // by, as ffmpeg), full range where the frame says so or its format is a
    // full-range (yuvj) one, the bit depth of its format.
    static YuvColorSpace of(AVColorSpace space, AVColorRange range, AVPixelFormat format);
    static YuvColorSpace ofFrame(const AVFrame* frame);
    // The rules an exported picture of that size is written in, those that
    // players assume for untagged video: BT.709 for HD (wider than 1024 or
    // taller than 576), BT.601 below, limited range, 8 bits.
    static YuvColorSpace forOutput(int width, int height);

    Matrix matrix() const { return mMatrix; }
    bool fullRange() const { return mFullRange; }
    int bitDepth() const { return mBitDepth; }
    // The luma weights of red and blue (green's is 1 - kr - kb).
    double kr() const;
    double kb() const;

    // swscale's coefficient table for the matrix (sws_getCoefficients).
    const int* swsCoefficients() const;

    // The tags of a stream or frame in these rules: the matrix, the
    // primaries and transfer that go with it, the range.
    AVColorSpace avColorSpace() const;
    AVColorPrimaries avPrimaries() const;
    AVColorTransferCharacteristic avTransfer() const;
    AVColorRange avRange() const;
    void tag(AVCodecContext* context) const;
    void tag(AVFrame* frame) const;

    // The conversion for a shader whose texels hold the code values in
    // textureBits-bit units (the bit depth by default; a 10-bit plane
    // uploaded as 16-bit texels reads code / 65535: pass 16).
    Affine yuvToRgb(int textureBits = 0) const;
    Affine rgbToYuv(int textureBits = 0) const;

    bool operator==(const YuvColorSpace&) const = default;

private:
    // Code values of black luma and of neutral chroma, and the spans of
    // luma and chroma (a chroma span covers -0.5..0.5).
    double lumaOffset() const;
    double chromaOffset() const;
    double lumaSpan() const;
    double chromaSpan() const;

    Matrix mMatrix = Matrix::Bt601;
    bool mFullRange = false;
    int mBitDepth = 8;
};

}  // namespace KYVideoEngine::Core
