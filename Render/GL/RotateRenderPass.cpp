/*
 * Turns a texture by quarter turns into a destination that the pass owns itself. The base is built
 * as not offscreen, so it pushes no target: update() creates mResult, draw() binds and fills it,
 * and callers fetch the picture with resultTexture(). The turn lies wholly in the quad's texture
 * coordinates, and odd turns swap the output's width and height.
 */
#include "Render/GL/RotateRenderPass.h"

#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"

namespace KYVideoEngine::Core {
namespace {

// For 1920 by 1080 and one turn the output is 1080 wide and 1920 high.
int sizeFor(int width, int height, int quarterTurns, bool wantWidth) {
    const bool swapped = quarterTurns % 2 != 0;
    return (wantWidth != swapped) ? width : height;
}

// Strip order: top right, bottom right, top left, bottom left; the texture
// coordinates turn with the count.
void quadFor(int quarterTurns, float (&quad)[16]) {
    // One row per turn count, a (u, v) pair for each vertex. In row 1 the top right vertex reads
    // (0, 1), the source's top left corner, so with v upwards one turn is clockwise.
    static const float kCoords[4][8] = {
        {1, 1, 1, 0, 0, 1, 0, 0},
        {0, 1, 1, 1, 0, 0, 1, 0},
        {0, 0, 0, 1, 1, 0, 1, 1},
        {1, 0, 0, 0, 1, 1, 0, 1},
    };
    static const float kPositions[8] = {1, 1, 1, -1, -1, 1, -1, -1};
    const float* coords = kCoords[(quarterTurns >= 1 && quarterTurns <= 3) ? quarterTurns : 0];
    for (int v = 0; v < 4; ++v) {
        quad[4 * v + 0] = kPositions[2 * v];
        quad[4 * v + 1] = kPositions[2 * v + 1];
        quad[4 * v + 2] = coords[2 * v];
        quad[4 * v + 3] = coords[2 * v + 1];
    }
}

}  // namespace

RotateRenderPass::RotateRenderPass(int width, int height, int quarterTurns)
    : RenderPass(nullptr, false, sizeFor(width, height, quarterTurns, true),
                 sizeFor(width, height, quarterTurns, false)),
      mQuarterTurns(quarterTurns) {}

RotateRenderPass::RotateRenderPass(int width, int height, Degrees degrees)
    : RotateRenderPass(width, height, quarterTurnsForDegrees(static_cast<int>(degrees))) {}

RotateRenderPass::~RotateRenderPass() {
    deleteGLObjects();
}

int RotateRenderPass::quarterTurnsForDegrees(int degrees) {
    // The second modulo brings negative angles into 0 to 359: -90 becomes 270, which is three
    // turns. Angles snap to the nearest quarter, with 45 giving 0 and 46 giving 1.
    const int d = ((degrees % 360) + 360) % 360;
    if (d >= 46 && d <= 135) return 1;
    if (d >= 136 && d <= 225) return 2;
    if (d >= 226 && d <= 315) return 3;
    return 0;
}

void RotateRenderPass::deleteGLObjects() {
    mShader.reset();
    delete mResult;
    mResult = nullptr;
    deleteQuadBuffer(mVertexBuffer);
}

void RotateRenderPass::release() {
    RenderPass::release();
    deleteGLObjects();
}

void RotateRenderPass::update(const TimeUnit& /*time*/) {
    // Made once and kept until release(), so a later size change does not resize it.
    if (!mResult) mResult = new GLRenderDestination(width(false), height(false), -1, true, -1);
}

GLTexture RotateRenderPass::resultTexture() const {
    return mResult ? mResult->texture(false) : GLTexture();
}

void RotateRenderPass::draw(GLTexture input, const TimeUnit& /*time*/) {
    // Without an input the previous result stays as it was.
    if (input.id() == 0 || !mResult) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    mResult->bind();
    // The turn is baked into the buffer, so a different turn would need a new one.
    if (mVertexBuffer == 0) {
        float quad[16];
        quadFor(mQuarterTurns, quad);
        mVertexBuffer = createQuadBuffer(quad);
    }
    if (!mShader) mShader = makeQuadShader(kQuadCopyVertexSource, kQuadCopyFragmentSource);
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glDisable(GL_BLEND);
    mShader->use();
    // A flipped input is read upside down to bring it upright before the turn.
    mShader->setUniform1f("flip", input.isFlipped() ? -1.0f : 1.0f);
    mShader->setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
    drawQuad(*mShader, mVertexBuffer, GL_TRIANGLE_STRIP);
    mShader->unuse();
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // Framebuffer 0 is left bound, not the one from before the call, so the caller must bind its
    // own target again.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace KYVideoEngine::Core
