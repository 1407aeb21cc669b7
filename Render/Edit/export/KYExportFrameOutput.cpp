#include "Render/Edit/export/KYExportFrameOutput.h"

#include "Render/Core/TimeUnit.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLBindingKeeper.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/PixelReadback.h"
#include "Render/GL/YuvPackPass.h"
#include "Render/Media/YuvPlanes.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// One target being drawn, one holding the frame before it until its read
// begins; the read-back buffers hold every frame in flight.
constexpr int kTargets = 2;
constexpr int kReadsInFlight = static_cast<int>(KYExportFrameOutput::kInFlight);

// Black in limited-range Y'CbCr: luma rows of 16, chroma rows of 128.
void clearToBlack(OpenGLSuite* gl, const Yuv420Layout& layout) {
    gl->glEnable(GL_SCISSOR_TEST);
    const float luma = 16.0f / 255.0f;
    const float chroma = 128.0f / 255.0f;
    gl->glScissor(0, 0, layout.texelWidth(), layout.height);
    gl->glClearColor(luma, luma, luma, luma);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glScissor(0, layout.height, layout.texelWidth(), layout.chromaHeight());
    gl->glClearColor(chroma, chroma, chroma, chroma);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glDisable(GL_SCISSOR_TEST);
}

}  // namespace

KYExportFrameOutput::KYExportFrameOutput(const Yuv420Layout& layout, const YuvColorSpace& colour,
                                         bool convertOnGpu)
    : mLayout(layout), mColour(colour), mToYuv(YuvPlanes::toYuv(colour)), mConvertOnGpu(convertOnGpu) {
    if (!readyOpenGLSuite() || !layout.isValid()) return;
    ring(Form::Yuv).readback = std::make_unique<PixelReadback>(layout.texelWidth(), layout.rows(), GL_RGBA,
                                                               GL_UNSIGNED_BYTE, kReadsInFlight);
    ring(Form::Rgba).readback = std::make_unique<PixelReadback>(layout.width, layout.height, GL_RGBA,
                                                                GL_UNSIGNED_BYTE, kReadsInFlight);
}

KYExportFrameOutput::~KYExportFrameOutput() {
    if (mOver) mOver->release();
}

bool KYExportFrameOutput::isValid() const {
    for (const Ring& r : mRings) {
        if (!r.readback || !r.readback->isValid()) return false;
    }
    return true;
}

size_t KYExportFrameOutput::pictureBytes() const {
    size_t most = 0;
    for (const Ring& r : mRings) most = std::max(most, r.readback ? r.readback->pictureBytes() : 0);
    return most;
}

GLRenderDestination* KYExportFrameOutput::bindNext(Form form) {
    Ring& r = ring(form);
    if (r.targets.empty()) {
        // Never cleared: each frame covers its target whole.
        const bool yuv = form == Form::Yuv;
        for (int i = 0; i < kTargets; ++i) {
            r.targets.push_back(
                std::make_unique<GLRenderDestination>(yuv ? mLayout.texelWidth() : mLayout.width,
                                                      yuv ? mLayout.rows() : mLayout.height, -1, true, -1));
        }
    }
    GLRenderDestination* target = r.targets[r.next].get();
    target->bind();
    return target;
}

void KYExportFrameOutput::beginFrame() {
    mFrameDrawn = false;
    mFrameAsItIs = false;
}

void KYExportFrameOutput::drawFrame(GLTexture picture, int width, int height, const Color& background) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid() || picture.id() == 0) return;
    if (!mConvertOnGpu && width == mLayout.width && height == mLayout.height) {
        // GL's rows run from the bottom, the movie's from the top, unless
        // the texture holds them the other way up.
        mFramePicture = picture;
        mFramePictureForm = KYExportPictureForm{false, !picture.isFlipped(), true, background};
        mFrameAsItIs = true;
        mFrameForm = Form::Rgba;
        mFrameDrawn = true;
        return;
    }
    const GLBindingKeeper keep(gl);
    if (mConvertOnGpu) {
        bindNext(Form::Yuv);
        if (!mPack) mPack = std::make_unique<YuvPackPass>();
        mPack->draw(picture, mLayout, background, mToYuv);
        mFrameForm = Form::Yuv;
    } else {
        bindNext(Form::Rgba);
        // Turned over: GL's rows run from the bottom, the movie's from the top.
        if (!mOver) mOver = std::make_unique<FullScreenRenderPass>(nullptr, true, 0, -1);
        mOver->setBackgroundColor(background);
        mOver->draw(picture, TimeUnit());
        mFrameForm = Form::Rgba;
    }
    mFrameDrawn = true;
}

bool KYExportFrameOutput::drawPlanes(GLTexture planes, const Yuv420Layout& layout,
                                     const YuvColorSpace& colour) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid() || planes.id() == 0 || !(layout == mLayout) || !(colour == mColour)) return false;
    const GLBindingKeeper keep(gl);
    GLRenderDestination* target = bindNext(Form::Yuv);
    // The samples as they are (both run from the top row in memory): a
    // copy, which a driver does without shading a pixel.
    if (!mPlanesSource)
        mPlanesSource =
            std::make_unique<GLRenderDestination>(layout.texelWidth(), layout.rows(), 0, false, -1);
    mPlanesSource->setTexture(planes.id(), false, false);
    mPlanesSource->bind();
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->fbo());
    gl->glBlitFramebuffer(0, 0, layout.texelWidth(), layout.rows(), 0, 0, layout.texelWidth(), layout.rows(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Not kept attached: the texture is the source's to delete.
    mPlanesSource->texture(true);
    mFrameForm = Form::Yuv;
    mFrameDrawn = true;
    return true;
}

void KYExportFrameOutput::endFrame() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid()) return;
    if (!mFrameDrawn) {
        const GLBindingKeeper keep(gl);
        bindNext(Form::Yuv);
        clearToBlack(gl, mLayout);
        mFrameForm = Form::Yuv;
    }
    if (mFrameAsItIs) {
        // Read at once, after every frame drawn before it.
        while (!mDrawn.empty() && readNext()) {
        }
        if (!mDrawn.empty() || !readAsItIs()) mReadFailed = true;
        return;
    }
    gl->glFlush();
    Ring& r = ring(mFrameForm);
    mDrawn.push_back(Drawn{mFrameForm, r.next});
    r.next = (r.next + 1) % r.targets.size();
    // The frame before this one was drawn while this one was set up: its
    // read starts now, while this one is drawn.
    if (mDrawn.size() >= kTargets) readNext();
}

bool KYExportFrameOutput::readNext() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || mDrawn.empty()) return false;
    const Drawn oldest = mDrawn.front();
    Ring& r = ring(oldest.form);
    if (r.readback->isFull()) return false;
    const GLBindingKeeper keep(gl);
    r.targets[oldest.target]->bind();
    const bool begun = r.readback->begin();
    mDrawn.pop_front();
    if (begun) {
        // Targets hold their rows the movie's way up, over the background.
        KYExportPictureForm form;
        form.yuv = oldest.form == Form::Yuv;
        mReading.push_back(form);
    } else {
        mReadFailed = true;
    }
    return begun;
}

bool KYExportFrameOutput::readAsItIs() {
    OpenGLSuite* gl = readyOpenGLSuite();
    Ring& r = ring(Form::Rgba);
    if (!gl || r.readback->isFull()) return false;
    const GLBindingKeeper keep(gl);
    if (!mPictureSource)
        mPictureSource = std::make_unique<GLRenderDestination>(mLayout.width, mLayout.height, 0, false, -1);
    mPictureSource->setTexture(mFramePicture.id(), false, false);
    mPictureSource->bind();
    const bool begun = r.readback->begin();
    mPictureSource->texture(true);
    if (begun) mReading.push_back(mFramePictureForm);
    return begun;
}

bool KYExportFrameOutput::endFrameInto(const std::function<uint8_t*()>& memory, KYExportPictureForm& form) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid() || !mFrameAsItIs || inFlight() != 0) return false;
    uint8_t* bytes = memory();
    if (!bytes) return false;
    const GLBindingKeeper keep(gl);
    if (!mPictureSource)
        mPictureSource = std::make_unique<GLRenderDestination>(mLayout.width, mLayout.height, 0, false, -1);
    mPictureSource->setTexture(mFramePicture.id(), false, false);
    mPictureSource->bind();
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(0, 0, mLayout.width, mLayout.height, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    mPictureSource->texture(true);
    mFrameAsItIs = false;
    form = mFramePictureForm;
    return true;
}

bool KYExportFrameOutput::takeOldest(const Take& take) {
    if (!isValid()) return false;
    if (mReadFailed) {
        mReadFailed = false;
        return false;
    }
    if (mReading.empty() && !readNext()) return false;
    const KYExportPictureForm form = mReading.front();
    mReading.pop_front();
    return ring(form.yuv ? Form::Yuv : Form::Rgba)
        .readback->finishOldest([&](const uint8_t* bytes, size_t size) { take(bytes, size, form); });
}

}  // namespace KYEdit
