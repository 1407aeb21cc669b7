#pragma once

#include <cstddef>

namespace KYVideoEngine::Core {

// A Y'CbCr 4:2:0 picture of 8-bit samples in one buffer, as the engine
// uploads decoded frames and reads exported ones back: rows of stride()
// bytes, first height rows of Y (width bytes used), then chromaHeight() rows
// that each hold a Cb row in the left half and the Cr row in the right half.
// Every half row starts on a multiple of 4 bytes, so the buffer is also an
// RGBA8 texture of texelWidth() by rows() texels, each texel 4 samples of one
// plane; an encoder takes the planes in place with stride() as their line
// size.
struct Yuv420Layout {
    int width = 0;
    int height = 0;

    int chromaWidth() const { return (width + 1) / 2; }
    int chromaHeight() const { return (height + 1) / 2; }
    // Bytes of one half row: the chroma width rounded up to 4.
    int halfStride() const { return (chromaWidth() + 3) / 4 * 4; }
    int stride() const { return 2 * halfStride(); }
    int rows() const { return height + chromaHeight(); }
    int texelWidth() const { return stride() / 4; }
    size_t bytes() const { return static_cast<size_t>(stride()) * static_cast<size_t>(rows()); }
    // Where each plane starts in the buffer.
    size_t cbOffset() const { return static_cast<size_t>(stride()) * static_cast<size_t>(height); }
    size_t crOffset() const { return cbOffset() + static_cast<size_t>(halfStride()); }
    bool isValid() const { return width > 0 && height > 0; }

    bool operator==(const Yuv420Layout&) const = default;
};

}  // namespace KYVideoEngine::Core
