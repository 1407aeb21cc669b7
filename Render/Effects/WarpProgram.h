#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"
#include "Render/GL/GLTexture.h"

namespace KYVideoEngine::Core {

class GLShader;
class Mat4;

// The program pieces of the mesh warps (corner pin, Bezier warp): vertices
// of six floats (x, y in scaled pixels of the layer's own content, y down;
// s q, t q, q; the band coverage w), drawn into the output box with the
// content's top-left corner at the bounds' origin.
//
// The vertex stage: attributes "position" (vec2) and "inCoords" (vec4);
// uniforms "viewPort" (highp vec2, the box size), "offset" (the scaled
// origin as (x, -y)), "projection", "flip"; the varying "textureCoords"
// (vec4). vertex = (position.x - viewPort.x / 2 + offset.x, viewPort.y / 2 -
// position.y + offset.y); for an input stored bottom-up (flip -1) t q
// becomes q - t q.
std::string warpVertexShader(bool lowpFlip);

// Uses the program and sets "offset", "flip", "projection", "viewPort" and
// the sampler "texture" (the input on unit 0).
void setWarpUniforms(GLShader& shader, GLTexture input, const Vec2& scaledOrigin, const Vec2i& viewSize,
                     const Mat4& projection);

// With the buffer bound: "position" 2 floats at byte 0 and "inCoords" 4 at
// byte 8, stride 24; draws vertexCount vertices in the mode and disables
// both arrays.
void drawWarpVertices(GLShader& shader, uint32_t mode, size_t vertexCount);

inline constexpr size_t kWarpVertexFloats = 6;

}  // namespace KYVideoEngine::Core
