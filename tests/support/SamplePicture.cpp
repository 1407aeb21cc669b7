/*
 * Paints a landscape by computing a colour for each pixel from its relative position, then adding
 * grain and rounding to bytes. Positions are shares of the width and height, so the composition
 * stays the same at another size, while the grain depends on the pixel's whole coordinates. Layers
 * are painted from back to front, and the lake gets its reflection by asking the same function for
 * a point above the shore.
 */
#include "tests/support/SamplePicture.h"

#include <algorithm>
#include <cmath>

namespace kytest {

namespace {

struct Colour {
    float r, g, b;
};

// Clamping t lets callers pass a plain ratio that runs past either end, as the gradients in land()
// do.
Colour mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Integer hash noise in [-1, 1]: no floating point, so the grain is the
// same everywhere.
float grain(int x, int y) {
    // Unsigned arithmetic wraps on overflow by definition, which the multiplications here rely on.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Maps the low 16 bits to the range: 0 gives -1 and 65535 gives 1.
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

// A ridge line of a few waves, as a share of the height from the top.
float ridge(float u, float base, float amplitude, float phase) {
    // The three weights add up to 1, so the line stays within amplitude of base: 0.45 and 0.10
    // keep the far ridge between 0.35 and 0.55.
    return base -
           amplitude * (0.55f * std::sin(u * 7.0f + phase) + 0.3f * std::sin(u * 17.0f + 2.0f * phase) +
                        0.15f * std::sin(u * 41.0f + 3.0f * phase));
}

struct Scene {
    Colour skyTop, skyLow, sun, far, near, grass, water;
    float sunX, sunY;
};

// A number other than 1 gives the clear day.
Scene sceneOf(int scene) {
    if (scene == 1)
        return {{0.18f, 0.10f, 0.32f},
                {0.98f, 0.55f, 0.25f},
                {1.0f, 0.85f, 0.45f},
                {0.42f, 0.22f, 0.40f},
                {0.25f, 0.14f, 0.28f},
                {0.30f, 0.22f, 0.12f},
                {0.55f, 0.30f, 0.30f},
                0.3f,
                0.42f};
    return {{0.16f, 0.38f, 0.78f},
            {0.70f, 0.84f, 0.96f},
            {1.0f, 0.97f, 0.82f},
            {0.46f, 0.52f, 0.66f},
            {0.28f, 0.36f, 0.30f},
            {0.30f, 0.58f, 0.20f},
            {0.20f, 0.42f, 0.62f},
            0.72f,
            0.18f};
}

Colour land(const Scene& s, float u, float v) {
    const float farLine = ridge(u, 0.45f, 0.10f, 0.0f);
    const float nearLine = ridge(u, 0.60f, 0.06f, 1.7f);
    const float shore = 0.76f + 0.02f * std::sin(u * 5.0f);
    Colour c = mix(s.skyTop, s.skyLow, v / 0.6f);
    // The factor makes the sun's disc round in a picture 1.78 times as wide as high; other shapes
    // stretch it.
    const float dx = (u - s.sunX) * 1.78f;
    const float dy = v - s.sunY;
    const float sun = std::sqrt(dx * dx + dy * dy);
    // Full sun colour inside radius 0.06, then a glow that starts at half strength and fades: at
    // distance 0.16 about 0.15 is left.
    c = mix(c, s.sun, sun < 0.06f ? 1.0f : 0.5f * std::exp(-(sun - 0.06f) * 12.0f));
    // Order matters from here: each nearer layer overwrites what lies behind it. The haze is 0.3
    // at the ridge and gone 0.2 below it.
    if (v > farLine) c = mix(s.far, s.skyLow, 0.3f * (1.0f - (v - farLine) / 0.2f));
    if (v > nearLine) c = mix(s.near, s.grass, (v - nearLine) / 0.2f);
    if (v > shore) {
        // The lake mirrors the hills above the shore, darker.
        const Colour mirrored = land(s, u + 0.01f * std::sin(v * 90.0f), 2.0f * shore - v);
        // With the shore at 0.76, a point at 0.80 reflects the one at 0.72. The sine shift in u
        // ripples the image, and the reflection fades into plain water with depth.
        c = mix(mix(s.water, mirrored, 0.45f), s.water, (v - shore) / 0.4f);
    }
    return c;
}

uint8_t byte(float value) {
    // Clamping comes after rounding because grain can leave the range: 1.03 rounds to 263 and is
    // stored as 255.
    return static_cast<uint8_t>(std::clamp(std::lround(value * 255.0f), 0L, 255L));
}

}  // namespace

SamplePicture samplePicture(int width, int height, int scene) {
    SamplePicture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const Scene s = sceneOf(scene);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres: a width of 4 gives 0.125, 0.375, 0.625 and 0.875.
            const float u = (x + 0.5f) / width;
            const float v = (y + 0.5f) / height;
            Colour c = land(s, u, v);
            // The row offset gives each scene its own grain. One value goes to all three channels,
            // so it changes brightness rather than tint.
            const float noise = 0.03f * grain(x, y + 7919 * scene);
            uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
            pixel[0] = byte(c.r + noise);
            pixel[1] = byte(c.g + noise);
            pixel[2] = byte(c.b + noise);
            pixel[3] = 255;
        }
    }
    return picture;
}

}  // namespace kytest
