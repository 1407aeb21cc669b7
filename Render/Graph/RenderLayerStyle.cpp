/*
 * Makes and copies layer styles by looking up plain function pointers under a match name, in one
 * table for creators and one for cloners. registerStyle fills both tables together, and create and
 * clone answer null when the entry is absent or holds a null function.
 */
#include "Render/Graph/RenderLayerStyle.h"

#include "Render/Graph/RenderAVLayer.h"

namespace KYVideoEngine::Core {

RenderLayerStyle::RenderLayerStyle(RenderAVLayer* layer, int32_t order)
    : RenderPass(layer, false, 0, 0), mOrder(order) {}

RenderLayerStyle::RenderLayerStyle(const RenderLayerStyle& other)
    : RenderPass(other), mOrder(other.mOrder), mLayerResult(other.mLayerResult), mPrevious(other.mPrevious) {}

RenderLayerStyle::~RenderLayerStyle() = default;

RenderLayer* RenderLayerStyle::owner() const {
    return static_cast<RenderLayer*>(RenderPass::owner());
}

void RenderLayerStyle::setTextures(GLTexture layerResult, GLTexture previous) {
    mLayerResult = layerResult;
    mPrevious = previous;
}

std::map<std::string, RenderLayerStyle::StyleCreator>& RenderLayerStyle::createMap() {
    // Built on the first call, so a registrar that runs during static initialisation in another
    // source file finds the table ready, whatever the order.
    static std::map<std::string, StyleCreator> map;
    return map;
}

std::map<std::string, RenderLayerStyle::StyleCloner>& RenderLayerStyle::cloneMap() {
    static std::map<std::string, StyleCloner> map;
    return map;
}

void RenderLayerStyle::registerStyle(std::string matchName, StyleCreator creator, StyleCloner cloner) {
    // The name is copied here and moved only in the second insertion, which is its last use.
    createMap()[matchName] = creator;
    cloneMap()[std::move(matchName)] = cloner;
}

RenderLayerStyle* RenderLayerStyle::create(const std::string& matchName, RenderAVLayer* layer) {
    const auto& map = createMap();
    const auto it = map.find(matchName);
    return it == map.end() || !it->second ? nullptr : it->second(layer);
}

RenderLayerStyle* RenderLayerStyle::clone(RenderAVLayer* newLayer) {
    const auto& map = cloneMap();
    const auto it = map.find(matchName());
    return it == map.end() || !it->second ? nullptr : it->second(this, newLayer);
}

}  // namespace KYVideoEngine::Core
