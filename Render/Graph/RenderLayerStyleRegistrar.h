#pragma once

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderLayerStyle.h"

namespace KYVideoEngine::Core {

// Registers Style under a match name while the library loads. Style needs a
// layer constructor (RenderAVLayer*) and a copy constructor; the cloner
// makes the new layer the copy's owner.
template <class Style>
class RenderLayerStyleRegistrar {
public:
    explicit RenderLayerStyleRegistrar(const char* matchName) {
        RenderLayerStyle::registerStyle(matchName, &create, &clone);
    }

    static RenderLayerStyle* create(RenderAVLayer* layer) { return new Style(layer); }
    static RenderLayerStyle* clone(RenderLayerStyle* source, RenderAVLayer* newLayer) {
        auto* copy = new Style(static_cast<const Style&>(*source));
        copy->setOwner(newLayer);
        return copy;
    }
};

}  // namespace KYVideoEngine::Core
