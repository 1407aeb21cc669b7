#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFrame;

namespace kytest {

// A picture of packed RGBA bytes, rows top-down, for comparing decoded
// frames with each other and with what the ffmpeg program makes.
class RgbaImage {
public:
    RgbaImage() = default;
    RgbaImage(int width, int height, std::vector<uint8_t> pixels);

    // An RGBA frame, rows copied without their padding; empty for null or
    // another pixel format.
    static RgbaImage fromFrame(const AVFrame* frame);
    // Packed rows of another stride.
    static RgbaImage fromRows(const uint8_t* data, int width, int height, int stride);
    // One frame from "ffmpeg <arguments> -frames:v 1 -f rawvideo -pix_fmt rgba -"
    // of the given size; empty when ffmpeg failed or wrote another amount.
    static RgbaImage fromFFmpeg(const std::string& arguments, int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool empty() const { return mPixels.empty(); }
    const std::vector<uint8_t>& pixels() const { return mPixels; }
    const uint8_t* at(int x, int y) const {
        return mPixels.data() + (static_cast<size_t>(y) * mWidth + x) * 4;
    }

    // Turned clockwise by quarterTurns times 90 degrees.
    RgbaImage rotatedClockwise(int quarterTurns) const;
    // Mean absolute difference of all bytes; a large value for another size.
    double meanAbsDiff(const RgbaImage& other) const;
    // The sum of every pixel's alpha: how much the picture covers.
    uint64_t alphaSum() const;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};

}  // namespace kytest
