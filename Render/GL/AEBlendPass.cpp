/*
 * Draws a textured quad, placed by an affine matrix in top-left pixel space, over an optional
 * previous texture. The setters only store values, which setUniforms later copies into the bound
 * shader, while the two source methods build the program text for the current blend mode and for
 * whether a previous texture exists. The vertex code scales the unit quad to its size, applies the
 * affine matrix, and shifts the result to the centred, y-up space that the projection expects.
 */
#include "Render/GL/AEBlendPass.h"

#include "Render/GL/GLShader.h"

namespace KYVideoEngine::Core {
namespace {

// Unit quad in pixel space (y down) with its texture coordinates.
constexpr float kQuad[16] = {1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};

}  // namespace

// The stored viewport starts at 0 by 0, so this call gets past the early return in setViewport and
// fills the projection.
AEBlendPass::AEBlendPass(RenderPassOwner* owner) : BlendQuadPass(owner, "AEBlendPass", kQuad) {
    setViewport(1, 1);
}

// The projection is copied along with the viewport size, because setViewport would skip rebuilding
// it for an equal size.
AEBlendPass::AEBlendPass(const AEBlendPass& other)
    : BlendQuadPass(other),
      mAlpha(other.mAlpha),
      mAffine(other.mAffine),
      mProjection(other.mProjection),
      mQuadWidth(other.mQuadWidth),
      mQuadHeight(other.mQuadHeight),
      mViewportWidth(other.mViewportWidth),
      mViewportHeight(other.mViewportHeight) {}

AEBlendPass::~AEBlendPass() = default;

void AEBlendPass::setSize(int width, int height) {
    mQuadWidth = width;
    mQuadHeight = height;
}

// An unchanged size returns early, so a matrix given to setProjection survives until the size
// really changes.
void AEBlendPass::setViewport(int width, int height) {
    if (width == mViewportWidth && height == mViewportHeight) return;
    mViewportWidth = width;
    mViewportHeight = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    mProjection.setToOrtho(-w / 2.0f, w / 2.0f, h / 2.0f, -h / 2.0f, -1.0f, 100.0f);
}

// In a 200 by 100 viewport the pixel (0, 0) becomes (-100, 50) and (200, 100) becomes (100, -50),
// matching the extents given to setToOrtho.
std::string AEBlendPass::vertexSource(bool withPrevious) const {
    return vertexProgram(
        withPrevious,
        "uniform float affine[6];\n"
        "uniform mat4 projection;\n"
        "uniform vec2 size;\n"
        "uniform vec2 viewPort;\n"
        "vec2 transform(vec2 p) {\n"
        "    return vec2(affine[0] * p.x + affine[2] * p.y + affine[4], affine[1] * p.x + affine[3] * p.y + "
        "affine[5]);\n"
        "}\n",
        "    vec2 pos = transform(position * size);\n"
        "    vec4 vertex = projection * vec4(pos.x - viewPort.x * 0.5, viewPort.y * 0.5 - pos.y, 0.0, "
        "1.0);\n");
}

std::string AEBlendPass::fragmentSource(bool withPrevious) const {
    std::string source =
        fragmentHead(withPrevious, blendMode()) + "    sourceColor.a = sourceColor.a * alpha;\n";
    if (!withPrevious) return source + "    gl_FragColor = sourceColor;\n}\n";
    // Where neither image covers the pixel the composite would divide 0 by 0:
    // that pixel stays transparent black.
    return source + samplePrevious() +
           "    if (frag_alpha <= 0.0) {\n"
           "        gl_FragColor = vec4(0.0);\n"
           "        return;\n"
           "    }\n" +
           compositeColor(blendMode()) +
           "    gl_FragColor = vec4(color, frag_alpha);\n"
           "}\n";
}

void AEBlendPass::setUniforms(GLShader& shader) const {
    // The order matters to transform in the vertex code: x = a * x + c * y + tx and y = b * x + d
    // * y + ty.
    const float affine[6] = {mAffine.a(), mAffine.b(), mAffine.c(), mAffine.d(), mAffine.tx(), mAffine.ty()};
    shader.setUniform1fv("affine", affine, 6);
    shader.setUniformMatrix4fv("projection", mProjection.data(), 1);
    shader.setUniform2f("size", static_cast<float>(mQuadWidth), static_cast<float>(mQuadHeight));
    shader.setUniform1f("alpha", mAlpha);
    shader.setUniform2f("viewPort", static_cast<float>(mViewportWidth), static_cast<float>(mViewportHeight));
}

}  // namespace KYVideoEngine::Core
