#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Turns an animated GIF, read whole by giflib, into composited frames of
// 32-bit RGBA values (bytes red, green, blue, alpha; 0 is transparent): it
// applies each frame's disposal, transparency and the background colour,
// keeps a preserve buffer for frames that restore the previous state (what
// their rectangle held just before they were drawn) and reads the
// NETSCAPE2.0 loop count.
class GifDecoder {
public:
    // With decodeAll false only the screen descriptor is read (size, no
    // frames). Failure leaves gifFile() null and is logged.
    GifDecoder(const std::string& path, bool decodeAll);
    virtual ~GifDecoder();
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    int width() const { return mGif ? mGif->SWidth : 0; }
    int height() const { return mGif ? mGif->SHeight : 0; }
    int frameCount() const { return mGif ? mGif->ImageCount : 0; }
    int loopCount() const { return mLoopCount; }
    uint32_t backgroundColor() const { return mBackgroundColor; }
    // Per frame, in milliseconds.
    const std::vector<int32_t>& delays() const { return mDelays; }
    GifFileType* gifFile() const { return mGif.get(); }
    // Whether what the frame's rectangle covers is saved before it is drawn
    // (the frame restores the previous state), and the frame whose saved
    // state its disposal copies back (itself; -1 for other frames).
    bool isPreservedFrame(int frame) const;
    int restoringFrame(int frame) const;

    // Composites frame frameNr into the canvas (width * height values, row
    // stride width), continuing from the state left by previousFrameNr (-1:
    // from scratch). Returns the delay of the frame before frameNr.
    int drawFrame(int frameNr, uint32_t* canvas, int previousFrameNr);

private:
    static void closeGif(GifFileType* gif) { DGifCloseFile(gif, nullptr); }

    void readFrameInfo();
    void readBackground();
    void disposePrevious(int frame, uint32_t* canvas, bool previousDrawn);
    // Saves what the frame's rectangle covers now.
    void preserve(int frame, const uint32_t* canvas);
    // Copies the rectangle, clipped to the screen, between two canvases.
    void copyRectangle(const GifImageDesc& rectangle, const uint32_t* from, uint32_t* to) const;
    void drawPixels(int frame, uint32_t* canvas) const;
    GraphicsControlBlock controlBlock(int frame) const;

    std::unique_ptr<GifFileType, void (*)(GifFileType*)> mGif{nullptr, &GifDecoder::closeGif};
    int32_t mLoopCount = 0;
    uint32_t mBackgroundColor = 0;
    std::vector<int32_t> mDelays;
    std::vector<bool> mPreservedFrames;
    std::vector<int32_t> mRestoringFrames;
    int32_t mPreserveBufferFrame = -1;
    std::vector<uint32_t> mPreserveBuffer;
};
