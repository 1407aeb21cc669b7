#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kytest {

using Rgba = std::array<uint8_t, 4>;

// Small helpers of GL tests, all through the engine's GL table.

// A new RGBA8 texture of w by h from rows of RGBA bytes, first row at the
// bottom (GL's order); nearest filtering, clamped.
uint32_t createTexture(int width, int height, const std::vector<uint8_t>& rgba);
// A w by h texture of one colour.
uint32_t createSolidTexture(int width, int height, Rgba colour);
void deleteTexture(uint32_t texture);
// The pixels of the bound framebuffer, rows from the bottom.
std::vector<uint8_t> readPixels(int width, int height);
Rgba readPixel(int x, int y);
// The pixels of a texture of that size, rows from the bottom (through a
// framebuffer of the test's own; the binding comes back).
std::vector<uint8_t> readTexturePixels(uint32_t texture, int width, int height);
// The current binding of GL_FRAMEBUFFER.
uint32_t boundFramebuffer();
// The object attached at a point of the bound framebuffer (0 for none).
uint32_t attachedName(uint32_t point);
// The current viewport as x, y, width, height.
std::array<int, 4> viewport();

}  // namespace kytest
