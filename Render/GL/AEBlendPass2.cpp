/*
 * Draws a textured quad centred on the origin, placed by a 4x4 matrix, over an optional previous
 * texture. Setters store the state and setUniforms uploads it, but the choice of output alpha is
 * written into the fragment text, so changing it marks the shader dirty.
 */
#include "Render/GL/AEBlendPass2.h"

#include "Render/GL/GLShader.h"

namespace KYVideoEngine::Core {
namespace {

// Quad from -1 to 1, scaled by half the size, with its texture coordinates.
constexpr float kQuad[16] = {1, 1, 1, 1, 1, -1, 1, 0, -1, 1, 0, 1, -1, -1, 0, 0};

}  // namespace

AEBlendPass2::AEBlendPass2(RenderPassOwner* owner) : BlendQuadPass(owner, "AEBlendPass2", kQuad) {}

AEBlendPass2::AEBlendPass2(const AEBlendPass2& other)
    : BlendQuadPass(other),
      mOpacityInOutputAlpha(other.mOpacityInOutputAlpha),
      mAlpha(other.mAlpha),
      mTransform(other.mTransform),
      mProjection(other.mProjection),
      mSize(other.mSize) {}

AEBlendPass2::~AEBlendPass2() = default;

// Widens the 2-D matrix to the 4x4 form that the vertex code multiplies.
void AEBlendPass2::setTransform(const Affine& affine) {
    mTransform.setFromAffine(affine);
}

// The opacity is a uniform and can change on each frame at no cost. Only a change of the flag
// needs new shader text.
void AEBlendPass2::setAlpha(float alpha, bool opacityInOutputAlpha) {
    mAlpha = alpha;
    if (opacityInOutputAlpha == mOpacityInOutputAlpha) return;
    mOpacityInOutputAlpha = opacityInOutputAlpha;
    markShaderDirty();
}

// The quad spans -1 to 1, hence the half: a size of 200 by 100 reaches from -100 to 100 and from
// -50 to 50. The transform applies before the projection.
std::string AEBlendPass2::vertexSource(bool withPrevious) const {
    return vertexProgram(
        withPrevious,
        "uniform mat4 transform;\n"
        "uniform mat4 projection;\n"
        "uniform vec2 size;\n",
        "    vec4 vertex = projection * transform * vec4(position * size * 0.5, 0.0, 1.0);\n");
}

// sourceAlpha is saved before the opacity is multiplied in. With a texture alpha of 0.8 and an
// opacity of 0.5 the output alpha is 0.4 with the flag on and 0.8 with it off. Without a previous
// texture the flag has no effect.
std::string AEBlendPass2::fragmentSource(bool withPrevious) const {
    std::string source = fragmentHead(withPrevious, blendMode()) +
                         "    float sourceAlpha = sourceColor.a;\n"
                         "    sourceColor.a = sourceColor.a * alpha;\n";
    if (!withPrevious) return source + "    gl_FragColor = sourceColor;\n}\n";
    // A transparent source pixel is written as it is, before the composite
    // could divide by a zero alpha.
    return source +
           "    if (sourceColor.a == 0.0) {\n"
           "        gl_FragColor = sourceColor;\n"
           "        return;\n"
           "    }\n" +
           samplePrevious() + compositeColor(blendMode()) + "    gl_FragColor = vec4(color, " +
           (mOpacityInOutputAlpha ? "sourceColor.a" : "sourceAlpha") +
           ");\n"
           "}\n";
}

void AEBlendPass2::setUniforms(GLShader& shader) const {
    shader.setUniformMatrix4fv("projection", mProjection.data(), 1);
    shader.setUniformMatrix4fv("transform", mTransform.data(), 1);
    shader.setUniform1f("alpha", mAlpha);
    shader.setUniformVec2("size", mSize);
}

}  // namespace KYVideoEngine::Core
