/*
 * Draws an input as one quad through a program made from the stored vertex and fragment texts,
 * with the subclass setting its uniforms between bind and draw. drawIntoTarget does the same
 * straight into the target already bound, through a second program, and returns false when it has
 * drawn nothing.
 */
#include "Render/Effects/OnePassEffect.h"

#include <utility>

#include "Render/Effects/EffectVertexShader.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {
namespace {

// The effect's program with its main renamed and called from a main that
// clears a pixel whose alpha comes out 0 at 8 bits: what the composite of
// an adjustment layer writes where the adjusted picture is transparent.
std::string clearingTransparent(const std::string& fragment) {
    // The macro renames the effect's own main; without the #undef the new main would be renamed
    // too. An alpha of 0.001 gives 0.255 and is cleared, 0.002 gives 0.51 and stays.
    return "#define main effectMain\n" + fragment +
           "\n#undef main\n"
           "void main() {\n"
           "    effectMain();\n"
           "    if (gl_FragColor.a * 255.0 < 0.5) gl_FragColor = vec4(0.0);\n"
           "}\n";
}

}  // namespace

OnePassEffect::OnePassEffect(RenderLayer* owner, std::string fragmentSource)
    : OnePassEffect(owner, effectVertexShader(), std::move(fragmentSource)) {}

// The shader is built from the members because the parameters have been moved from by then; this
// relies on both texts being declared before mShader.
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

bool OnePassEffect::drawIntoTarget(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || input.id() == 0) return false;
    // Must come before the size test below, as it sizes the destination that the viewport is
    // compared with.
    update(time);
    const GLRenderDestination* output = destination();
    GLint viewport[4] = {0, 0, 0, 0};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    // Only a viewport at the origin with exactly the destination's size will do: for a 640 x 360
    // destination, 0, 0, 640, 360 passes and 320 x 180 is refused.
    if (!drawsOutput() || !output || viewport[0] != 0 || viewport[1] != 0 || viewport[2] != output->width() ||
        viewport[3] != output->height())
        return false;
    if (!mIntoTargetShader)
        mIntoTargetShader = makeQuadShader(mVertexSource, clearingTransparent(mFragmentSource));
    if (!mQuadBuffer.bind(*mIntoTargetShader, input)) return false;
    // Compiling waits for the first use, so a failure shows only after bind, when the program has
    // to be taken out of use again.
    if (mIntoTargetShader->program() == 0) {
        mIntoTargetShader->unuse();
        return false;
    }
    setUniforms(*mIntoTargetShader, input);
    mQuadBuffer.drawAndUnbind(*mIntoTargetShader);
    return true;
}

bool OnePassEffect::drawCoversDestination(GLTexture input) const {
    return input.id() != 0 && mShader->program() != 0;
}

}  // namespace KYVideoEngine::Core
