#pragma once

#include <cstdint>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLTexture.h"
#include "Render/Media/VideoSourceMetadata.h"
#include "Render/Media/YuvColorSpace.h"

namespace KYVideoEngine::Core {

class GLFrameBufferManager;
class RenderManager;
class RenderSettings;

// A frame provider turns a time into a picture in a GL texture and describes
// its media in a metadata record. The context is the render manager of the
// media source that drives the provider. Used by one thread at a time.
class BaseVideoSourceProvider {
public:
    BaseVideoSourceProvider() = default;
    BaseVideoSourceProvider(const BaseVideoSourceProvider&) = delete;
    BaseVideoSourceProvider& operator=(const BaseVideoSourceProvider&) = delete;

    virtual bool isValid() const = 0;
    // The path of the media being played.
    virtual std::string path() const = 0;
    // Decodes the frame after the current one.
    virtual bool nextFrame(RenderManager* context) = 0;
    // True when a new frame is ready for upload.
    virtual bool seekTo(RenderManager* context, const TimeUnit& time);
    // Uploads the current frame into the texture, making one when its name is
    // 0; sets the texture's flipped flag for top-down rows.
    virtual bool uploadTexture(RenderManager* context, GLTexture& texture) = 0;
    // The texture handed out belongs to the provider: its user must not
    // delete it.
    virtual bool ownsTexture() const;
    // A malloc'ed copy of the current frame's pixels, freed by the caller with
    // free, or null.
    virtual uint8_t* copyPixels() = 0;
    // The same copy with its rows the other way, the bottom row first (GL's
    // way up), or null when the provider does not lay them so (the default).
    virtual uint8_t* copyPixelsBottomUp();
    // A malloc'ed copy of the current frame as packed Y'CbCr 4:2:0 planes
    // (Yuv420Layout of the frame's size) with their colour rules, or null
    // when the frame does not come in that form (the default).
    virtual uint8_t* copyPlanes(YuvColorSpace& colour);
    virtual TimeUnit currentTime() const;
    // Engine pixel-format code of the frames.
    virtual int32_t pixelFormat() const = 0;
    virtual ~BaseVideoSourceProvider();

    // Callers copy the record by value.
    VideoSourceMetadata* metadata() { return &mMetadata; }

protected:
    // What a provider may ask of a context: its render settings and its
    // framebuffer stack (null for a null context). Answered here, on the media
    // floor that knows the render root, so that providers above it need not.
    static RenderSettings* contextRenderSettings(RenderManager* context);
    static GLFrameBufferManager* contextFrameBuffers(RenderManager* context);

    VideoSourceMetadata mMetadata;
};

}  // namespace KYVideoEngine::Core
