/*
 * Pins the default playback options of a replaceable clip and the two questions asked of them:
 * whether it has a clip range and whether it loops.
 */
#include "Render/Media/ZuReplaceableAssetInfo.h"

#include <gtest/gtest.h>

using KYVideoEngine::Core::ZuReplaceableAssetInfo;

TEST(ZuReplaceableAssetInfo, DefaultsAndTheVolumeForm) {
    const ZuReplaceableAssetInfo plain;
    EXPECT_EQ("", plain.mPath);
    EXPECT_EQ(0, plain.mLoop);
    EXPECT_EQ(1.0f, plain.mVolume);
    EXPECT_EQ(-1.0, plain.mClipStart);
    EXPECT_EQ(-1.0, plain.mClipEnd);
    EXPECT_FALSE(plain.hasClipRange());
    EXPECT_FALSE(plain.isLoop());

    // The one-argument constructor sets the volume and leaves the other defaults in place.
    const ZuReplaceableAssetInfo silent(0.0f);
    EXPECT_EQ(0.0f, silent.mVolume);
    EXPECT_EQ(0, silent.mLoop);
    EXPECT_EQ(-1.0, silent.mClipStart);
    EXPECT_EQ(-1.0, silent.mClipEnd);
}

TEST(ZuReplaceableAssetInfo, AClipRangeStartsPastOneMillisecond) {
    // One bound above 0.001 s is enough, whichever it is. Exactly 0.001 does not count, and the
    // unset value of -1 never does.
    const struct {
        double start;
        double end;
        bool range;
    } cases[] = {
        {0.0, 0.0005, false}, {0.0, 0.001, false}, {0.0, 0.002, true},
        {0.002, -1.0, true},  {-1.0, 3.0, true},   {-5.0, -1.0, false},
    };
    for (const auto& c : cases) {
        ZuReplaceableAssetInfo info;
        info.mClipStart = c.start;
        info.mClipEnd = c.end;
        EXPECT_EQ(c.range, info.hasClipRange()) << c.start << " .. " << c.end;
    }
}

TEST(ZuReplaceableAssetInfo, OnlyLoopModeOneLoops) {
    // mLoop is a mode number, not a flag, so other nonzero values must not loop.
    for (int mode : {-1, 0, 2, 3}) {
        ZuReplaceableAssetInfo info;
        info.mLoop = mode;
        EXPECT_FALSE(info.isLoop()) << mode;
    }
    ZuReplaceableAssetInfo info;
    info.mLoop = 1;
    EXPECT_TRUE(info.isLoop());
}
