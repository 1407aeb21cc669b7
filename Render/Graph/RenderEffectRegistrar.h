#pragma once

#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/log/corelog.h"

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
        // Never copied as a class it is not.
        const auto* effect = dynamic_cast<const Effect*>(source);
        if (!effect) {
            logWarn("Effect %s is not of the class registered under its name; it is not copied",
                    source->matchName().c_str());
            return nullptr;
        }
        auto* copy = new Effect(*effect);
        copy->setOwner(newOwner);
        return copy;
    }
};

}  // namespace KYVideoEngine::Core
