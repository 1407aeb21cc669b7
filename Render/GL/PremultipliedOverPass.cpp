/*
 * Merges a gathered premultiplied picture into the bound target with one shader draw, limited to a
 * region. draw() first saves the target's pixels in the scratch texture, because a shader cannot
 * reliably sample the target it writes, then computes the finished colour in the fragment program.
 * The programs and the vertex buffer are made on first use and kept until release().
 */
#include "Render/GL/PremultipliedOverPass.h"

#include <string>

#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/GL/TargetRegionCopy.h"

namespace KYVideoEngine::Core {
namespace {

// Premultiplied colour g over the straight colour p below: alpha
// a = g.a + p.a (1 - g.a), colour (g.rgb + p.a (1 - g.a) p.rgb) / a, and
// transparent black where neither covers the pixel.
std::string fragmentSource(bool withBelow) {
    std::string source =
        "varying vec2 textureCoords;\n"
        "uniform sampler2D gathered;\n"
        "uniform sampler2D below;\n"
        "void main(){\n"
        "    vec4 g = texture2D(gathered, textureCoords);\n";
    source += withBelow ? "    vec4 p = texture2D(below, textureCoords);\n" : "    vec4 p = vec4(0.0);\n";
    // Example: g red 0.5, alpha 0.5 over p red 0, alpha 0.5 gives a = 0.75 and red 0.5 / 0.75 =
    // 0.67. The early return keeps the division away from a = 0.
    return source +
           "    float a = g.a + p.a * (1.0 - g.a);\n"
           "    if (a <= 0.0) { gl_FragColor = vec4(0.0); return; }\n"
           "    gl_FragColor = vec4((g.rgb + (1.0 - g.a) * p.a * p.rgb) / a, a);\n"
           "}\n";
}

}  // namespace

PremultipliedOverPass::PremultipliedOverPass() = default;

PremultipliedOverPass::~PremultipliedOverPass() {
    release();
}

void PremultipliedOverPass::release() {
    for (std::unique_ptr<GLShader>& shader : mShaders) shader.reset();
    deleteQuadBuffer(mVertexBuffer);
}

GLShader& PremultipliedOverPass::shaderFor(bool withBelow) {
    // Slot 1 reads the picture below, slot 0 takes it as clear and so only divides g by its alpha.
    std::unique_ptr<GLShader>& shader = mShaders[withBelow ? 1 : 0];
    if (!shader) shader = makeQuadShader(kQuadCopyVertexSource, fragmentSource(withBelow));
    return *shader;
}

void PremultipliedOverPass::draw(GLTexture premultiplied, GLTexture scratch, const PixelRect& region) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || premultiplied.id() == 0 || region.isEmpty()) return;
    const bool withBelow = scratch.id() != 0;
    // Must come before the draw, which overwrites these pixels.
    if (withBelow) copyTargetRegion(scratch.id(), region);
    if (mVertexBuffer == 0) mVertexBuffer = createQuadBuffer(kFullScreenQuad);
    // The shader already outputs the final mix; blending would mix the target in a second time.
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DEPTH_TEST);
    // The whole target's quad, cut to the region: only its pixels are shaded.
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(region.x, region.y, region.width, region.height);
    GLShader& shader = shaderFor(withBelow);
    shader.use();
    shader.setUniform1f("flip", 1.0f);
    shader.setTexture("gathered", GL_TEXTURE_2D, premultiplied.id(), 0);
    if (withBelow) shader.setTexture("below", GL_TEXTURE_2D, scratch.id(), 1);
    drawQuad(shader, mVertexBuffer, GL_TRIANGLE_FAN);
    shader.unuse();
    gl->glDisable(GL_SCISSOR_TEST);
    // Counts down so that texture unit 0 is the active one afterwards.
    for (int unit = 1; unit >= 0; --unit) {
        gl->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
}

}  // namespace KYVideoEngine::Core
