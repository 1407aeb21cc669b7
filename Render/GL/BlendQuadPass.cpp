/*
 * Draws an input texture as a quad with a GLSL program assembled from strings, mixing it with an
 * optional previous texture in the fragment shader instead of by GL blending. Setters only record
 * state and mark the program dirty; the next draw rebuilds it from the subclass's sources. The
 * vertex buffer comes from update, so update has to run before the first draw and again after
 * release.
 */
#include "Render/GL/BlendQuadPass.h"

#include "Render/GL/BlendModes.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

BlendQuadPass::BlendQuadPass(RenderPassOwner* owner, const char* name, const float (&quad)[16])
    : RenderPass(owner, false, 0, 0), mName(name), mQuad(&quad) {}

// The shader, the buffer and the dirty flag take their member defaults, so the copy builds its own
// program and needs its own update before it draws.
BlendQuadPass::BlendQuadPass(const BlendQuadPass& other)
    : RenderPass(other),
      mName(other.mName),
      mQuad(other.mQuad),
      mPreviousTexture(other.mPreviousTexture),
      mBlendMode(other.mBlendMode) {}

BlendQuadPass::~BlendQuadPass() {
    deleteGLObjects();
}

void BlendQuadPass::deleteGLObjects() {
    mShader.reset();
    deleteQuadBuffer(mVertexBuffer);
}

void BlendQuadPass::release() {
    deleteGLObjects();
    mShaderDirty = true;
    RenderPass::release();
}

void BlendQuadPass::update(const TimeUnit& /*time*/) {
    if (mVertexBuffer == 0) mVertexBuffer = createQuadBuffer(*mQuad);
}

void BlendQuadPass::setPreviousTexture(GLTexture texture) {
    // Only a switch between none and some changes the program; the texture
    // (with its orientation) is taken in any case.
    if (texture.id() != mPreviousTexture.id() && (texture.id() == 0 || mPreviousTexture.id() == 0)) {
        // For example 0 to 5 or 5 to 0 rebuilds the program, while 5 to 7 keeps it.
        mShaderDirty = true;
    }
    mPreviousTexture = texture;
}

void BlendQuadPass::setBlendMode(int mode) {
    if (!isValidBlendMode(mode)) {
        logWarn("%s: unknown blend mode %d, keeping %d", mName, mode, mBlendMode);
        return;
    }
    if (mode == mBlendMode) return;
    mBlendMode = mode;
    mShaderDirty = true;
}

void BlendQuadPass::rebuildShader() {
    const bool withPrevious = hasPreviousTexture();
    mShader = makeQuadShader(vertexSource(withPrevious), fragmentSource(withPrevious));
    mShaderDirty = false;
}

void BlendQuadPass::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0 || mVertexBuffer == 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    // The fragment shader reads the previous texture and does the mixing itself; GL blending would
    // mix the result with the target once more.
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DEPTH_TEST);
    if (!mShader || mShaderDirty) rebuildShader();
    mShader->use();
    setUniforms(*mShader);
    mShader->setUniform1f("flip_source", input.isFlipped() ? -1.0f : 1.0f);
    mShader->setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
    if (hasPreviousTexture()) {
        mShader->setUniform1f("flip_previous", mPreviousTexture.isFlipped() ? -1.0f : 1.0f);
        mShader->setTexture("previousTexture", GL_TEXTURE_2D, mPreviousTexture.id(), 1);
    }
    drawQuad(*mShader, mVertexBuffer, GL_TRIANGLE_STRIP);
    mShader->unuse();
    // Unit 1 may have been used for the previous texture, so unit 0 is chosen first to make the
    // unbind hit the input's binding.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

std::string BlendQuadPass::vertexProgram(bool withPrevious, const std::string& declarations,
                                         const std::string& placement) {
    std::string source =
        "attribute vec2 position;\n"
        "attribute vec2 inCoords;\n"
        "varying vec2 textureCoords;\n" +
        declarations + "uniform lowp float flip_source;\n";
    if (withPrevious) source += "varying vec4 location;\n";
    source += "void main() {\n" + placement +
              "    gl_Position = vertex;\n"
              "    textureCoords = vec2(inCoords.x, flip_source < 0.0 ? 1.0 - inCoords.y : inCoords.y);\n";
    if (withPrevious) source += "    location = vertex;\n";
    return source + "}\n";
}

// The returned text leaves main() open; the caller appends the rest and the closing brace. The
// blend function goes in ahead of main() because GLSL needs a function declared before its call.
std::string BlendQuadPass::fragmentHead(bool withPrevious, int mode) {
    std::string source =
        "varying vec2 textureCoords;\n"
        "uniform float alpha;\n"
        "uniform sampler2D texture;\n";
    if (withPrevious) {
        source +=
            "varying vec4 location;\n"
            "uniform lowp float flip_previous;\n"
            "uniform sampler2D previousTexture;\n";
    }
    source += blendModeShaderSource(mode);
    return source +
           "void main() {\n"
           "    vec4 sourceColor = texture2D(texture, textureCoords);\n";
}

// Reads location and flip_previous, so it fits only programs made with withPrevious set. Dividing
// by w gives -1..1, which is mapped to 0..1: x = -0.5 with w = 1 samples at 0.25. Alpha 0.5 over
// alpha 0.5 gives a frag_alpha of 0.75.
const char* BlendQuadPass::samplePrevious() {
    return "    vec2 screenCoords = location.xy / location.w / 2.0 + 0.5;\n"
           "    if (flip_previous < 0.0) screenCoords.y = 1.0 - screenCoords.y;\n"
           "    vec4 previousColor = texture2D(previousTexture, screenCoords);\n"
           "    float frag_alpha = sourceColor.a + previousColor.a * (1.0 - sourceColor.a);\n";
}

// Needs samplePrevious() ahead of it for previousColor and frag_alpha. The result is not
// premultiplied: with input alpha 0.5 over an opaque previous pixel, frag_alpha is 1 and the
// colour is half previous, half blended.
std::string BlendQuadPass::compositeColor(int mode) {
    return "    vec3 blended = " + blendModeFunctionName(mode) +
           "(previousColor.rgb, sourceColor.rgb);\n"
           "    vec3 color = (1.0 - sourceColor.a / frag_alpha) * previousColor.rgb + sourceColor.a / "
           "frag_alpha *\n"
           "        ((1.0 - previousColor.a) * sourceColor.rgb + previousColor.a * blended);\n";
}

}  // namespace KYVideoEngine::Core
