/*
 * Sets up a render root from a configuration made in memory and attaches layers to it that show
 * given sources. The layers are held here and point at the root, which fixes the order of
 * teardown.
 */
#include "tests/support/SourceTestRoot.h"

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"

namespace kytest {

using namespace KYVideoEngine::Core;

SourceTestRoot::SourceTestRoot(int width, int height, double fps, uint64_t frames)
    : mConfig(std::make_unique<Config>(width, height, fps, frames, "root", 0)),
      mRoot(std::make_unique<RenderManager>(mConfig.get(), false, -1, -1)) {}

SourceTestRoot::~SourceTestRoot() {
    // Layers were built on the root's raw pointer, so they go first; the configuration, declared
    // first, goes last.
    mLayers.clear();
    mRoot.reset();
}

RenderAVLayer* SourceTestRoot::addLayer(AVSource* source, double stretch) {
    mLayers.push_back(std::make_unique<RenderAVLayer>(mRoot.get()));
    RenderAVLayer* layer = mLayers.back().get();
    layer->setStretch(stretch);
    layer->setSource(source);
    return layer;
}

}  // namespace kytest
