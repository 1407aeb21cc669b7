#include "Render/Edit/export/KYExportFrameOutput.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/EmptyTexture.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLBindingKeeper.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/PixelReadback.h"
#include "Render/GL/YuvPackPass.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/Media/YuvPlanes.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// A kept picture's drawing that is not done after this long is given up
// (a driver that lost the context, say) rather than waited for without end.
constexpr GLuint64 kDrawnWaitNanos = 10000000000ull;

// Waits until the fence passes and deletes it; true without a fence.
bool waitForFence(GLsync fence) {
    OpenGLSuite* gl = fence ? readyOpenGLSuite() : nullptr;
    if (!gl) return true;
    const GLenum state = gl->glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kDrawnWaitNanos);
    gl->glDeleteSync(fence);
    return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

void forgetFence(GLsync fence) {
    OpenGLSuite* gl = fence ? readyOpenGLSuite() : nullptr;
    if (gl) gl->glDeleteSync(fence);
}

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

size_t KYExportFrameOutput::pictureBytes(const Yuv420Layout& layout) {
    const size_t rgba =
        static_cast<size_t>(std::max(layout.width, 0)) * static_cast<size_t>(std::max(layout.height, 0)) * 4;
    return std::max(rgba, layout.isValid() ? layout.bytes() : 0);
}

KYExportFrameOutput::KYExportFrameOutput(const Yuv420Layout& layout, const YuvColorSpace& colour,
                                         bool convertOnGpu, Memory memory, bool takesDecoded)
    : mLayout(layout),
      mColour(colour),
      mToYuv(YuvPlanes::toYuv(colour)),
      mConvertOnGpu(convertOnGpu),
      mMemory(std::move(memory)),
      mTakesDecoded(takesDecoded) {}

KYExportFrameOutput::~KYExportFrameOutput() {
    if (mOver) mOver->release();
    for (Frame& frame : mFrames) {
        if (frame.bytes) mReserved.push_back(frame.bytes);
        if (frame.stage == Stage::Kept) mSpares.push_back(frame.texture);
        forgetFence(frame.drawn);
    }
    if (mMemory.giveBack) {
        for (uint8_t* bytes : mReserved) mMemory.giveBack(bytes);
    }
    OpenGLSuite* gl = mSpares.empty() ? nullptr : readyOpenGLSuite();
    if (gl) gl->glDeleteTextures(static_cast<GLsizei>(mSpares.size()), mSpares.data());
}

bool KYExportFrameOutput::isValid() const {
    return mLayout.isValid() && mMemory.take && mMemory.giveBack && readyOpenGLSuite() != nullptr;
}

bool KYExportFrameOutput::takesAsItIs(int width, int height) const {
    return !mConvertOnGpu && width == mLayout.width && height == mLayout.height;
}

GLRenderDestination* KYExportFrameOutput::bindNext(Form form) {
    Ring& r = ring(form);
    const bool yuv = form == Form::Yuv;
    const int width = yuv ? mLayout.texelWidth() : mLayout.width;
    const int height = yuv ? mLayout.rows() : mLayout.height;
    if (!r.readback) {
        r.readback =
            std::make_unique<PixelReadback>(width, height, GL_RGBA, GL_UNSIGNED_BYTE, kReadsInFlight);
    }
    if (!r.readback->isValid()) return nullptr;
    if (r.targets.empty()) {
        // Never cleared: each frame covers its target whole.
        for (int i = 0; i < kTargets; ++i)
            r.targets.push_back(std::make_unique<GLRenderDestination>(width, height, -1, true, -1));
    }
    GLRenderDestination* target = r.targets[r.next].get();
    target->bind();
    return target;
}

void KYExportFrameOutput::drawnInto(Form form) {
    mFrame = Frame{};
    mFrame.form = form;
    mFrame.target = ring(form).next;
    // Targets hold their rows the movie's way up, over the background.
    mFrame.picture.yuv = form == Form::Yuv;
    mFrameDrawn = true;
}

void KYExportFrameOutput::reserve() {
    if (!isValid()) return;
    // The frame's own picture, and the kept one before it, read while it
    // draws.
    const size_t wanted = !mFrames.empty() && mFrames.back().stage == Stage::Kept ? 2 : 1;
    while (mReserved.size() < wanted) {
        uint8_t* bytes = mMemory.take();
        if (!bytes) return;
        mReserved.push_back(bytes);
    }
}

uint8_t* KYExportFrameOutput::memory() {
    if (mReserved.empty()) return mMemory.take();
    uint8_t* bytes = mReserved.back();
    mReserved.pop_back();
    return bytes;
}

void KYExportFrameOutput::beginFrame() {
    mFrameDrawn = false;
}

void KYExportFrameOutput::drawFrame(GLTexture picture, int width, int height, const Color& background) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid() || picture.id() == 0) return;
    readKept();
    if (takesAsItIs(width, height)) {
        // Not the root's to give up: the next frame may draw over it, so it
        // is read at once. GL's rows run from the bottom, the movie's from
        // the top, unless the texture holds them the other way up.
        mFrame = Frame{};
        mFrame.picture = KYExportPictureForm{false, !picture.isFlipped(), true, background};
        readNow(picture.id(), mFrame);
        mFrameDrawn = true;
        return;
    }
    const GLBindingKeeper keep(gl);
    const Form form = mConvertOnGpu ? Form::Yuv : Form::Rgba;
    if (!bindNext(form)) {
        mFrame = Frame{};
        mFrame.failed = true;
        mFrameDrawn = true;
        return;
    }
    if (mConvertOnGpu) {
        if (!mPack) mPack = std::make_unique<YuvPackPass>();
        mPack->draw(picture, mLayout, background, mToYuv);
    } else {
        // Turned over: GL's rows run from the bottom, the movie's from the top.
        if (!mOver) mOver = std::make_unique<FullScreenRenderPass>(nullptr, true, 0, -1);
        mOver->setBackgroundColor(background);
        mOver->draw(picture, TimeUnit());
    }
    drawnInto(form);
}

bool KYExportFrameOutput::drawPlanes(GLTexture planes, const Yuv420Layout& layout,
                                     const YuvColorSpace& colour) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid() || planes.id() == 0 || !(layout == mLayout) || !(colour == mColour)) return false;
    readKept();
    const GLBindingKeeper keep(gl);
    GLRenderDestination* target = bindNext(Form::Yuv);
    if (!target) return false;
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
    drawnInto(Form::Yuv);
    return true;
}

bool KYExportFrameOutput::takeDecoded(const std::shared_ptr<const KYPixelData>& frame) {
    if (!mTakesDecoded || !frame || !isValid() || !frame->isValid() || !frame->pixels()) return false;
    // The encoder's own form: 8-bit 4:2:0 planes of the movie's size in its
    // matrix and range, the top row first.
    if (frame->pixelFormat() != kPixelFormatYUV420P || frame->rowsBottomUp()) return false;
    if (!(Yuv420Layout{frame->width(), frame->height()} == mLayout) || !(frame->colour() == mColour))
        return false;
    readKept();
    mFrame = Frame{};
    mFrame.stage = Stage::Read;
    mFrame.picture.yuv = true;
    mFrame.decoded = frame;
    mFrameDrawn = true;
    return true;
}

uint32_t KYExportFrameOutput::keepFrame(GLTexture picture, int width, int height, const Color& background) {
    if (!isValid() || picture.id() == 0 || !takesAsItIs(width, height)) return 0;
    // The frame before is read while this one's drawing is still recorded.
    readKept();
    const uint32_t spare = spareTexture();
    if (spare == 0) return 0;
    mFrame = Frame{};
    mFrame.stage = Stage::Kept;
    mFrame.texture = picture.id();
    // Read through another framebuffer later: a software rasteriser may not
    // yet have finished the drawing (its clear even) when the read comes,
    // unless the read waits for it.
    if (OpenGLSuite* gl = readyOpenGLSuite())
        mFrame.drawn = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    mFrame.picture = KYExportPictureForm{false, !picture.isFlipped(), true, background};
    mFrameDrawn = true;
    return spare;
}

uint32_t KYExportFrameOutput::spareTexture() {
    if (!mSpares.empty()) {
        const uint32_t spare = mSpares.back();
        mSpares.pop_back();
        return spare;
    }
    OpenGLSuite* gl = readyOpenGLSuite();
    return gl ? createEmptyTexture(gl, mLayout.width, mLayout.height) : 0;
}

void KYExportFrameOutput::readNow(uint32_t texture, Frame& frame) {
    frame.stage = Stage::Read;
    frame.bytes = memory();
    frame.failed = !frame.bytes || !mTextureReader.read(texture, mLayout.width, mLayout.height, frame.bytes);
}

void KYExportFrameOutput::readKept() {
    for (Frame& frame : mFrames) {
        if (frame.stage == Stage::Kept) readKeptFrame(frame);
    }
}

void KYExportFrameOutput::readKeptFrame(Frame& frame) {
    const bool done = waitForFence(frame.drawn);
    frame.drawn = nullptr;
    readNow(frame.texture, frame);
    frame.failed = frame.failed || !done;
    mSpares.push_back(frame.texture);
    frame.texture = 0;
}

void KYExportFrameOutput::endFrame() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid()) {
        // Still in line, so that frames and their order stay matched.
        mFrames.push_back(Frame{});
        mFrames.back().failed = true;
        mFrameDrawn = false;
        return;
    }
    readKept();
    if (!mFrameDrawn) {
        const GLBindingKeeper keep(gl);
        if (bindNext(Form::Yuv)) {
            clearToBlack(gl, mLayout);
            drawnInto(Form::Yuv);
        } else {
            mFrame = Frame{};
            mFrame.failed = true;
        }
    }
    if (mFrame.stage == Stage::Drawn && !mFrame.failed) {
        Ring& r = ring(mFrame.form);
        r.next = (r.next + 1) % r.targets.size();
    }
    mFrames.push_back(mFrame);
    mFrame = Frame{};
    mFrameDrawn = false;
    // The frame's drawing goes on its way while the next one is set up.
    gl->glFlush();
    beginOldestRead();
}

void KYExportFrameOutput::beginOldestRead() {
    // The frame before the last one drawn into a ring was drawn while the
    // last one was set up: its read starts now, while the next is drawn.
    size_t drawn = 0;
    Frame* oldest = nullptr;
    for (Frame& frame : mFrames) {
        if (frame.stage != Stage::Drawn || frame.failed) continue;
        if (!oldest) oldest = &frame;
        ++drawn;
    }
    if (oldest && drawn >= static_cast<size_t>(kTargets)) beginRead(*oldest);
}

bool KYExportFrameOutput::beginRead(Frame& frame) {
    OpenGLSuite* gl = readyOpenGLSuite();
    Ring& r = ring(frame.form);
    if (!gl || !r.readback || r.readback->isFull()) return false;
    const GLBindingKeeper keep(gl);
    r.targets[frame.target]->bind();
    if (r.readback->begin()) {
        frame.stage = Stage::Reading;
    } else {
        frame.failed = true;
    }
    return !frame.failed;
}

void KYExportFrameOutput::finishRead(Frame& frame) {
    const size_t most = pictureBytes(mLayout);
    const bool landed = ring(frame.form).readback->finishOldest([&](const uint8_t* bytes, size_t size) {
        frame.bytes = memory();
        if (frame.bytes) std::memcpy(frame.bytes, bytes, std::min(size, most));
    });
    frame.stage = Stage::Read;
    frame.failed = !landed || !frame.bytes;
}

bool KYExportFrameOutput::oldestIsRead() const {
    return !mFrames.empty() && mFrames.front().stage == Stage::Read;
}

bool KYExportFrameOutput::takeOldest(Picture& picture) {
    picture = Picture{};
    if (mFrames.empty()) return false;
    Frame frame = mFrames.front();
    mFrames.pop_front();
    if (!frame.failed && isValid()) {
        // Every frame before it was taken: it is the oldest of its ring too.
        if (frame.stage == Stage::Drawn) beginRead(frame);
        if (frame.stage == Stage::Kept) readKeptFrame(frame);
        if (frame.stage == Stage::Reading) finishRead(frame);
    } else if (frame.stage == Stage::Kept) {
        mSpares.push_back(frame.texture);
        forgetFence(frame.drawn);
    }
    const bool taken = frame.stage == Stage::Read && !frame.failed;
    if (!taken) {
        if (frame.bytes) mMemory.giveBack(frame.bytes);
        return false;
    }
    picture.bytes = frame.bytes;
    picture.form = frame.picture;
    picture.decoded = std::move(frame.decoded);
    return true;
}

}  // namespace KYEdit
