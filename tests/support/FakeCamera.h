#pragma once

#include <optional>
#include <string>

#include "Render/Media/BaseVideoSourceProvider.h"
#include "tests/support/GLPixels.h"

namespace kytest {

// A live camera for the camera templates: valid metadata of its size at 25
// fps and no end. With a colour its frames are one solid texture of it
// (made on the first upload, which needs a GL context); without one it
// uploads nothing.
class FakeCamera : public KYVideoEngine::Core::BaseVideoSourceProvider {
public:
    FakeCamera(int width, int height, std::optional<Rgba> colour = std::nullopt) : mColour(colour) {
        mMetadata.mValid = true;
        mMetadata.mWidth = width;
        mMetadata.mHeight = height;
        mMetadata.mFrameRate = 25.0;
    }
    bool isValid() const override { return true; }
    std::string path() const override { return "camera"; }
    bool nextFrame(KYVideoEngine::Core::RenderManager*) override { return true; }
    bool seekTo(KYVideoEngine::Core::RenderManager*, const KYVideoEngine::Core::TimeUnit&) override {
        return true;
    }
    bool uploadTexture(KYVideoEngine::Core::RenderManager*,
                       KYVideoEngine::Core::GLTexture& texture) override {
        if (mColour && texture.id() == 0)
            texture = KYVideoEngine::Core::GLTexture(
                createSolidTexture(mMetadata.mWidth, mMetadata.mHeight, *mColour), false);
        return true;
    }
    uint8_t* copyPixels() override { return nullptr; }
    int32_t pixelFormat() const override { return 2; }

private:
    std::optional<Rgba> mColour;
};

}  // namespace kytest
