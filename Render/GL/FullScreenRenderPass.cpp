/*
 * Draws a texture over a whole target with one of two programs, a plain copy or a composite over
 * the background colour. With an external target in use, draw binds a destination made on demand,
 * clears it and afterwards rebinds the framebuffer it found; otherwise it draws into whatever is
 * bound. Release drops the programs, the quad buffer and the destination but keeps the settings,
 * so a later draw makes them again.
 */
#include "Render/GL/FullScreenRenderPass.h"

#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {
namespace {

// Source over the background colour, unpremultiplied; where neither covers
// the pixel the result is transparent black instead of 0 / 0.
constexpr const char* kCompositeSource =
    "varying vec2 textureCoords;\nuniform vec4 color;\nuniform sampler2D texture;\nvoid main(){\n"
    "   vec4 sourceColor = texture2D(texture, textureCoords);\n"
    "   float frag_alpha = sourceColor.a + color.a * (1.0 - sourceColor.a);\n"
    "   if (frag_alpha <= 0.0) { gl_FragColor = vec4(0.0); return; }\n"
    "   gl_FragColor = vec4((1.0 - sourceColor.a / frag_alpha) * color.rgb + sourceColor.a / frag_alpha * "
    "((1.0 - "
    "color.a) * sourceColor.rgb + color.a * sourceColor.rgb), frag_alpha);\n}";

}  // namespace

FullScreenRenderPass::FullScreenRenderPass(RenderPassOwner* owner, bool flip, int targetTexture,
                                           int targetFbo)
    : RenderPass(owner, false, 0, 0), mTargetTexture(targetTexture), mTargetFbo(targetFbo), mFlip(flip) {}

FullScreenRenderPass::~FullScreenRenderPass() {
    deleteGLObjects();
}

void FullScreenRenderPass::deleteGLObjects() {
    delete mExternalDestination;
    // The pass owns this destination; the null lets ensureExternalDestination make a new one after
    // a release.
    mExternalDestination = nullptr;
    deleteQuadBuffer(mVertexBuffer);
    mCopyShader.reset();
    mCompositeShader.reset();
}

// With an external target this is null until update or draw has made the destination.
GLRenderDestination* FullScreenRenderPass::destination() {
    return hasExternalTarget() ? mExternalDestination : RenderPass::destination();
}

void FullScreenRenderPass::release() {
    RenderPass::release();
    deleteGLObjects();
}

void FullScreenRenderPass::ensureExternalDestination() {
    if (mExternalDestination || !hasExternalTarget()) return;
    mExternalDestination =
        new GLRenderDestination(width(true), height(true), mTargetTexture, false, mTargetFbo);
}

void FullScreenRenderPass::update(const TimeUnit& /*time*/) {
    ensureExternalDestination();
}

// A target texture is reported even before its destination exists. With only a target framebuffer,
// the answer moves from the base's texture to the destination's once that is made.
GLTexture FullScreenRenderPass::outputTexture() const {
    if (mTargetTexture != 0) return GLTexture(static_cast<uint32_t>(mTargetTexture), false);
    if (mExternalDestination) return mExternalDestination->texture(false);
    return RenderPass::outputTexture();
}

void FullScreenRenderPass::setTargetTexture(int texture) {
    // The stored name follows the destination, so outputTexture reports the
    // texture actually drawn into.
    mTargetTexture = texture;
    if (mExternalDestination) mExternalDestination->setTexture(static_cast<uint32_t>(texture), false, false);
}

GLShader& FullScreenRenderPass::shaderForMode() {
    // A reference to the chosen member, so a program built here is kept for later draws and the
    // other mode's program stays untouched.
    std::unique_ptr<GLShader>& shader = mPlainCopy ? mCopyShader : mCompositeShader;
    if (!shader)
        shader =
            makeQuadShader(kQuadCopyVertexSource, mPlainCopy ? kQuadCopyFragmentSource : kCompositeSource);
    return *shader;
}

void FullScreenRenderPass::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    const bool toExternal = hasExternalTarget() && !mUseCurrentTarget;
    GLint previous = 0;
    if (toExternal) {
        ensureExternalDestination();
        // Read before bind() replaces the binding, since this is what the end of draw puts back.
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        mExternalDestination->bind();
        gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    gl->glDisable(GL_BLEND);
    // Made here rather than in update, so the quad is also there on the first draw after a
    // release.
    if (mVertexBuffer == 0) mVertexBuffer = createQuadBuffer(kFullScreenQuad);
    GLShader& shader = shaderForMode();
    shader.use();
    shader.setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
    shader.setUniformColor("color", mBackgroundColor);
    // Two flips cancel out: a flipped input with mFlip set gives 1.0, while just one of the two
    // gives -1.0.
    shader.setUniform1f("flip", mFlip != input.isFlipped() ? -1.0f : 1.0f);
    drawQuad(shader, mVertexBuffer, GL_TRIANGLE_FAN);
    shader.unuse();
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    if (toExternal) gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

}  // namespace KYVideoEngine::Core
