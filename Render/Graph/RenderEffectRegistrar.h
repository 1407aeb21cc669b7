#pragma once

#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {

// Registers Effect under a match name while the library loads: one static
// object per name. Effect needs a layer constructor (RenderLayer*) and a copy
// constructor; the cloner gives the copy its new owner.
template <class Effect>
class RenderEffectRegistrar {
public:
    explicit RenderEffectRegistrar(const char* matchName) {
        RenderEffect::registerEffect(matchName, &create, &clone);
    }

    static RenderEffect* create(RenderLayer* layer) { return new Effect(layer); }
    static RenderEffect* clone(RenderEffect* source, RenderLayer* newOwner) {
        auto* copy = new Effect(static_cast<const Effect&>(*source));
        copy->setOwner(newOwner);
        return copy;
    }
};

}  // namespace KYVideoEngine::Core
