/*
 * Lays the decoder's delays out as a timeline of frame starts and draws whichever frame a step or
 * a seek asks for. Construction fills the metadata and, when decoding all, the timeline; seekTo
 * turns a time into a frame within one pass, and both it and nextFrame end in renderFrame, which
 * alone changes the canvas and mCurrentFrame. uploadTexture, copyPixels and currentTime then read
 * that state, so a frame has to be drawn before there are pixels to hand out.
 */
#include "Render/Media/GifSourceProvider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "Render/GL/OpenGLSuite.h"
#include "Render/Media/PixelFormatCodes.h"

namespace KYVideoEngine::Core {
namespace {

// A frame without a delay is shown this long, as browsers do.
constexpr uint64_t kDefaultDelayMs = 100;

}  // namespace

GifSourceProvider::GifSourceProvider(const std::string& path, bool decodeAll)
    : mDecoder(std::make_unique<GifDecoder>(path, decodeAll)) {
    if (!mDecoder->gifFile()) {
        mMetadata.mValid = false;
        return;
    }
    mPath = path;
    mMetadata.mWidth = mDecoder->width();
    mMetadata.mHeight = mDecoder->height();
    mMetadata.mPixelFormat = kPixelFormatRGBA;
    mMetadata.mValid = true;
    if (decodeAll) buildTimeline();
}

GifSourceProvider::~GifSourceProvider() = default;

// Delays of 50, 0 and 200 ms give starts 0, 50 and 150 and a pass of 350 ms. With a loop count of
// 1 that is two passes: 700 ms, 6 frames, about 8.57 frames a second.
void GifSourceProvider::buildTimeline() {
    const int images = mDecoder->frameCount();
    mMetadata.mFrameCount = images;
    mPasses = static_cast<uint32_t>(mDecoder->loopCount()) + 1;
    mMetadata.mDuration = 0.0;
    uint64_t passMs = 0;
    if (images == 1) {
        mFrameStarts[0] = 0;
        passMs = kDefaultDelayMs;
    } else {
        for (int i = 0; i < images; ++i) {
            // A zero delay must still add time: two frames with the same start would share one map
            // key and the first would be lost.
            mFrameStarts[passMs] = i;
            const int delay = mDecoder->delays()[i];
            passMs += delay == 0 ? kDefaultDelayMs : static_cast<uint64_t>(delay);
        }
    }
    mTotalMs = static_cast<int64_t>(mPasses * passMs);
    mMetadata.mFrameCount = static_cast<int64_t>(mPasses) * images;
    mMetadata.mDuration = static_cast<double>(passMs) / 1000.0 * mPasses;
    mMetadata.mFrameRate = static_cast<double>(mMetadata.mFrameCount) / mMetadata.mDuration;
}

bool GifSourceProvider::renderFrame(int64_t index) {
    const int64_t total = mMetadata.frameCount();
    const int64_t perPass = total / mPasses;
    // A header-only or invalid provider has no frames to draw.
    if (!mDecoder->gifFile() || perPass <= 0) return false;
    // Folds an index over all passes onto one pass: with 3 images and 2 passes, 4 becomes image 1,
    // and 9 is first clamped to 5, then becomes image 2.
    index = std::min(std::max(index, int64_t{0}), total - 1) % perPass;
    // False means that nothing new was drawn, not only that drawing failed.
    if (mCanvas && index == mCurrentFrame) return false;
    if (!mCanvas) {
        const size_t pixels = static_cast<size_t>(mMetadata.mWidth) * static_cast<size_t>(mMetadata.mHeight);
        mCanvas.reset(static_cast<uint32_t*>(std::calloc(pixels, sizeof(uint32_t))));
        if (!mCanvas) return false;
    }
    // Frames are composited forward onto the canvas, so going back starts over with -1, no earlier
    // frame, instead of building on a later picture.
    if (index < mCurrentFrame) mCurrentFrame = -1;
    mDecoder->drawFrame(static_cast<int>(index), mCanvas.get(), static_cast<int>(mCurrentFrame));
    mCurrentFrame = index;
    return true;
}

bool GifSourceProvider::nextFrame(RenderManager* /*context*/) {
    return renderFrame(mCurrentFrame + 1);
}

bool GifSourceProvider::seekTo(RenderManager* /*context*/, const TimeUnit& time) {
    const double micros = time.seconds() * 1000000.0;
    // Times past the 64-bit range (and NaN) land on an end, never on a cast
    // without a value.
    return seekToMicros(std::isnan(micros) ? 0 : static_cast<int64_t>(std::clamp(micros, -9.2e18, 9.2e18)));
}

bool GifSourceProvider::seekToMicros(int64_t micros) {
    if (mFrameStarts.empty()) return false;
    const int64_t ms = std::clamp<int64_t>(micros / 1000, 0, mTotalMs);
    const int64_t passMs = mTotalMs / mPasses;
    // The very end belongs to the last pass: at 700 of 700 ms with passes of 350 ms the quotient
    // is 2, held at 1, which leaves 350 ms and so the last frame.
    const int64_t pass = std::min<int64_t>(ms / passMs, mPasses - 1);
    const uint64_t withinPass = static_cast<uint64_t>(ms - pass * passMs);
    // Finds the first start not before the time; the frame ahead of it is the one shown. With
    // starts 0, 50 and 150, 50 ms still gives frame 0 and 51 ms gives frame 1.
    auto it = mFrameStarts.lower_bound(withinPass);
    int32_t frame = 0;
    if (it == mFrameStarts.begin()) {
        frame = it->second;
    } else if (it == mFrameStarts.end()) {
        frame = mFrameStarts.rbegin()->second;
    } else {
        frame = std::prev(it)->second;
    }
    return renderFrame(frame);
}

bool GifSourceProvider::uploadTexture(RenderManager* /*context*/, GLTexture& texture) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    const int width = mMetadata.mWidth;
    const int height = mMetadata.mHeight;
    gl->glActiveTexture(GL_TEXTURE0);
    GLuint id = texture.id();
    if (id != 0) {
        // Updating in place needs a texture already allocated at this width and height.
        gl->glBindTexture(GL_TEXTURE_2D, id);
        if (mCanvas)
            gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                                mCanvas.get());
    } else {
        gl->glGenTextures(1, &id);
        gl->glBindTexture(GL_TEXTURE_2D, id);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         mCanvas.get());
    }
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    texture = GLTexture(id, true);
    return true;
}

// The caller owns the copy and releases it with free; null before a frame is drawn.
uint8_t* GifSourceProvider::copyPixels() {
    if (!mCanvas) return nullptr;
    const size_t pixels = static_cast<size_t>(mMetadata.mWidth) * static_cast<size_t>(mMetadata.mHeight);
    const size_t bytes = pixels * (mMetadata.mPixelFormat == kPixelFormatRGB ? 3 : 4);
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes));
    if (copy) std::memcpy(copy, mCanvas.get(), bytes);
    return copy;
}

TimeUnit GifSourceProvider::currentTime() const {
    if (mFrameStarts.empty()) return TimeUnit();
    uint64_t start = mFrameStarts.begin()->first;
    // The map is sorted by start, so its nth entry belongs to frame n. The time stays within one
    // pass, since mCurrentFrame does.
    if (mCurrentFrame > 0) {
        start = mCurrentFrame < static_cast<int64_t>(mFrameStarts.size())
                    ? std::next(mFrameStarts.begin(), mCurrentFrame)->first
                    : mFrameStarts.rbegin()->first;
    }
    return TimeUnit(static_cast<double>(start) / 1000.0, mMetadata.mFrameRate);
}

}  // namespace KYVideoEngine::Core
