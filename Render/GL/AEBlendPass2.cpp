#include "Render/GL/AEBlendPass2.h"

#include <string>

#include "Render/GL/BlendModes.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Quad from -1 to 1, scaled by half the size, with its texture coordinates.
constexpr float kQuad[16] = {1, 1, 1, 1, 1, -1, 1, 0, -1, 1, 0, 1, -1, -1, 0, 0};

std::string vertexSource(bool withPrevious) {
    std::string source =
        "attribute vec2 position;\n"
        "attribute vec2 inCoords;\n"
        "varying vec2 textureCoords;\n"
        "uniform mat4 transform;\n"
        "uniform mat4 projection;\n"
        "uniform vec2 size;\n"
        "uniform lowp float flip_source;\n";
    if (withPrevious) source += "varying vec4 location;\n";
    source +=
        "void main() {\n"
        "    vec4 vertex = projection * transform * vec4(position * size * 0.5, 0.0, 1.0);\n"
        "    gl_Position = vertex;\n"
        "    textureCoords = vec2(inCoords.x, flip_source < 0.0 ? 1.0 - inCoords.y : inCoords.y);\n";
    if (withPrevious) source += "    location = vertex;\n";
    return source + "}\n";
}

std::string fragmentSource(bool withPrevious, int mode, bool opacityInOutputAlpha) {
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
    source +=
        "void main() {\n"
        "    vec4 sourceColor = texture2D(texture, textureCoords);\n"
        "    float sourceAlpha = sourceColor.a;\n"
        "    sourceColor.a = sourceColor.a * alpha;\n";
    if (!withPrevious) return source + "    gl_FragColor = sourceColor;\n}\n";
    // A transparent source pixel is written as it is, before the composite
    // could divide by a zero alpha.
    return source +
           "    if (sourceColor.a == 0.0) {\n"
           "        gl_FragColor = sourceColor;\n"
           "        return;\n"
           "    }\n"
           "    vec2 screenCoords = location.xy / location.w / 2.0 + 0.5;\n"
           "    if (flip_previous < 0.0) screenCoords.y = 1.0 - screenCoords.y;\n"
           "    vec4 previousColor = texture2D(previousTexture, screenCoords);\n"
           "    float frag_alpha = sourceColor.a + previousColor.a * (1.0 - sourceColor.a);\n"
           "    vec3 blended = " +
           blendModeFunctionName(mode) +
           "(previousColor.rgb, sourceColor.rgb);\n"
           "    vec3 color = (1.0 - sourceColor.a / frag_alpha) * previousColor.rgb + sourceColor.a / "
           "frag_alpha *\n"
           "        ((1.0 - previousColor.a) * sourceColor.rgb + previousColor.a * blended);\n"
           "    gl_FragColor = vec4(color, " +
           (opacityInOutputAlpha ? "sourceColor.a" : "sourceAlpha") +
           ");\n"
           "}\n";
}

}  // namespace

AEBlendPass2::AEBlendPass2(RenderLayer* owner) : RenderPass(owner, false, 0, 0) {}

AEBlendPass2::AEBlendPass2(const AEBlendPass2& other)
    : RenderPass(other),
      mPreviousTexture(other.mPreviousTexture),
      mBlendMode(other.mBlendMode),
      mOpacityInOutputAlpha(other.mOpacityInOutputAlpha),
      mAlpha(other.mAlpha),
      mTransform(other.mTransform),
      mProjection(other.mProjection),
      mSize(other.mSize) {}

AEBlendPass2::~AEBlendPass2() {
    deleteGLObjects();
}

void AEBlendPass2::deleteGLObjects() {
    mShader.reset();
    deleteQuadBuffer(mVertexBuffer);
}

void AEBlendPass2::release() {
    deleteGLObjects();
    mShaderDirty = true;
    RenderPass::release();
}

void AEBlendPass2::update(const TimeUnit& /*time*/) {
    if (mVertexBuffer == 0) mVertexBuffer = createQuadBuffer(kQuad);
}

void AEBlendPass2::setPreviousTexture(GLTexture texture) {
    // Only a switch between none and some changes the program; the texture
    // (with its orientation) is taken in any case.
    if (texture.id() != mPreviousTexture.id() && (texture.id() == 0 || mPreviousTexture.id() == 0)) {
        mShaderDirty = true;
    }
    mPreviousTexture = texture;
}

void AEBlendPass2::setBlendMode(int mode) {
    if (!isValidBlendMode(mode)) {
        logWarn("AEBlendPass2: unknown blend mode %d, keeping %d", mode, mBlendMode);
        return;
    }
    if (mode == mBlendMode) return;
    mBlendMode = mode;
    mShaderDirty = true;
}

void AEBlendPass2::setTransform(const Affine& affine) {
    mTransform.setFromAffine(affine);
}

void AEBlendPass2::setAlpha(float alpha, bool opacityInOutputAlpha) {
    mAlpha = alpha;
    if (opacityInOutputAlpha == mOpacityInOutputAlpha) return;
    mOpacityInOutputAlpha = opacityInOutputAlpha;
    mShaderDirty = true;
}

void AEBlendPass2::rebuildShader() {
    const bool withPrevious = mPreviousTexture.id() != 0;
    mShader = std::make_unique<GLShader>(vertexSource(withPrevious),
                                         fragmentSource(withPrevious, mBlendMode, mOpacityInOutputAlpha));
    mShader->bindAttribute("position", 0);
    mShader->bindAttribute("inCoords", 1);
    mShaderDirty = false;
}

void AEBlendPass2::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0 || mVertexBuffer == 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DEPTH_TEST);
    if (!mShader || mShaderDirty) rebuildShader();
    mShader->use();
    mShader->setUniform1f("flip_source", input.isFlipped() ? -1.0f : 1.0f);
    mShader->setUniformMatrix4fv("projection", mProjection.data(), 1);
    mShader->setUniformMatrix4fv("transform", mTransform.data(), 1);
    mShader->setUniform1f("alpha", mAlpha);
    mShader->setUniformVec2("size", mSize);
    mShader->setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
    if (mPreviousTexture.id() != 0) {
        mShader->setUniform1f("flip_previous", mPreviousTexture.isFlipped() ? -1.0f : 1.0f);
        mShader->setTexture("previousTexture", GL_TEXTURE_2D, mPreviousTexture.id(), 1);
    }
    drawQuad(*mShader, mVertexBuffer, GL_TRIANGLE_STRIP);
    mShader->unuse();
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace KYVideoEngine::Core
