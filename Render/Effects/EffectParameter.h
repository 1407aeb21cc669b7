#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Render/Effects/ParameterValue.h"

namespace KYVideoEngine::Core {

// One numbered, typed parameter of a JSON-defined effect (GeneralEffectBase),
// owned by its effect: one value for every frame, or one value per frame from
// the start frame on. The type picks how each value was read and is viewed:
//   1, 2   [x, y, z]      Vec3
//   3, 4   [x, y]         Vec2
//   5      a number       float
//   6      [r, g, b, a]   Color (components as given)
//   9      a text         at most 511 bytes
//   10     an integer     int32 (its low 32 bits)
//   other  not read       all zero
struct EffectParameter {
    std::string mName;
    uint32_t mStartFrame = 0;
    std::vector<ParameterValue> mValues;
    // The number by which subclasses find the parameter.
    int32_t mParamIndex = 0;
    int32_t mType = 0;
};

}  // namespace KYVideoEngine::Core
