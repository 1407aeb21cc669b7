#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Render/GL/GLTexture.h"

namespace KYVideoEngine::Core {

class KYPixelData;

// GL upload helpers of the media sources and the render root. Each fills the
// texture in place when its name is not 0, else makes a new one; the outputs
// given receive the picture's size. Given both, they hold the size the
// texture was made at: a picture of another size makes it anew at its own
// size, since refilling would cover only part of it or fail.
void uploadImageFile(const std::string& path, GLTexture& texture, int32_t* outWidth, int32_t* outHeight);
void uploadImageData(const unsigned char* bytes, size_t size, GLTexture& texture, int32_t* outWidth,
                     int32_t* outHeight);
void uploadPixelData(const KYPixelData* pixelData, GLTexture& texture, int32_t* outWidth, int32_t* outHeight,
                     uint32_t externalFormat, uint32_t internalFormat);
// A new empty texture of that size (RGBA with rgba, else RGB), linear
// filtering, clamped to the edge.
uint32_t createBlankTexture(int width, int height, bool rgba);

}  // namespace KYVideoEngine::Core
