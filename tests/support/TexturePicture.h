#pragma once

#include <utility>

#include "Render/GL/GLTexture.h"
#include "tests/support/RgbaImage.h"

namespace kytest {

// The picture a texture holds, rows top-down, read through a framebuffer:
// rows of a flipped texture are stored from the top of the picture down,
// those of any other texture from the bottom up.
RgbaImage texturePicture(const KYVideoEngine::Core::GLTexture& texture, int width, int height);

// The width and height GL gives the texture (level 0).
std::pair<int, int> textureSize(const KYVideoEngine::Core::GLTexture& texture);

// Whether the name is a live GL texture.
bool isLiveTexture(uint32_t name);

}  // namespace kytest
