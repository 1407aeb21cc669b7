#include "Render/GL/AEBlendPass.h"

#include <string>

#include "Render/GL/BlendModes.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Unit quad in pixel space (y down) with its texture coordinates.
constexpr float kQuad[16] = {1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};

std::string vertexSource(bool withPrevious) {
    std::string source =
        "attribute vec2 position;\n"
        "attribute vec2 inCoords;\n"
        "varying vec2 textureCoords;\n"
        "uniform float affine[6];\n"
        "uniform mat4 projection;\n"
        "uniform vec2 size;\n"
        "uniform vec2 viewPort;\n"
        "uniform lowp float flip_source;\n";
    if (withPrevious) source += "varying vec4 location;\n";
    source +=
        "vec2 transform(vec2 p) {\n"
        "    return vec2(affine[0] * p.x + affine[2] * p.y + affine[4], affine[1] * p.x + affine[3] * p.y + "
        "affine[5]);\n"
        "}\n"
        "void main() {\n"
        "    vec2 pos = transform(position * size);\n"
        "    vec4 vertex = projection * vec4(pos.x - viewPort.x * 0.5, viewPort.y * 0.5 - pos.y, 0.0, 1.0);\n"
        "    gl_Position = vertex;\n"
        "    textureCoords = vec2(inCoords.x, flip_source < 0.0 ? 1.0 - inCoords.y : inCoords.y);\n";
    if (withPrevious) source += "    location = vertex;\n";
    return source + "}\n";
}

std::string fragmentSource(bool withPrevious, int mode) {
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
        "    sourceColor.a = sourceColor.a * alpha;\n";
    if (!withPrevious) return source + "    gl_FragColor = sourceColor;\n}\n";
    // Where neither image covers the pixel the composite would divide 0 by 0:
    // that pixel stays transparent black.
    return source +
           "    vec2 screenCoords = location.xy / location.w / 2.0 + 0.5;\n"
           "    if (flip_previous < 0.0) screenCoords.y = 1.0 - screenCoords.y;\n"
           "    vec4 previousColor = texture2D(previousTexture, screenCoords);\n"
           "    float frag_alpha = sourceColor.a + previousColor.a * (1.0 - sourceColor.a);\n"
           "    if (frag_alpha <= 0.0) {\n"
           "        gl_FragColor = vec4(0.0);\n"
           "        return;\n"
           "    }\n"
           "    vec3 blended = " +
           blendModeFunctionName(mode) +
           "(previousColor.rgb, sourceColor.rgb);\n"
           "    vec3 color = (1.0 - sourceColor.a / frag_alpha) * previousColor.rgb + sourceColor.a / "
           "frag_alpha *\n"
           "        ((1.0 - previousColor.a) * sourceColor.rgb + previousColor.a * blended);\n"
           "    gl_FragColor = vec4(color, frag_alpha);\n"
           "}\n";
}

}  // namespace

AEBlendPass::AEBlendPass(RenderLayer* owner) : RenderPass(owner, false, 0, 0) {
    setViewport(1, 1);
}

AEBlendPass::AEBlendPass(const AEBlendPass& other)
    : RenderPass(other),
      mPreviousTexture(other.mPreviousTexture),
      mBlendMode(other.mBlendMode),
      mAlpha(other.mAlpha),
      mAffine(other.mAffine),
      mProjection(other.mProjection),
      mQuadWidth(other.mQuadWidth),
      mQuadHeight(other.mQuadHeight),
      mViewportWidth(other.mViewportWidth),
      mViewportHeight(other.mViewportHeight) {}

AEBlendPass::~AEBlendPass() {
    deleteGLObjects();
}

void AEBlendPass::deleteGLObjects() {
    mShader.reset();
    deleteQuadBuffer(mVertexBuffer);
}

void AEBlendPass::release() {
    deleteGLObjects();
    mShaderDirty = true;
    RenderPass::release();
}

void AEBlendPass::update(const TimeUnit& /*time*/) {
    if (mVertexBuffer == 0) mVertexBuffer = createQuadBuffer(kQuad);
}

void AEBlendPass::setPreviousTexture(GLTexture texture) {
    // Only a switch between none and some changes the program; the texture
    // (with its orientation) is taken in any case.
    if (texture.id() != mPreviousTexture.id() && (texture.id() == 0 || mPreviousTexture.id() == 0)) {
        mShaderDirty = true;
    }
    mPreviousTexture = texture;
}

void AEBlendPass::setBlendMode(int mode) {
    if (!isValidBlendMode(mode)) {
        logWarn("AEBlendPass: unknown blend mode %d, keeping %d", mode, mBlendMode);
        return;
    }
    if (mode == mBlendMode) return;
    mBlendMode = mode;
    mShaderDirty = true;
}

void AEBlendPass::setSize(int width, int height) {
    mQuadWidth = width;
    mQuadHeight = height;
}

void AEBlendPass::setViewport(int width, int height) {
    if (width == mViewportWidth && height == mViewportHeight) return;
    mViewportWidth = width;
    mViewportHeight = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    mProjection.setToOrtho(-w / 2.0f, w / 2.0f, h / 2.0f, -h / 2.0f, -1.0f, 100.0f);
}

void AEBlendPass::rebuildShader() {
    const bool withPrevious = mPreviousTexture.id() != 0;
    mShader =
        std::make_unique<GLShader>(vertexSource(withPrevious), fragmentSource(withPrevious, mBlendMode));
    mShader->bindAttribute("position", 0);
    mShader->bindAttribute("inCoords", 1);
    mShaderDirty = false;
}

void AEBlendPass::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0 || mVertexBuffer == 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DEPTH_TEST);
    if (!mShader || mShaderDirty) rebuildShader();
    mShader->use();
    const float affine[6] = {mAffine.a(), mAffine.b(), mAffine.c(), mAffine.d(), mAffine.tx(), mAffine.ty()};
    mShader->setUniform1fv("affine", affine, 6);
    mShader->setUniformMatrix4fv("projection", mProjection.data(), 1);
    mShader->setUniform2f("size", static_cast<float>(mQuadWidth), static_cast<float>(mQuadHeight));
    mShader->setUniform1f("alpha", mAlpha);
    mShader->setUniform2f("viewPort", static_cast<float>(mViewportWidth),
                          static_cast<float>(mViewportHeight));
    mShader->setUniform1f("flip_source", input.isFlipped() ? -1.0f : 1.0f);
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
