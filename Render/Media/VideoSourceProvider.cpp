/*
 * Serves the current frame of one FFVideoReader in three forms: as a GL texture, as a packed RGBA
 * copy, or as a copy of the decoded planes. The reader does the decoding and converting and holds
 * the frame, so nextFrame or seekTo has to succeed before there is a picture to hand out. The
 * copies come from std::malloc and pass to the caller, who releases them with std::free. Without a
 * frame the copies are null and the upload returns false.
 */
#include "Render/Media/VideoSourceProvider.h"

#include <cstdlib>
#include <cstring>

#include "Render/GL/OpenGLSuite.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/Media/YuvPlanes.h"

namespace KYVideoEngine::Core {

VideoSourceProvider::VideoSourceProvider(const std::string& path, void* /*contextHandle*/)
    : mReader(std::make_unique<FFVideoReader>(path, kPixelFormatRGBA)) {
    mMetadata = mReader->metadata();
}

VideoSourceProvider::~VideoSourceProvider() = default;

bool VideoSourceProvider::nextFrame(RenderManager* /*context*/) {
    return isValid() && mReader->decodeNextFrame();
}

bool VideoSourceProvider::seekTo(RenderManager* /*context*/, const TimeUnit& time) {
    return mReader->seekTo(time);
}

int32_t VideoSourceProvider::pixelFormat() const {
    return isValid() ? kPixelFormatRGBA : kPixelFormatNone;
}

TimeUnit VideoSourceProvider::currentTime() const {
    if (!isValid() || !mReader->current()->mHasFrame) return TimeUnit();
    // A copy, because frameRate() may store a derived rate in the record it is called on.
    VideoSourceMetadata metadata = mReader->metadata();
    return TimeUnit(mReader->current()->mSeconds, metadata.frameRate());
}

uint8_t* VideoSourceProvider::copyPixels() {
    return copyRows(false);
}

uint8_t* VideoSourceProvider::copyPixelsBottomUp() {
    return copyRows(true);
}

uint8_t* VideoSourceProvider::copyRows(bool bottomUp) {
    if (!isValid() || !mReader->current()->mHasFrame) return nullptr;
    const VideoSourceMetadata& metadata = mReader->metadata();
    if (metadata.mWidth <= 0 || metadata.mHeight <= 0) return nullptr;
    // Exactly 4 bytes per pixel, as users of the copy count them; the
    // picture is converted straight into it.
    const int rowBytes = metadata.mWidth * 4;
    // Widened before multiplying by the height, so the product is not computed in int; 1920x1080
    // takes 7680 bytes a row and 8294400 in all.
    auto* copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(rowBytes) * metadata.mHeight));
    if (!copy) return nullptr;
    if (!mReader->convertInto(copy, rowBytes, bottomUp)) {
        std::free(copy);
        return nullptr;
    }
    return copy;
}

uint8_t* VideoSourceProvider::copyPlanes(YuvColorSpace& colour) {
    if (!isValid() || !mReader->current()->mHasFrame) return nullptr;
    const AVFrame* frame = mReader->currentAVFrame();
    if (!frame || !YuvPlanes::packs(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height))
        return nullptr;
    // Laid out by the decoded frame's own size, not the metadata's, since these planes skip the
    // conversion.
    const Yuv420Layout layout{frame->width, frame->height};
    auto* copy = static_cast<uint8_t*>(std::malloc(layout.bytes()));
    if (!copy) return nullptr;
    if (!YuvPlanes::pack(frame, layout, copy)) {
        std::free(copy);
        return nullptr;
    }
    // Set on success only; a null result leaves the caller's value as it was.
    colour = YuvColorSpace::ofFrame(frame);
    return copy;
}

bool VideoSourceProvider::uploadTexture(RenderManager* /*context*/, GLTexture& texture) {
    if (!isValid() || !mReader->current()->mHasFrame) return false;
    const AVFrame* frame = mReader->convertedFrame();
    OpenGLSuite* gl = readyOpenGLSuite();
    // Checked before any GL call, so a false result leaves both the texture and the GL state
    // alone.
    if (!gl || !frame || !frame->data[0] || frame->format != AV_PIX_FMT_RGBA) return false;
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // FFmpeg may pad its rows, and GL counts this length in pixels: a 1918 pixel row with a
    // linesize of 7680 gives 1920, so GL skips the last 2 pixels of each row.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, frame->linesize[0] / 4);
    gl->glActiveTexture(GL_TEXTURE0);
    GLuint id = texture.id();
    // The frame's own size, which the reader keeps at the metadata size.
    if (id != 0) {
        // Refilling needs storage of at least the frame's size, as nothing is allocated here.
        // VideoSequenceProvider sees to that with prepareOwnTexture before it calls.
        gl->glBindTexture(GL_TEXTURE_2D, id);
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame->width, frame->height, GL_RGBA, GL_UNSIGNED_BYTE,
                            frame->data[0]);
    } else {
        gl->glGenTextures(1, &id);
        gl->glBindTexture(GL_TEXTURE_2D, id);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame->width, frame->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         frame->data[0]);
    }
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // The row length is context state: left set, it would skew the next upload of a picture with
    // another width.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    texture = GLTexture(id, true);
    return true;
}

}  // namespace KYVideoEngine::Core
