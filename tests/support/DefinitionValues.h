#pragma once

#include <cstdio>
#include <string>

#include "tests/support/EffectDefinition.h"

namespace kytest {

// Definition parameters of the other common types: a point (type 3) and a
// colour (type 6) given as its JSON array, "[r,g,b,a]".
inline DefinitionParameter pointParameter(int index, double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "[%.9g,%.9g]", x, y);
    return DefinitionParameter{index, 3, text};
}

inline DefinitionParameter colourParameter(int index, const char* rgba) {
    return DefinitionParameter{index, 6, rgba};
}

}  // namespace kytest
