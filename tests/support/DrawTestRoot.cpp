/*
 * Draws small compositions with GL and reads them back for comparison. solid() and picture()
 * upload a texture and register it with the root under a key, and layer() shows that key at a
 * position. renderFrame() then draws one moment and fills mFrame, from which pixel() answers, so a
 * frame must be read back before its pixels are asked for.
 */
#include "tests/support/DrawTestRoot.h"

#include <cstdlib>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"

namespace kytest {

using namespace KYVideoEngine::Core;

DrawTestRoot::DrawTestRoot(int width, int height, Color background, int frames, double fps)
    : mWidth(width), mHeight(height) {
    // The root is given a plain pointer to the config, so the config is made first and outlives
    // it.
    mConfig = std::make_unique<Config>(width, height, fps, static_cast<uint64_t>(frames), "main", 1);
    mConfig->setBackgroundColor(background);
    mRoot = std::make_unique<RenderManager>(mConfig.get(), false, 0, -1);
}

DrawTestRoot::~DrawTestRoot() {
    mRoot.reset();
    for (uint32_t texture : mTextures) deleteTexture(texture);
}

std::string DrawTestRoot::solid(const std::string& key, int width, int height, Rgba colour) {
    mTextures.push_back(createSolidTexture(width, height, colour));
    return mRoot->addTextureSource(GLTexture(mTextures.back(), false), 2, width, height, key);
}

std::string DrawTestRoot::picture(const std::string& key, int width, int height, const std::vector<uint8_t>& rgba) {
    mTextures.push_back(createTexture(width, height, rgba));
    return mRoot->addTextureSource(GLTexture(mTextures.back(), false), 2, width, height, key);
}

void DrawTestRoot::place(RenderAVLayer* layer, RenderComp* comp) {
    RenderComp* parent = comp ? comp : mRoot.get();
    // A composition without a frame rate or frame count of its own takes the root's, so that the
    // layer still gets a usable time span.
    const double rate = parent->frameRate() > 0.0 ? parent->frameRate() : mRoot->frameRate();
    layer->setInPoint(TimeUnit(int64_t{0}, rate));
    layer->setDuration(TimeUnit(static_cast<int64_t>(parent->frameCount() ? parent->frameCount() : mRoot->frameCount()), rate));
    parent->addLayer(layer, false, LayerGroupType::Content);
}

RenderAVLayer* DrawTestRoot::layer(const std::string& key, float x, float y, RenderComp* comp) {
    RenderComp* parent = comp ? comp : mRoot.get();
    auto* layer = new RenderAVLayer(parent);
    place(layer, parent);
    layer->setSourceKey(key, true);
    layer->setPositionAt(Vec3(x, y, 0.0f), 0);
    return layer;
}

void DrawTestRoot::renderFrame(int64_t frame, bool readBack) {
    mRoot->setCurrentTime(TimeUnit(frame, mRoot->frameRate()));
    mRoot->renderFrame(GLTexture());
    // Without readBack, mFrame keeps the picture read earlier, and pixel() goes on answering from
    // that one.
    if (readBack) mFrame = readTexturePixels(mRoot->outputTexture().id(), mWidth, mHeight);
}

Rgba DrawTestRoot::pixel(int x, int y) const {
    // The rows are stored bottom first, so y is flipped. In a 4 x 3 frame, pixel (1, 0) is in
    // stored row 2 and starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t row = static_cast<size_t>(mHeight - 1 - y);
    const size_t at = (row * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4;
    // Before the first read back the buffer is empty and the answer is all zeros. x must stay
    // below the width, as a larger one would land in the next stored row.
    if (at + 3 >= mFrame.size()) return Rgba{};
    return Rgba{mFrame[at], mFrame[at + 1], mFrame[at + 2], mFrame[at + 3]};
}

::testing::AssertionResult rgbaNear(const Rgba& actual, const Rgba& expected, int tolerance) {
    // Where nothing covers a pixel its colour means nothing.
    const bool transparent = expected[3] == 0 && actual[3] <= tolerance;
    // When the expected alpha is 0 but the actual one is above the tolerance, all four channels
    // are compared, and the alpha fails if no colour does first.
    for (size_t i = transparent ? 3 : 0; i < 4; ++i) {
        if (std::abs(static_cast<int>(actual[i]) - static_cast<int>(expected[i])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2]) << ", "
                   << int(actual[3]) << ") is not within " << tolerance << " of (" << int(expected[0]) << ", "
                   << int(expected[1]) << ", " << int(expected[2]) << ", " << int(expected[3]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kytest
