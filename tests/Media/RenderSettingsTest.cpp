#include <gtest/gtest.h>

#include "Render/Media/RenderSettings.h"

using namespace KYVideoEngine::Core;

TEST(RenderSettings, DefaultsAndCopyAssignment) {
    RenderSettings settings;
    EXPECT_FALSE(settings.sourceManagerEnabled());
    EXPECT_EQ(314572800, settings.cacheBytes());
    EXPECT_TRUE(settings.audioEnabled());
    EXPECT_EQ(100, settings.previewScale());
    EXPECT_EQ(7, settings.scaleInt(7));

    RenderSettings changed;
    changed.setSourceManagerEnabled(true);
    changed.setCacheBytes(52428800);
    changed.setAudioEnabled(false);
    changed.setPreviewScale(50);
    settings = changed;
    EXPECT_TRUE(settings.sourceManagerEnabled());
    EXPECT_EQ(52428800, settings.cacheBytes());
    EXPECT_FALSE(settings.audioEnabled());
    EXPECT_EQ(50, settings.previewScale());
}

TEST(RenderSettings, ScaleIntRoundsDownUnlessWithinAThousandthOfAWholeNumber) {
    const struct {
        int scale;
        int value;
        int scaled;
    } cases[] = {
        {100, 3, 3},
        {100, -7, -7},
        {100, 2147483647, 2147483647},
        {50, 3, 1},
        {50, 1920, 960},
        {50, 1081, 540},
        {30, 333, 99},
        {33, 333, 109},
        {50, -3, -2},
        {25, 0, 0},
        {200, 1500000000, 2147483647},
    };
    for (const auto& c : cases) {
        RenderSettings settings;
        settings.setPreviewScale(c.scale);
        EXPECT_EQ(c.scaled, settings.scaleInt(c.value)) << c.value << " at " << c.scale;
    }
}

TEST(RenderSettings, ScaleFloatAndSize) {
    RenderSettings settings;
    EXPECT_EQ(10.5f, settings.scaleFloat(10.5f));
    EXPECT_EQ(Vec2i(1921, -3), settings.scaleSize(Vec2i(1921, -3)));
    settings.setPreviewScale(50);
    EXPECT_EQ(5.25f, settings.scaleFloat(10.5f));
    EXPECT_EQ(-0.5f, settings.scaleFloat(-1.0f));
    EXPECT_EQ(Vec2i(960, 540), settings.scaleSize(Vec2i(1921, 1080)));
    EXPECT_EQ(Vec2i(-1, 1), settings.scaleSize(Vec2i(-3, 3))) << "truncated toward zero";
}
