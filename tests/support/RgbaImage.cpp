/*
 * Holds pictures as tightly packed RGBA bytes, so that pictures from different origins can be
 * compared byte by byte. Decoded frames and ffmpeg output are brought to that one layout; input
 * that does not fit becomes an empty picture, which the comparison treats as a mismatch.
 */
#include "tests/support/RgbaImage.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstdlib>
#include <cstring>

#include "tests/support/CommandOutput.h"

namespace kytest {

RgbaImage::RgbaImage(int width, int height, std::vector<uint8_t> pixels)
    : mWidth(width), mHeight(height), mPixels(std::move(pixels)) {}

// The stride is in bytes and may exceed width * 4; the rest of each row is dropped. With width 2
// and stride 16, row 1 is read from byte 16 and stored at byte 8.
RgbaImage RgbaImage::fromRows(const uint8_t* data, int width, int height, int stride) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width * 4,
                    data + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 4);
    return RgbaImage(width, height, std::move(pixels));
}

RgbaImage RgbaImage::fromFrame(const AVFrame* frame) {
    if (!frame || frame->format != AV_PIX_FMT_RGBA || !frame->data[0]) return {};
    return fromRows(frame->data[0], frame->width, frame->height, frame->linesize[0]);
}

RgbaImage RgbaImage::fromFFmpeg(const std::string& arguments, int width, int height) {
    int status = 0;
    const std::string bytes = commandOutput("ffmpeg -nostdin -hide_banner -loglevel error " + arguments +
                                                " -frames:v 1 -f rawvideo -pix_fmt rgba -",
                                            &status);
    // Raw video has no header, so the byte count is the one check on the size: a 2 by 2 picture
    // must give exactly 16 bytes.
    if (status != 0 || bytes.size() != static_cast<size_t>(width) * height * 4) return {};
    return RgbaImage(width, height, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

RgbaImage RgbaImage::rotatedClockwise(int quarterTurns) const {
    RgbaImage turned = *this;
    // Reduces the count to 0 to 3, negative ones too: -1 becomes 3 turns and 5 becomes 1.
    for (int turn = 0; turn < ((quarterTurns % 4) + 4) % 4; ++turn) {
        const RgbaImage source = turned;
        // A clockwise quarter turn: the source's left column becomes the top row.
        const int width = source.mHeight;
        const int height = source.mWidth;
        std::vector<uint8_t> pixels(source.mPixels.size());
        for (int y = 0; y < height; ++y) {
            // For a source 2 wide and 3 high the result is 3 by 2: its pixel (0, 0) comes from
            // source (0, 2), the bottom left, and its pixel (2, 0) from source (0, 0).
            for (int x = 0; x < width; ++x)
                std::memcpy(pixels.data() + (static_cast<size_t>(y) * width + x) * 4,
                            source.at(y, source.mHeight - 1 - x), 4);
        }
        turned = RgbaImage(width, height, std::move(pixels));
    }
    return turned;
}

double RgbaImage::meanAbsDiff(const RgbaImage& other) const {
    // Two empty pictures also give the large value, so two failed decodes never pass as equal, and
    // the division below has no zero divisor.
    if (mWidth != other.mWidth || mHeight != other.mHeight || mPixels.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < mPixels.size(); ++i) sum += std::abs(int(mPixels[i]) - int(other.mPixels[i]));
    return sum / static_cast<double>(mPixels.size());
}

uint64_t RgbaImage::alphaSum() const {
    uint64_t sum = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < mPixels.size(); i += 4) sum += mPixels[i];
    return sum;
}

}  // namespace kytest
