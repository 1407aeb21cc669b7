#include "Render/Effects/KeyEdgeThinPass.h"

#include "Render/Effects/EffectVertexShader.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {
namespace {

constexpr const char* kFragmentSource =
    "varying vec2 textureCoords;\n"
    "uniform vec2 viewPort;\n"
    "uniform float edgeWidth;\n"
    "uniform sampler2D videoTexture;\n"
    "#define PI 3.14159265359\n"
    "void main() {\n"
    "    vec4 c = texture2D(videoTexture, textureCoords);\n"
    "    float m = c.a;\n"
    "    for (int k = 0; k < 16; k++) {\n"
    "        float angle = float(k) * PI / 8.0;\n"
    "        vec2 probe = (textureCoords * viewPort + vec2(edgeWidth * cos(angle), edgeWidth * sin(angle))) "
    "/ "
    "viewPort;\n"
    "        m = min(m, texture2D(videoTexture, clamp(probe, 0.0, 1.0)).a);\n"
    "    }\n"
    "    gl_FragColor = vec4(c.rgb, c.a * m);\n"
    "}\n";

}  // namespace

KeyEdgeThinPass::KeyEdgeThinPass() : mShader(makeQuadShader(effectVertexShader(), kFragmentSource)) {}

KeyEdgeThinPass::~KeyEdgeThinPass() = default;

void KeyEdgeThinPass::draw(uint32_t quadBuffer, int width, int height, float edgeWidth, uint32_t source,
                           GLRenderDestination* target, GLFrameBufferManager* frameBuffers) {
    if (quadBuffer == 0 || !readyOpenGLSuite()) return;
    if (target && !frameBuffers) return;
    if (target) frameBuffers->push(target);
    mShader->use();
    mShader->setUniform1f("flip", 1.0f);
    mShader->setUniform2f("viewPort", static_cast<float>(width), static_cast<float>(height));
    mShader->setUniform1f("edgeWidth", edgeWidth);
    mShader->setTexture("videoTexture", GL_TEXTURE_2D, source, 0);
    drawQuad(*mShader, quadBuffer, GL_TRIANGLE_FAN);
    if (target) frameBuffers->pop(false);
}

}  // namespace KYVideoEngine::Core
