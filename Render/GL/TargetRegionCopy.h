#pragma once

#include <cstdint>

#include "Render/GL/PixelRect.h"

namespace KYVideoEngine::Core {

// Copies a region of the bound framebuffer's colour into the same place of
// a texture of the framebuffer's size (a copy of memory on most drivers,
// where a drawn copy would shade every pixel). Leaves the 2-D binding of
// unit 0 at 0. Nothing happens for an empty region or texture 0.
void copyTargetRegion(uint32_t texture, const PixelRect& region);

}  // namespace KYVideoEngine::Core
