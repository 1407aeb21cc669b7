#include "Render/Effects/OnePassEffect.h"

#include <utility>

#include "Render/Effects/EffectVertexShader.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {

OnePassEffect::OnePassEffect(RenderLayer* owner, std::string fragmentSource)
    : OnePassEffect(owner, effectVertexShader(), std::move(fragmentSource)) {}

OnePassEffect::OnePassEffect(RenderLayer* owner, std::string vertexSource, std::string fragmentSource)
    : RenderEffect(owner),
      mVertexSource(std::move(vertexSource)),
      mFragmentSource(std::move(fragmentSource)),
      mShader(makeQuadShader(mVertexSource, mFragmentSource)) {}

OnePassEffect::OnePassEffect(const OnePassEffect& other)
    : RenderEffect(other),
      mVertexSource(other.mVertexSource),
      mFragmentSource(other.mFragmentSource),
      mShader(makeQuadShader(mVertexSource, mFragmentSource)) {}

OnePassEffect::~OnePassEffect() = default;

void OnePassEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (!mQuadBuffer.bind(*mShader, input)) return;
    setUniforms(*mShader, input);
    mQuadBuffer.drawAndUnbind(*mShader);
}

bool OnePassEffect::drawCoversDestination(GLTexture input) const {
    return input.id() != 0 && mShader->program() != 0;
}

}  // namespace KYVideoEngine::Core
