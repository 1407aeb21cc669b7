/*
 * Draws one quad pass for a subclass that supplies the fragment text and its own uniforms. The
 * constructors pair that text with the shared vertex stage, and draw binds the quad, sets the
 * common uniforms, calls setUniforms and then draws.
 */
#include "Render/Effects/GeneralOnePassEffect.h"

#include <utility>

#include "Render/Core/Vec2i.h"
#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
// mFragmentSource is declared before mShader, so the moved text is already in place when
// makeQuadShader reads it. Swapping the two members would hand over a string that is not yet
// constructed.
GeneralOnePassEffect::GeneralOnePassEffect(RenderLayer* owner, std::string fragmentSource)
    : GeneralEffectBase(owner),
      mFragmentSource(std::move(fragmentSource)),
      mShader(makeQuadShader(vertexSource(), mFragmentSource)) {}

GeneralOnePassEffect::GeneralOnePassEffect(const GeneralOnePassEffect& other)
    : GeneralEffectBase(other),
      mFragmentSource(other.mFragmentSource),
      mShader(makeQuadShader(vertexSource(), mFragmentSource)),
      mQuadBuffer(other.mQuadBuffer) {}

GeneralOnePassEffect::~GeneralOnePassEffect() = default;

std::string GeneralOnePassEffect::vertexSource() {
    return effectVertexShader("flip", "inCoords", "uv");
}

void GeneralOnePassEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    // When bind answers false, nothing is drawn and setUniforms is not called.
    if (!mQuadBuffer.bind(*mShader, input)) return;
    GLShader& shader = *mShader;
    shader.setTexture("videoTexture", GL_TEXTURE_2D, input.id(), 0);
    const Vec2i view = PreviewScale(*this).scaleSize(owner() ? owner()->bounds().mSize : Vec2i());
    const Vec2 viewPort(static_cast<float>(view.x()), static_cast<float>(view.y()));
    shader.setUniformVec2("viewPort", viewPort);
    setUniforms(shader, viewPort);
    mQuadBuffer.drawAndUnbind(shader);
}

}  // namespace KYVideoEngine::Core
