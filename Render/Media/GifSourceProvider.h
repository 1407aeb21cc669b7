#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "Render/Media/BaseVideoSourceProvider.h"
#include "Render/Media/GifDecoder.h"

namespace KYVideoEngine::Core {

// Plays a GIF as a frame provider: maps times to frames over all passes of
// its loop count, composites the current frame into an RGBA canvas (rows
// top-down) and uploads it. A frame is shown from just after its start; a
// delay of 0 counts as 100 ms.
class GifSourceProvider : public BaseVideoSourceProvider {
public:
    // With decodeAll false only the size is read: the provider then has no
    // frames to show.
    GifSourceProvider(const std::string& path, bool decodeAll);
    ~GifSourceProvider() override;

    bool isValid() const override { return mMetadata.isValid(); }
    std::string path() const override { return mPath; }
    bool nextFrame(RenderManager* context) override;
    bool seekTo(RenderManager* context, const TimeUnit& time) override;
    bool uploadTexture(RenderManager* context, GLTexture& texture) override;
    uint8_t* copyPixels() override;
    TimeUnit currentTime() const override;
    int32_t pixelFormat() const override { return mMetadata.mPixelFormat; }

    // Start of each frame within one pass, in milliseconds.
    std::map<uint64_t, int32_t> frameStarts() const { return mFrameStarts; }
    // The frame in the canvas, -1 before the first.
    int64_t currentFrame() const { return mCurrentFrame; }

private:
    bool renderFrame(int64_t index);
    bool seekToMicros(int64_t micros);
    void buildTimeline();

    int64_t mCurrentFrame = -1;
    int64_t mTotalMs = 0;
    uint32_t mPasses = 1;
    std::string mPath;
    std::map<uint64_t, int32_t> mFrameStarts;
    std::unique_ptr<GifDecoder> mDecoder;
    std::unique_ptr<uint32_t, decltype(&std::free)> mCanvas{nullptr, &std::free};
};

}  // namespace KYVideoEngine::Core
