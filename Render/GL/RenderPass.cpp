/*
 * Implements the frame sequence shared by passes and the ownership of their offscreen target.
 * render() calls update(), makes the input current, pushes and clears the destination if the pass
 * is offscreen, calls draw() and pops again. Subclasses fill in the empty virtual methods, while
 * sizes left at 0 are taken from the owner.
 */
#include "Render/GL/RenderPass.h"

#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/RenderPassOwner.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

RenderPass::RenderPass(RenderPassOwner* owner, bool offscreen, int width, int height)
    : mWidth(width), mHeight(height), mOwner(owner), mOffscreen(offscreen) {}

// The input, the destination and the warning flag start fresh; a shared destination pointer would
// be deleted twice.
RenderPass::RenderPass(const RenderPass& other)
    : GLBase(other),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mOwner(other.mOwner),
      mOffscreen(other.mOffscreen) {}

RenderPass::~RenderPass() {
    delete mDestination;
}

void RenderPass::draw(GLTexture /*input*/, const TimeUnit& /*time*/) {}

void RenderPass::setOwner(RenderPassOwner* owner) {
    mOwner = owner;
}

GLRenderDestination* RenderPass::destination() {
    return mDestination;
}

void RenderPass::setup() {}

void RenderPass::release() {
    delete mDestination;
    mDestination = nullptr;
}

void RenderPass::setDestination(GLRenderDestination* destination) {
    // Setting the current destination again must not delete it.
    if (destination == mDestination) return;
    delete mDestination;
    mDestination = destination;
}

void RenderPass::update(const TimeUnit& /*time*/) {}

void RenderPass::load(const rapidjson::Value& /*description*/, Config* /*config*/) {}

// Uses mOwner unchecked, so width() and height() call it only after their null test. At half
// preview scale an own size of 1920 becomes 960.
int RenderPass::scaledSize(int own, bool scaled) const {
    return scaled ? mOwner->scaleToPreview(own) : own;
}

int RenderPass::width(bool scaled) const {
    if (!mOwner) return mWidth;
    if (mWidth == 0) return mOwner->width(scaled);
    return scaledSize(mWidth, scaled);
}

int RenderPass::height(bool scaled) const {
    if (!mOwner) return mHeight;
    if (mHeight == 0) return mOwner->height(scaled);
    return scaledSize(mHeight, scaled);
}

// When not offscreen this is empty outside render(), which resets mInput at its end.
GLTexture RenderPass::outputTexture() const {
    if (!mOffscreen) return mInput;
    return mDestination ? mDestination->texture(false) : GLTexture();
}

GLTexture RenderPass::inputTexture() const {
    return mInput;
}

void RenderPass::render(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    GLFrameBufferManager* frameBuffers = nullptr;
    if (mOffscreen) {
        frameBuffers = mOwner ? mOwner->frameBufferManager() : nullptr;
        if (!frameBuffers) {
            // Offscreen targets are pushed on the owner's stack; without one
            // the draw would land in whatever happens to be bound.
            if (!mMissingTargetReported) logWarn("RenderPass: offscreen pass without a framebuffer manager");
            // Limits the warning to one per pass instead of one per frame.
            mMissingTargetReported = true;
            return;
        }
    }
    update(time);
    mInput = input;
    if (frameBuffers) {
        // Runs after update(), so a destination set there through setDestination() is used as it
        // is.
        if (!mDestination) mDestination = new GLRenderDestination(width(true), height(true), -1, true, -1);
        frameBuffers->push(mDestination);
        // A pass that draws nothing is still cleared, or last frame's picture would remain in its
        // destination.
        if (!drawsOutput() || !drawCoversDestination(input)) {
            gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    if (drawsOutput()) draw(input, time);
    if (frameBuffers) frameBuffers->pop(false);
    mInput = GLTexture();
}

bool RenderPass::isAnimated() const {
    return false;
}

}  // namespace KYVideoEngine::Core
