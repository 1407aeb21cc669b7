#pragma once

#include <memory>
#include <string>

#include "Render/Media/BaseVideoSourceProvider.h"
#include "Render/Media/FFVideoReader.h"

namespace KYVideoEngine::Core {

// Plays one video file through an FFVideoReader that hands out RGBA frames.
// The context handle is accepted for the callers that pass one and not used.
class VideoSourceProvider : public BaseVideoSourceProvider {
public:
    explicit VideoSourceProvider(const std::string& path, void* contextHandle = nullptr);
    ~VideoSourceProvider() override;

    bool isValid() const override { return mReader->isValid(); }
    std::string path() const override { return mReader->path(); }
    bool nextFrame(RenderManager* context) override;
    bool seekTo(RenderManager* context, const TimeUnit& time) override;
    bool uploadTexture(RenderManager* context, GLTexture& texture) override;
    // The current picture, rows packed (4 bytes per pixel, no padding).
    uint8_t* copyPixels() override;
    uint8_t* copyPixelsBottomUp() override;
    // The decoded planes as they are, when the frame packs (YuvPlanes):
    // no conversion at all.
    uint8_t* copyPlanes(YuvColorSpace& colour) override;
    TimeUnit currentTime() const override;
    int32_t pixelFormat() const override;

    FFVideoReader* reader() const { return mReader.get(); }

private:
    // The picture as RGBA rows, the top or the bottom row first.
    uint8_t* copyRows(bool bottomUp);

    std::unique_ptr<FFVideoReader> mReader;
};

}  // namespace KYVideoEngine::Core
