#include "Render/Edit/export/KYExportFrameOutput.h"

#include "Render/Core/TimeUnit.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/PixelReadback.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// One target being drawn, one holding the frame before it until its read
// begins; the read-back buffers hold two more.
constexpr int kTargets = 2;
constexpr int kReadsInFlight = 2;

// Keeps the framebuffer binding and the viewport of the caller.
class BindingKeeper {
public:
    explicit BindingKeeper(OpenGLSuite* gl) : mGl(gl) {
        mGl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &mFramebuffer);
        mGl->glGetIntegerv(GL_VIEWPORT, mViewport);
    }
    ~BindingKeeper() {
        mGl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mFramebuffer));
        mGl->glViewport(mViewport[0], mViewport[1], mViewport[2], mViewport[3]);
    }
    BindingKeeper(const BindingKeeper&) = delete;
    BindingKeeper& operator=(const BindingKeeper&) = delete;

private:
    OpenGLSuite* mGl;
    GLint mFramebuffer = 0;
    GLint mViewport[4] = {0, 0, 0, 0};
};

void clearBound(OpenGLSuite* gl) {
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

KYExportFrameOutput::KYExportFrameOutput(int width, int height) : mWidth(width), mHeight(height) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || width <= 0 || height <= 0) return;
    // Never cleared: each frame covers its target whole (endFrame clears one
    // the owner drew nothing into).
    for (int i = 0; i < kTargets; ++i)
        mTargets.push_back(std::make_unique<GLRenderDestination>(width, height, -1, true, -1));
    // Turned over: GL's rows run from the bottom, the movie's from the top.
    mPass = std::make_unique<FullScreenRenderPass>(nullptr, true, 0, -1);
    mReadback = std::make_unique<PixelReadback>(width, height, GL_RGBA, GL_UNSIGNED_BYTE, kReadsInFlight);
}

KYExportFrameOutput::~KYExportFrameOutput() {
    if (mPass) mPass->release();
}

bool KYExportFrameOutput::isValid() const {
    return !mTargets.empty() && mReadback && mReadback->isValid();
}

size_t KYExportFrameOutput::pictureBytes() const {
    return mReadback ? mReadback->pictureBytes() : 0;
}

void KYExportFrameOutput::beginFrame() {
    mFrameDrawn = false;
}

void KYExportFrameOutput::drawFrame(GLTexture picture, const Color& background) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid()) return;
    const BindingKeeper keep(gl);
    mTargets[mNext]->bind();
    mPass->setBackgroundColor(background);
    mPass->setPlainCopy(false);
    mPass->draw(picture, TimeUnit());
    mFrameDrawn = picture.id() != 0;
}

void KYExportFrameOutput::endFrame() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid()) return;
    if (!mFrameDrawn) {
        const BindingKeeper keep(gl);
        mTargets[mNext]->bind();
        clearBound(gl);
    }
    gl->glFlush();
    mDrawn.push_back(mNext);
    mNext = (mNext + 1) % mTargets.size();
    // The frame before this one was drawn while this one was set up: its
    // read starts now, while this one is drawn.
    if (mDrawn.size() >= mTargets.size()) readNext();
}

bool KYExportFrameOutput::readNext() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || mDrawn.empty() || mReadback->isFull()) return false;
    const BindingKeeper keep(gl);
    mTargets[mDrawn.front()]->bind();
    const bool begun = mReadback->begin();
    mDrawn.erase(mDrawn.begin());
    if (!begun) mReadFailed = true;
    return begun;
}

size_t KYExportFrameOutput::inFlight() const {
    return mDrawn.size() + (mReadback ? mReadback->inFlight() : 0);
}

bool KYExportFrameOutput::isFull() const {
    return mReadback && mReadback->isFull() && mDrawn.size() + 1 >= mTargets.size();
}

bool KYExportFrameOutput::takeOldest(const Take& take) {
    if (!isValid()) return false;
    if (mReadFailed) {
        mReadFailed = false;
        return false;
    }
    if (mReadback->inFlight() == 0 && !readNext()) return false;
    return mReadback->finishOldest(take);
}

}  // namespace KYEdit
