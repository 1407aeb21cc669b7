#pragma once

#include <string>

#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

class Color;
class GLShader;

// Where the key effects compare colours: the (Cb, Cr) plane of studio-range
// BT.709 YCbCr, from the row vector (r, g, b, 1) times one constant matrix:
//   Y  =  0.182586 r + 0.614231 g + 0.062007 b + 0.062745 (not used)
//   Cb = -0.100644 r - 0.338572 g + 0.439216 b + 0.501961
//   Cr =  0.439216 r - 0.398942 g - 0.040274 b + 0.501961
// Pure green is (0.163389, 0.103019), every grey (0.501961, 0.501961). A
// colour's alpha plays no part.
Vec2 keyChroma(const Color& color);

// The key fragment stage both key effects draw: the declarations (after the
// sampler "texture", the uniforms "similarity", "smoothness" and "spill" and
// the GLSL function vec2 chromaOf(vec3 rgb)), then code that leaves the
// pixel's chroma distance from the key in float d, given c, the texel at
// "textureCoords".
// From base = d - similarity: alpha times clamp(base / smoothness)^1.5, and
// the colour pulled towards its luma by 1 - clamp(base / spill)^1.5.
std::string keyFragmentStage(const std::string& declarations, const std::string& distanceCode);

// The band uniforms from thousandths; a band of 0 is held to 1e-5 of a
// distance, since the stage divides by it.
void setKeyBandUniforms(GLShader& shader, float similarity, float smoothness, float spill);

}  // namespace KYVideoEngine::Core
