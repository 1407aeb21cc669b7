/*
 * Checks how clip metadata fills in missing timing values and what a provider answers when a
 * subclass leaves the optional methods alone. Frame count, frame rate and duration depend on one
 * another, so an accessor whose own field is unset works it out from the other two and writes it
 * back into the struct. The second test reaches the inherited behaviour through a minimal subclass
 * defined here, with no media file involved.
 */
#include "Render/Media/VideoSourceMetadata.h"

#include <gtest/gtest.h>

#include "Render/Media/BaseVideoSourceProvider.h"

using KYVideoEngine::Core::BaseVideoSourceProvider;
using KYVideoEngine::Core::GLTexture;
using KYVideoEngine::Core::RenderManager;
using KYVideoEngine::Core::TimeUnit;
using KYVideoEngine::Core::VideoSourceMetadata;

TEST(VideoSourceMetadata, AccessorsDeriveAndStoreWhatIsMissing) {
    VideoSourceMetadata rate;
    // 250 frames over 10 s give 25 fps. The field is read again after the call because the
    // accessor also stores its result.
    rate.mFrameCount = 250;
    rate.mDuration = 10.0;
    EXPECT_DOUBLE_EQ(rate.frameRate(), 25.0);
    EXPECT_DOUBLE_EQ(rate.mFrameRate, 25.0);

    VideoSourceMetadata duration;
    duration.mFrameCount = 250;
    duration.mFrameRate = 25.0;
    EXPECT_DOUBLE_EQ(duration.duration(), 10.0);
    EXPECT_DOUBLE_EQ(duration.mDuration, 10.0);

    // Rounded up: a partial last frame still counts.
    VideoSourceMetadata count;
    // 4.01 s at 25 fps is 100.25 frames, so the count becomes 101.
    count.mDuration = 4.01;
    count.mFrameRate = 25.0;
    EXPECT_EQ(count.frameCount(), 101);
    EXPECT_EQ(count.mFrameCount, 101);

    // Stored values are kept.
    VideoSourceMetadata full;
    full.mFrameCount = 7;
    full.mFrameRate = 30.0;
    full.mDuration = 1.0;
    EXPECT_DOUBLE_EQ(full.frameRate(), 30.0);
    EXPECT_DOUBLE_EQ(full.duration(), 1.0);
    EXPECT_EQ(full.frameCount(), 7);

    VideoSourceMetadata blank;
    EXPECT_FALSE(blank.isValid());
    EXPECT_EQ(blank.mPixelFormat, 0);
    EXPECT_FLOAT_EQ(blank.mSampleAspect, 1.0f);
}

namespace {

// A provider that keeps the interface's defaults.
class PlainProvider : public BaseVideoSourceProvider {
public:
    bool isValid() const override { return false; }
    std::string path() const override { return {}; }
    bool nextFrame(RenderManager*) override { return false; }
    bool uploadTexture(RenderManager*, GLTexture&) override { return false; }
    uint8_t* copyPixels() override { return nullptr; }
    int32_t pixelFormat() const override { return 0; }
};

}  // namespace

TEST(BaseVideoSourceProvider, DefaultsOfTheInterface) {
    PlainProvider provider;
    EXPECT_FALSE(provider.seekTo(nullptr, TimeUnit(1.0, 25.0)));
    EXPECT_FALSE(provider.ownsTexture());
    // Without an override the clock stands at 0 s and counts at 30 fps.
    EXPECT_DOUBLE_EQ(provider.currentTime().seconds(), 0.0);
    EXPECT_DOUBLE_EQ(provider.currentTime().rate(), 30.0);
    EXPECT_FALSE(provider.metadata()->isValid());
    EXPECT_EQ(provider.metadata()->mWidth, 0);
}
