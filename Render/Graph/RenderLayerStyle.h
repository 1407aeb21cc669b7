#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Render/GL/GLTexture.h"
#include "Render/GL/RenderPass.h"

namespace KYVideoEngine::Core {

class RenderAVLayer;
class RenderLayer;

// The base of layer styles (colour overlay, drop shadow, stroke): a pass of
// its layer, drawn after the layer's effects, that sees besides its chain
// input the layer's own composite and the picture below the layer. A layer
// runs its styles in ascending order of their order key. Styles are made by
// match name through a process-wide registry filled while the library loads
// (RenderLayerStyleRegistrar).
class RenderLayerStyle : public RenderPass {
public:
    using StyleCreator = RenderLayerStyle* (*)(RenderAVLayer* layer);
    using StyleCloner = RenderLayerStyle* (*)(RenderLayerStyle* source, RenderAVLayer* newLayer);

    RenderLayerStyle(RenderAVLayer* layer, int32_t order);
    RenderLayerStyle(const RenderLayerStyle& other);
    ~RenderLayerStyle() override;

    // Sorted as an unsigned number.
    int32_t order() const { return mOrder; }
    // Valid for the style chain of the current frame only.
    void setTextures(GLTexture layerResult, GLTexture previous);
    GLTexture layerResultTexture() const { return mLayerResult; }
    GLTexture previousTexture() const { return mPrevious; }
    // The layer the style belongs to, or null.
    RenderLayer* owner() const;

    virtual std::string matchName() const = 0;

    // A second registration under a name replaces the first.
    static void registerStyle(std::string matchName, StyleCreator creator, StyleCloner cloner);
    // Null for a name that is not registered (exact match).
    static RenderLayerStyle* create(const std::string& matchName, RenderAVLayer* layer);
    // A copy owned by newLayer, by the cloner under matchName(); null when
    // that name is not registered.
    RenderLayerStyle* clone(RenderAVLayer* newLayer);

    static std::map<std::string, StyleCreator>& createMap();
    static std::map<std::string, StyleCloner>& cloneMap();

private:
    int32_t mOrder;
    GLTexture mLayerResult;
    GLTexture mPrevious;
};

}  // namespace KYVideoEngine::Core
