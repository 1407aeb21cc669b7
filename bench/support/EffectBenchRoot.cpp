/*
 * Builds a small render graph, a manager with one full-size content layer in it, so that an effect
 * can be measured inside the engine's own structures.
 */
#include "bench/support/EffectBenchRoot.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2i.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"

using namespace KYVideoEngine::Core;

namespace kybench {

EffectBenchRoot::EffectBenchRoot(int width, int height)
    : mWidth(width),
      mHeight(height),
      mConfig(std::make_unique<Config>(width, height, 25.0, 250, "bench", 1)),
      mRoot(std::make_unique<RenderManager>(mConfig.get(), false, 0, -1)) {
    mRoot->ensureDefaultTextures();
    mOwner = addLayer();
}

EffectBenchRoot::~EffectBenchRoot() {
    // The manager was given the Config as a raw pointer, so it goes first, while mConfig is still
    // alive.
    mRoot.reset();
}

RenderAVLayer* EffectBenchRoot::addLayer() {
    auto* layer = new RenderAVLayer(mRoot.get());
    mRoot->addLayer(layer, false, LayerGroupType::Content);
    layer->setFlags(RenderLayer::kFlagAudioVideo, true);
    layer->setInPoint(TimeUnit(int64_t{0}, 25.0));
    // 250 frames at 25 fps are ten seconds, matching the length and rate given to Config.
    layer->setDuration(TimeUnit(int64_t{250}, 25.0));
    layer->setWidth(mWidth);
    layer->setHeight(mHeight);
    layer->bounds().init(Vec2i(mWidth, mHeight));
    return layer;
}

}  // namespace kybench
