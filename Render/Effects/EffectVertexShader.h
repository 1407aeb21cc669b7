#pragma once

#include <string>

namespace KYVideoEngine::Core {

// The vertex stage of the one-pass image effects: attributes "position"
// (location 0) and "inCoords" (location 1), the varying "textureCoords" and
// a flip uniform, "flip" unless named otherwise. The position passes through
// as (x, y, 0, 1); the texture coordinate is (u, v * sign(flip) +
// step(flip, 0)), so flip 1 keeps v and flip -1 reads an input whose rows
// are stored bottom-up the right way up. The CPU only ever sends 1 or -1
// (EffectQuad::bind does). Some programs name the coordinate attribute or
// the varying otherwise ("input_uv", "uv") under the same rule.
std::string effectVertexShader(const char* flipName = "flip", const char* coordsName = "inCoords",
                               const char* varyingName = "textureCoords");

// The same without the flip: the texture coordinate is inCoords as it is,
// for programs that mirror their textures themselves.
std::string effectPlainVertexShader();

}  // namespace KYVideoEngine::Core
