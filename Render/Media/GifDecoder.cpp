/*
 * Opens a GIF through giflib, turns its control data into per-frame arrays and composites frames
 * onto a canvas the caller owns. drawFrame walks from the frame after the one shown last to the
 * one asked for; at each step it undoes the previous frame, saves the area under the new one if
 * that will be restored later, and then paints. The canvas carries the picture from call to call,
 * so it must come back unchanged together with the number of the frame it shows. When loading
 * fails, the GIF handle is dropped, sizes read 0 and drawFrame returns 0 without touching the
 * canvas.
 */
#include "Render/Media/GifDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Render/Media/GifStructureCheck.h"
#include "Render/log/corelog.h"

using KYVideoEngine::Core::logError;

namespace {

// Larger logical screens are refused: their canvas alone would take
// gigabytes. The same limits as for still images: the GL texture limit on a
// side and 256 Mi pixels in all.
constexpr int kMaxScreenSide = 16384;
// 256 Mi is 268435456, exactly 16384 x 16384.
constexpr int64_t kMaxScreenPixels = int64_t{256} << 20;

// The product is taken in 64 bits: 65535 x 65535, the largest screen the format can describe,
// would overflow a 32-bit int.
bool screenTooLarge(const GifFileType& gif) {
    return gif.SWidth > kMaxScreenSide || gif.SHeight > kMaxScreenSide ||
           static_cast<int64_t>(gif.SWidth) * gif.SHeight > kMaxScreenPixels;
}

// Red goes into the lowest byte: red 0x11, green 0x22 and blue 0x33 give 0xFF332211, which a
// little-endian machine stores as red, green, blue, alpha. Colours from a map are opaque;
// transparency comes from leaving a pixel unpainted or clearing it to 0.
uint32_t toRgba(const GifColorType& color) {
    return static_cast<uint32_t>(color.Red) | static_cast<uint32_t>(color.Green) << 8 |
           static_cast<uint32_t>(color.Blue) << 16 | 0xFF000000u;
}

// True when the frame's own pixels are taken off the canvas before the next frame, which is why
// drawFrame need not paint such a frame when it only passes it.
bool isCleared(int disposalMode) {
    return disposalMode == DISPOSE_BACKGROUND || disposalMode == DISPOSE_PREVIOUS;
}

// The loop count spans two blocks: the application identifier, then a 3-byte block holding the
// value 1 and the count, low byte first.
bool isLoopExtension(const ExtensionBlock& application, const ExtensionBlock& data) {
    return application.Function == APPLICATION_EXT_FUNC_CODE && application.ByteCount == 11 &&
           std::memcmp(application.Bytes, "NETSCAPE2.0", 11) == 0 &&
           data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 && data.Bytes[0] == 1;
}

}  // namespace

GifDecoder::GifDecoder(const std::string& path, bool decodeAll) {
    int error = 0;
    mGif.reset(DGifOpenFileName(path.c_str(), &error));
    if (!mGif) {
        logError("Gif load failed");
        return;
    }
    // A screen too large to composite is refused from its descriptor, before
    // any frame is read: such a file has no size to offer either.
    if (screenTooLarge(*mGif)) {
        KYVideoEngine::Core::logWarn("Gif screen of %d x %d pixels is past the size limit, not decoded",
                                     mGif->SWidth, mGif->SHeight);
        mGif.reset();
        logError("Gif load failed");
        return;
    }
    // Without decodeAll the per-frame arrays stay empty, and drawFrame, which takes its frame
    // count from them, refuses every frame.
    if (!decodeAll) return;
    // The check has to pass before DGifSlurp, which reads all the frames into memory at once.
    const KYVideoEngine::Core::GifStructureCheck structure =
        KYVideoEngine::Core::GifStructureCheck::ofFile(path);
    if (!structure.isAllowed()) {
        KYVideoEngine::Core::logWarn("Gif %s holds %s; it is not decoded", path.c_str(),
                                     structure.reason().c_str());
        mGif.reset();
        logError("Gif slurp failed");
        return;
    }
    // A file without pictures or without a screen cannot be played.
    if (DGifSlurp(mGif.get()) != GIF_OK || mGif->ImageCount <= 0 || mGif->SWidth <= 0 || mGif->SHeight <= 0) {
        mGif.reset();
        logError("Gif slurp failed");
        return;
    }
    readFrameInfo();
    readBackground();
}

GifDecoder::~GifDecoder() = default;

void GifDecoder::readFrameInfo() {
    const int count = mGif->ImageCount;
    // The three arrays share the frame number as index and have one entry per picture; drawFrame
    // relies on their equal length.
    mDelays.assign(count, 0);
    mPreservedFrames.assign(count, false);
    mRestoringFrames.assign(count, -1);
    for (int i = 0; i < count; ++i) {
        const SavedImage& image = mGif->SavedImages[i];
        for (int j = 0; j + 1 < image.ExtensionBlockCount; ++j) {
            const ExtensionBlock& data = image.ExtensionBlocks[j + 1];
            // Bytes 5 and 1 give 5 + 256 = 261. When several frames carry the extension, the last
            // one read sets the count.
            if (isLoopExtension(image.ExtensionBlocks[j], data))
                mLoopCount = data.Bytes[1] | data.Bytes[2] << 8;
        }
        const GraphicsControlBlock gcb = controlBlock(i);
        // GIF delays are in hundredths of a second, so 7 becomes 70 ms.
        mDelays[i] = gcb.DelayTime * 10;
        // A frame that restores the previous state gives back what its
        // rectangle held just before it was drawn: that is saved first.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            mPreservedFrames[i] = true;
            mRestoringFrames[i] = i;
        }
    }
}

// The background stays 0, transparent, when there is no global colour map, when the first frame
// uses a transparent colour, or when the index lies outside the map.
void GifDecoder::readBackground() {
    const ColorMapObject* map = mGif->SColorMap;
    if (map && controlBlock(0).TransparentColor == NO_TRANSPARENT_COLOR && mGif->SBackGroundColor >= 0 &&
        mGif->SBackGroundColor < map->ColorCount)
        mBackgroundColor = toRgba(map->Colors[mGif->SBackGroundColor]);
}

// A frame without a graphics control block yields these values: no disposal, no delay, no
// transparent colour.
GraphicsControlBlock GifDecoder::controlBlock(int frame) const {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(mGif.get(), frame, &gcb);
    return gcb;
}

bool GifDecoder::isPreservedFrame(int frame) const {
    return frame >= 0 && frame < static_cast<int>(mPreservedFrames.size()) && mPreservedFrames[frame];
}

int GifDecoder::restoringFrame(int frame) const {
    if (frame < 0 || frame >= static_cast<int>(mRestoringFrames.size())) return -1;
    return mRestoringFrames[frame];
}

int GifDecoder::drawFrame(int frameNr, uint32_t* canvas, int previousFrameNr) {
    const int count = static_cast<int>(mDelays.size());
    if (!mGif || !canvas || frameNr < 0 || frameNr >= count) return 0;
    // With previousFrameNr 3 and frameNr 5, frames 4 and 5 are processed; -1 starts at frame 0. To
    // go back, or to wrap from the last frame to the first, pass -1, because a start beyond
    // frameNr leaves the loop nothing to do.
    int start = std::max(previousFrameNr + 1, 0);
    // The frame shown last restores what lay under it, which the preserve
    // buffer no longer holds: only a redraw from the first frame rebuilds it.
    // (Frames passed on the way are not drawn when they are cleared.)
    if (start > 0 && mRestoringFrames[start - 1] >= 0 && mPreserveBufferFrame != start - 1) start = 0;
    const size_t pixels = static_cast<size_t>(width()) * static_cast<size_t>(height());
    for (int i = start; i <= frameNr; ++i) {
        if (i == 0) {
            std::fill(canvas, canvas + pixels, mBackgroundColor);
        } else {
            // A frame passed on the way was drawn only when it is not cleared;
            // the one shown last always was.
            disposePrevious(i, canvas, i - 1 < start || !isCleared(controlBlock(i - 1).DisposalMode));
        }
        if (i == frameNr || !isCleared(controlBlock(i).DisposalMode)) {
            // Saving must come before painting, or the buffer would hold the frame itself instead
            // of what lay under it.
            if (mPreservedFrames[i]) preserve(i, canvas);
            drawPixels(i, canvas);
        }
    }
    // The index wraps around: of 5 frames, frame 3 returns the delay of frame 2, and frame 0 that
    // of frame 4.
    return mDelays[(frameNr + count - 1) % count];
}

// Undoes frame - 1 on the canvas, so frame must be at least 1. Frames whose disposal keeps their
// pixels return at once.
void GifDecoder::disposePrevious(int frame, uint32_t* canvas, bool previousDrawn) {
    const GraphicsControlBlock previous = controlBlock(frame - 1);
    if (!isCleared(previous.DisposalMode)) return;
    // Restoring what lay under a frame that was never drawn changes nothing.
    if (previous.DisposalMode == DISPOSE_PREVIOUS && !previousDrawn) return;
    const GifImageDesc& last = mGif->SavedImages[frame - 1].ImageDesc;
    const GifImageDesc& next = mGif->SavedImages[frame].ImageDesc;
    const bool covered = controlBlock(frame).TransparentColor == NO_TRANSPARENT_COLOR &&
                         next.Left <= last.Left && next.Top <= last.Top &&
                         next.Left + next.Width >= last.Left + last.Width &&
                         next.Top + next.Height >= last.Top + last.Height;
    if (covered) return;
    if (previous.DisposalMode == DISPOSE_BACKGROUND) {
        // The rectangle is clipped to the screen: on one 100 wide, a frame at 90 with width 20
        // clears columns 90 to 99. Using left and top as lower bounds keeps the extent from going
        // negative. The area becomes 0, transparent, not mBackgroundColor.
        const int left = std::clamp(last.Left, 0, width());
        const int top = std::clamp(last.Top, 0, height());
        const int right = std::clamp(last.Left + last.Width, left, width());
        const int bottom = std::clamp(last.Top + last.Height, top, height());
        for (int y = top; y < bottom; ++y)
            std::fill(canvas + y * width() + left, canvas + y * width() + right, 0u);
        return;
    }
    // The buffer serves one frame at a time, so its contents count only when they were saved for
    // the frame being undone.
    if (mPreserveBuffer.empty() || mPreserveBufferFrame != frame - 1) {
        logError("Preserve buffer not allocated! ah!");
        return;
    }
    copyRectangle(last, mPreserveBuffer.data(), canvas);
}

// Both buffers are full canvases with the same stride, so one offset addresses the same pixel in
// each.
void GifDecoder::copyRectangle(const GifImageDesc& rectangle, const uint32_t* from, uint32_t* to) const {
    const int left = std::clamp(rectangle.Left, 0, width());
    const int top = std::clamp(rectangle.Top, 0, height());
    const int right = std::clamp(rectangle.Left + rectangle.Width, left, width());
    const int bottom = std::clamp(rectangle.Top + rectangle.Height, top, height());
    for (int y = top; y < bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * width();
        std::copy(from + row + left, from + row + right, to + row + left);
    }
}

void GifDecoder::preserve(int frame, const uint32_t* canvas) {
    const size_t pixels = static_cast<size_t>(width()) * static_cast<size_t>(height());
    // Allocated at the first frame that needs it and then reused. Only the frame's rectangle is
    // refreshed; what lies outside may be older, which does no harm because the restore copies the
    // same rectangle.
    if (mPreserveBuffer.empty()) mPreserveBuffer.assign(pixels, 0u);
    copyRectangle(mGif->SavedImages[frame].ImageDesc, canvas, mPreserveBuffer.data());
    mPreserveBufferFrame = frame;
}

void GifDecoder::drawPixels(int frame, uint32_t* canvas) const {
    const SavedImage& image = mGif->SavedImages[frame];
    const GifImageDesc& desc = image.ImageDesc;
    // A frame's own colour map takes precedence over the global one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : mGif->SColorMap;
    if (!map || !image.RasterBits || desc.Left < 0 || desc.Top < 0) return;
    const int transparent = controlBlock(frame).TransparentColor;
    // Only the part on the screen is copied: on a screen 100 wide, a frame at 90 with width 20
    // paints 10 pixels a row, while the source still advances by its full width of 20.
    const int copyWidth = std::max(0, std::min(desc.Width, width() - desc.Left));
    const int copyHeight = std::max(0, std::min(desc.Height, height() - desc.Top));
    for (int y = 0; y < copyHeight; ++y) {
        const GifByteType* source = image.RasterBits + static_cast<size_t>(y) * desc.Width;
        uint32_t* target = canvas + static_cast<size_t>(desc.Top + y) * width() + desc.Left;
        for (int x = 0; x < copyWidth; ++x) {
            const int index = source[x];
            // Transparent pixels and indices beyond the map leave the canvas as it is, so earlier
            // frames show through. NO_TRANSPARENT_COLOR is negative and thus matches no index.
            if (index != transparent && index < map->ColorCount) target[x] = toRgba(map->Colors[index]);
        }
    }
}
