#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kybench {

// The GL benchmarks' shared floor: one headless context for the whole run
// (Mesa's software rasteriser), a moving picture uploaded every frame, and
// the raw-GL frame that any engine path pays at least (upload, one
// full-screen textured quad, read-back), written straight against GL.

// Makes the context on first use; false without one.
bool ensureHeadlessContext();

// A picture whose pixels change every frame, and room to read a frame back.
struct MovingPicture {
    MovingPicture(int width, int height);
    void advance() { pixels[counter++ % pixels.size()] ^= 0xFF; }

    int width;
    int height;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> readBack;
    size_t counter = 0;
};

// An RGBA8 texture of the size without contents, linear and clamped.
uint32_t makeRgbaTexture(int width, int height);
// Uploads the picture's pixels into the texture.
void uploadPicture(uint32_t texture, const MovingPicture& picture);
// Reads the bound framebuffer back into the picture's read-back room.
void readBackPicture(MovingPicture& picture);

// The raw-GL frame at the size, timed per iteration.
void runRawGLFrame(benchmark::State& state, int width, int height);

}  // namespace kybench
