/*
 * Collects frames in memory and encodes them in one go when write() is called. The order of the
 * giflib calls is the order of the blocks in the file: screen descriptor, loop extension, then for
 * each frame its control extension, image descriptor and pixel rows. The first refused call stops
 * further output, but the file is still closed.
 */
#include "tests/support/GifWriter.h"

#include <gif_lib.h>

#include <memory>

namespace kytest {
namespace {

using ColorMap = std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>;

ColorMap makeColorMap(const GifWriter::Palette& palette) {
    // A null map tells giflib that there is no colour table at this place, so a frame without a
    // local palette uses the global one.
    if (palette.empty()) return ColorMap(nullptr, GifFreeMapObject);
    // Colour tables hold a power of two of entries, at least 2. Five colours give a table of 8
    // whose last three entries are black.
    int size = 2;
    while (size < static_cast<int>(palette.size())) size *= 2;
    std::vector<GifColorType> colors(size, GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i) {
        // The casts keep the low 8 bits of each shift: 0x123456 gives 0x12, then 0x34 out of
        // 0x1234, then 0x56.
        colors[i].Red = static_cast<GifByteType>(palette[i] >> 16);
        colors[i].Green = static_cast<GifByteType>(palette[i] >> 8);
        colors[i].Blue = static_cast<GifByteType>(palette[i]);
    }
    return ColorMap(GifMakeMapObject(size, colors.data()), GifFreeMapObject);
}

}  // namespace

GifWriter::GifWriter(int width, int height, Palette globalPalette, int backgroundIndex)
    : mWidth(width),
      mHeight(height),
      mGlobalPalette(std::move(globalPalette)),
      mBackgroundIndex(backgroundIndex) {}

void GifWriter::addFilledFrame(uint8_t index, int delayCentiseconds, int disposal, int transparentIndex) {
    Frame frame;
    frame.width = mWidth;
    frame.height = mHeight;
    frame.indices.assign(static_cast<size_t>(mWidth) * mHeight, index);
    frame.delayCentiseconds = delayCentiseconds;
    frame.disposal = disposal;
    frame.transparentIndex = transparentIndex;
    addFrame(std::move(frame));
}

bool GifWriter::write(const std::string& path) const {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) return false;
    bool ok = true;
    // Must come before the screen descriptor, as that call writes the version header.
    EGifSetGifVersion(gif, true);
    ColorMap global = makeColorMap(mGlobalPalette);
    ok = EGifPutScreenDesc(gif, mWidth, mHeight, 8, mBackgroundIndex, global.get()) == GIF_OK;
    // The initial count of -1 leaves the extension out, while 0 is written.
    if (ok && mLoopCount >= 0) {
        const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // The count follows the leading 1 as 16 bits, low byte first: 300 becomes 0x2C, 0x01.
        const GifByteType loops[] = {1, static_cast<GifByteType>(mLoopCount & 0xFF),
                                     static_cast<GifByteType>(mLoopCount >> 8)};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
             EGifPutExtensionBlock(gif, sizeof loops, loops) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    for (const Frame& frame : mFrames) {
        if (!ok) break;
        GraphicsControlBlock gcb{frame.disposal, false, frame.delayCentiseconds, frame.transparentIndex};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        ColorMap local = makeColorMap(frame.localPalette);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
             EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, local.get()) ==
                 GIF_OK;
        std::vector<GifPixelType> row(frame.width);
        for (int y = 0; ok && y < frame.height; ++y) {
            // The row is copied because giflib takes a mutable line. The frame must hold width *
            // height indices; the size is not checked here.
            for (int x = 0; x < frame.width; ++x)
                row[x] = frame.indices[static_cast<size_t>(y) * frame.width + x];
            ok = EGifPutLine(gif, row.data(), frame.width) == GIF_OK;
        }
    }
    // Closing comes first in the expression so that it also runs after a failure and frees the
    // giflib handle.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace kytest
