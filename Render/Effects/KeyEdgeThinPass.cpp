/*
 * Compiles one program when the object is made and runs it as a single quad per draw. The probe
 * offset is added in pixels and then divided by the view size, so the circle stays round in a
 * picture that is not square: a width of 3 in 1920 x 1080 is 3/1920 across and 3/1080 down.
 */
#include "Render/Effects/KeyEdgeThinPass.h"

#include <cmath>
#include <string>

#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/GlslNumber.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {
namespace {

constexpr int kProbes = 16;

// The 16 probes at angles k pi / 8 unrolled, their directions written as
// constants (the same points as cos and sin of the angle per fragment, at a
// fraction of the cost on a software rasteriser).
std::string fragmentSource() {
    std::string text =
        "varying vec2 textureCoords;\n"
        "uniform vec2 viewPort;\n"
        "uniform float edgeWidth;\n"
        "uniform sampler2D videoTexture;\n"
        "float probe(vec2 direction) {\n"
        "    vec2 at = (textureCoords * viewPort + edgeWidth * direction) / viewPort;\n"
        "    return texture2D(videoTexture, clamp(at, 0.0, 1.0)).a;\n"
        "}\n"
        "void main() {\n"
        "    vec4 c = texture2D(videoTexture, textureCoords);\n"
        "    float m = c.a;\n";
    constexpr double kPi = 3.14159265359;
    for (int k = 0; k < kProbes; ++k) {
        // Steps of 22.5 degrees close the circle after 16 probes; k = 2 gives the direction
        // (0.707107, 0.707107).
        const double angle = k * kPi / 8.0;
        text += "    m = min(m, probe(vec2(" + glslFloat(std::cos(angle)) + ", " +
                glslFloat(std::sin(angle)) + ")));\n";
    }
    // m started at the centre's own alpha, so an opaque pixel with a least probe of 0.25 ends at
    // 0.25, while a centre of 0.5 among opaque probes also ends at 0.25.
    return text +
           "    gl_FragColor = vec4(c.rgb, c.a * m);\n"
           "}\n";
}

}  // namespace

KeyEdgeThinPass::KeyEdgeThinPass() : mShader(makeQuadShader(effectVertexShader(), fragmentSource())) {}

KeyEdgeThinPass::~KeyEdgeThinPass() = default;

void KeyEdgeThinPass::draw(uint32_t quadBuffer, int width, int height, float edgeWidth, uint32_t source,
                           GLRenderDestination* target, GLFrameBufferManager* frameBuffers) {
    if (quadBuffer == 0 || !readyOpenGLSuite()) return;
    // Both checks stand before the push, so no return can leave a target on the stack.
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
