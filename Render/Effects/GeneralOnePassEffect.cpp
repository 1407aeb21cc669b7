#include "Render/Effects/GeneralOnePassEffect.h"

#include <utility>

#include "Render/Core/Vec2i.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

const char* const kVertex =
    "attribute vec2 position;\n"
    "attribute vec2 inCoords;\n"
    "varying vec2 uv;\n"
    "uniform lowp float flip;\n"
    "void main() {\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "    uv = vec2(inCoords.x, inCoords.y * sign(flip) + step(flip, 0.0));\n"
    "}\n";

}  // namespace

GeneralOnePassEffect::GeneralOnePassEffect(RenderLayer* owner, std::string fragmentSource)
    : GeneralEffectBase(owner),
      mFragmentSource(std::move(fragmentSource)),
      mShader(makeQuadShader(kVertex, mFragmentSource)) {}

GeneralOnePassEffect::GeneralOnePassEffect(const GeneralOnePassEffect& other)
    : GeneralEffectBase(other),
      mFragmentSource(other.mFragmentSource),
      mShader(makeQuadShader(kVertex, mFragmentSource)),
      mQuadBuffer(other.mQuadBuffer) {}

GeneralOnePassEffect::~GeneralOnePassEffect() = default;

const char* GeneralOnePassEffect::vertexSource() {
    return kVertex;
}

void GeneralOnePassEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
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
