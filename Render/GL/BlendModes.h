#pragma once

#include <string>

namespace KYVideoEngine::Core {

// The 29 blend modes, 0 "Normal" to 28 "Luminosity". Each has a display name,
// the name of a GLSL function vec3 name(vec3 base, vec3 blend) combining a
// backdrop colour (base) with the colour laid over it (blend), and the
// self-contained GLSL source that defines that function. Every lookup answers
// an empty string for a value outside 0..28.

constexpr int kBlendModeCount = 29;

bool isValidBlendMode(int mode);
std::string blendModeName(int mode);
std::string blendModeFunctionName(int mode);
std::string blendModeShaderSource(int mode);

}  // namespace KYVideoEngine::Core
