#pragma once

#include <vector>

#include "tests/support/RgbaImage.h"

namespace kytest {

class EffectFixture;
class FixtureLayer;

// One match name of the effect registry with a minimal effect entry of a
// layer, as a template carries it. Entries may name the layers that
// addRegisteredEffectLayers makes: "other", and "table" (also as layer 0).
struct RegisteredEffect {
    const char* matchName;
    const char* entry;
    // The name the effect answers when another name of its class made it.
    const char* answers = nullptr;
};

// Every match name the engine registers, each once.
const std::vector<RegisteredEffect>& registeredEffects();

struct RegisteredEffectLayers {
    FixtureLayer* owner = nullptr;
    FixtureLayer* other = nullptr;
};
// The layers the entries need: the owner and "other" showing the picture,
// then "table", a 512 by 512 picture for the look-up effect.
RegisteredEffectLayers addRegisteredEffectLayers(EffectFixture& fixture, const RgbaImage& picture);

}  // namespace kytest
