#pragma once

#include <string>

#include "Render/Graph/RenderEffect.h"

namespace kytest {

// A fake effect whose class is registered under no name, as effects that
// their users build directly: the registry cannot clone it.
class LoneEffect : public KYVideoEngine::Core::RenderEffect {
public:
    explicit LoneEffect(KYVideoEngine::Core::RenderLayer* layer) : RenderEffect(layer) {}
    std::string matchName() const override { return "TEST_Lone"; }
};

}  // namespace kytest
