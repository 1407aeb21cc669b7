#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "tests/support/GLPixels.h"

namespace KYVideoEngine::Core {
class Config;
class RenderAVLayer;
class RenderComp;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace kytest {

// A small render root for drawing tests, made in code: its layers show
// outside textures of this object's making, and its frames are read back
// from the root's output texture. Needs the GL test environment's context.
class DrawTestRoot {
public:
    // A transparent background by default: no output pass then.
    DrawTestRoot(int width, int height,
                 KYVideoEngine::Core::Color background = KYVideoEngine::Core::Color(0, 0, 0, 0),
                 int frames = 50, double fps = 25.0);
    // The root goes first, then the textures.
    ~DrawTestRoot();
    DrawTestRoot(const DrawTestRoot&) = delete;
    DrawTestRoot& operator=(const DrawTestRoot&) = delete;

    KYVideoEngine::Core::Config& config() { return *mConfig; }
    KYVideoEngine::Core::RenderManager& root() { return *mRoot; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // A texture source of one colour, or of rows of RGBA bytes (first row at
    // the bottom), under key.
    std::string solid(const std::string& key, int width, int height, Rgba colour);
    std::string picture(const std::string& key, int width, int height, const std::vector<uint8_t>& rgba);
    // A layer of comp (the root by default) showing key for the whole
    // composition, its top-left corner at (x, y), at the top of the content.
    KYVideoEngine::Core::RenderAVLayer* layer(const std::string& key, float x = 0, float y = 0,
                                              KYVideoEngine::Core::RenderComp* comp = nullptr);
    // Visible for the whole composition and at the top of comp's content.
    void place(KYVideoEngine::Core::RenderAVLayer* layer, KYVideoEngine::Core::RenderComp* comp = nullptr);

    // Renders the frame and, with readBack, reads the root's output back.
    void renderFrame(int64_t frame = 0, bool readBack = true);
    // A pixel of the last frame, in composition pixels (origin top-left).
    Rgba pixel(int x, int y) const;

private:
    int mWidth;
    int mHeight;
    std::unique_ptr<KYVideoEngine::Core::Config> mConfig;
    std::unique_ptr<KYVideoEngine::Core::RenderManager> mRoot;
    std::vector<uint32_t> mTextures;
    std::vector<uint8_t> mFrame;
};

// Every channel within tolerance; only the alpha for an expected transparent
// pixel.
::testing::AssertionResult rgbaNear(const Rgba& actual, const Rgba& expected, int tolerance = 2);

}  // namespace kytest
