#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kytest {

// Writes exact GIF files through giflib: a logical screen with an optional
// global palette and background index, an optional NETSCAPE2.0 loop count
// and frames with their own rectangle, disposal, delay, transparent index and
// optional local palette.
class GifWriter {
public:
    // Palette entries as 0xRRGGBB; sizes are padded to a power of two.
    using Palette = std::vector<uint32_t>;

    struct Frame {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        // width * height palette indices, rows top-down.
        std::vector<uint8_t> indices;
        int delayCentiseconds = 0;
        int disposal = 0;
        int transparentIndex = -1;
        Palette localPalette;
    };

    GifWriter(int width, int height, Palette globalPalette = {}, int backgroundIndex = 0);

    // Adds the NETSCAPE2.0 application extension (0 loops forever).
    void setLoopCount(int loops) { mLoopCount = loops; }
    void addFrame(Frame frame) { mFrames.push_back(std::move(frame)); }
    // A frame covering the whole screen with one index.
    void addFilledFrame(uint8_t index, int delayCentiseconds, int disposal = 0, int transparentIndex = -1);

    // False when giflib refused something.
    bool write(const std::string& path) const;

private:
    int mWidth;
    int mHeight;
    Palette mGlobalPalette;
    int mBackgroundIndex;
    int mLoopCount = -1;
    std::vector<Frame> mFrames;
};

}  // namespace kytest
