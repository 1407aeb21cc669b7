#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Render/GL/GLTexture.h"
#include "Render/Graph/RenderAVLayer.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLPixels.h"
#include "tests/support/RgbaImage.h"

namespace KYVideoEngine::Core {
class Config;
class RenderEffect;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace kytest {

// A layer for effect tests: its uuid, flags, active frames and content box
// are set directly, it may show a texture of the test's making, and it
// counts the calls of update (an effect must never update its own owner).
class FixtureLayer : public KYVideoEngine::Core::RenderAVLayer {
public:
    explicit FixtureLayer(KYVideoEngine::Core::RenderComp* comp);

    void update(const KYVideoEngine::Core::TimeUnit& time) override;
    int updates() const { return mUpdates; }
    // Counts the requests for the layer's source frames too.
    void collectSourceFrames(const KYVideoEngine::Core::TimeUnit& time,
                             KYVideoEngine::Core::FrameRequestMap& requests) override;
    int frameRequests() const { return mFrameRequests; }
    // Runs inside every update, before the layer's own (to reach back to
    // another layer, as a composition source may).
    void setOnUpdate(std::function<void()> hook) { mOnUpdate = std::move(hook); }

    void setUuid(const std::string& uuid);
    // Active from frame first for count frames (of the composition's rate).
    void setActiveFrames(int64_t first, int64_t count);
    // The content box (bounds) and the pass size.
    void setContentSize(int width, int height);

private:
    int mUpdates = 0;
    int mFrameRequests = 0;
    std::function<void()> mOnUpdate;
};

// A render root of the given size for effect tests, with helpers to make
// layers and input textures and to run one effect as a layer's chain runs
// it. Layers, the root and every texture go with the fixture. Making layers
// needs no GL context; textures and render need one (GL test binaries).
class EffectFixture {
public:
    explicit EffectFixture(int width = 32, int height = 32, int frames = 50);
    ~EffectFixture();
    EffectFixture(const EffectFixture&) = delete;
    EffectFixture& operator=(const EffectFixture&) = delete;

    KYVideoEngine::Core::RenderManager& root() { return mDraw.root(); }
    KYVideoEngine::Core::Config& config() { return mDraw.config(); }
    int width() const { return mDraw.width(); }
    int height() const { return mDraw.height(); }

    // A layer at the end of the root's layer list (it becomes index 0 from
    // the end), active for every frame, with a content box of the root's
    // size unless given.
    FixtureLayer* addLayer(const std::string& uuid, int width = 0, int height = 0);
    // The same, showing the picture through a texture source.
    FixtureLayer* addPictureLayer(const std::string& uuid, const RgbaImage& picture, bool bottomUp = false,
                                  bool linear = false);

    // A texture of the picture (rows top-down). bottomUp: the texture's
    // rows are stored the other way and it carries the flag that says so.
    // Sampled nearest, or linear (as media frames are) when asked.
    KYVideoEngine::Core::GLTexture texture(const RgbaImage& picture, bool bottomUp = false,
                                           bool linear = false);

    // Runs effect.render(input) at the frame as a layer's chain does and
    // returns the effect's output picture (rows top-down); empty when the
    // effect made no output.
    RgbaImage render(KYVideoEngine::Core::RenderEffect& effect, KYVideoEngine::Core::GLTexture input,
                     int64_t frame = 0);

private:
    // Deleted after the root that shows them.
    struct OwnedTextures {
        ~OwnedTextures();
        std::vector<uint32_t> names;
    };
    OwnedTextures mTextures;
    DrawTestRoot mDraw;
    int mSources = 0;
};

// A colour as the shaders see it: four floats 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};
// Every pixel through reference (a CPU model of an effect), the result
// held to 0..1 and rounded to bytes as the GL target stores it.
RgbaImage mapPicture(const RgbaImage& picture, const std::function<Colour(Colour)>& reference);
// Same size, and every byte within tolerance (the first pixel that is not
// is named).
::testing::AssertionResult picturesNear(const RgbaImage& actual, const RgbaImage& expected,
                                        int tolerance = 2);

// A picture of one colour, and one whose pixel (x, y) is colour(x, y).
RgbaImage solidPicture(int width, int height, Rgba colour);
template <class Colour>
RgbaImage makePicture(int width, int height, Colour colour) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = colour(x, y);
            for (int i = 0; i < 4; ++i) pixels[(static_cast<size_t>(y) * width + x) * 4 + i] = c[i];
        }
    }
    return RgbaImage(width, height, std::move(pixels));
}
// The pixel (x, y) of a picture as Rgba.
Rgba pixelOf(const RgbaImage& picture, int x, int y);

}  // namespace kytest
