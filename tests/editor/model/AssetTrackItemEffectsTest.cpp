/*
 * Checks the effects a clip model puts on its engine track: one colour adjustment, a filter, a
 * video effect and animations by role. Each test builds a clip from a generated still, changes it
 * through the model's setters, then reads both the model and the engine objects behind it. Effect
 * uuids serve as identity: an equal uuid means the effect was kept, a new one that it was
 * replaced. An empty package path removes an effect, whereas an unusable one leaves it in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "editor/model/AssetTrackItemModel.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

using AssetTrackItemEffects = kytest::ProjectModelFixture;

TEST_F(AssetTrackItemEffects, TheColourPageReadsOneColourAdjustmentInPercent) {
    player(true);
    AssetTrackItemModel clip(still(64, 36), 0);
    std::vector<int> shown;
    // Nine reads must leave a single generic effect on the track, so reading a value may not add
    // an effect each time.
    for (int key = 0; key <= 8; ++key) shown.push_back(clip.colorValue(key));
    EXPECT_EQ(clip.mediaTrack()->genericEffectCount(), 1u);
    KYEdit::KYZUGenericEffect* colour = clip.colorEffect();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->genericType(), 0);
    // The position in this array is the key, so the order has to match the model's keys 0 to 8.
    const char* names[] = {"brightness", "contrast", "saturation", "sharpen", "highlight",
                           "shadow",     "exposure", "hue",        "cct"};
    for (int key = 0; key <= 8; ++key) {
        KYEdit::KYZUVariant value;
        ASSERT_TRUE(colour->attribute(names[key], value)) << names[key];
        EXPECT_EQ(shown[key], static_cast<int>(value.getFloat() * 100.0f)) << names[key];
    }

    // Each key writes its attribute, both ways where the engine takes it
    // both ways, and reads back the percentage it wrote.
    const struct {
        int key;
        int percent;
        float stored;
    } cases[] = {{7, 50, 0.5f}, {8, 70, 0.7f}, {8, -53, -0.53f}, {1, -100, -1.0f}, {2, -59, -0.59f}};
    for (const auto& c : cases) {
        clip.setColorValue(c.key, c.percent);
        KYEdit::KYZUVariant value;
        ASSERT_TRUE(colour->attribute(names[c.key], value));
        EXPECT_FLOAT_EQ(value.getFloat(), c.stored) << names[c.key];
        EXPECT_EQ(clip.colorValue(c.key), c.percent) << names[c.key];
    }
    // Keys outside 0 to 8 must neither write an attribute nor add an effect, and they read as 0.
    // The snapshot catches a write to any attribute, not just to the nine named ones.
    const auto before = colour->attributes();
    clip.setColorValue(9, 70);
    clip.setColorValue(-1, 70);
    EXPECT_EQ(colour->attributes(), before);
    EXPECT_EQ(clip.colorValue(9), 0);
    EXPECT_EQ(clip.colorValue(-1), 0);
    EXPECT_EQ(clip.mediaTrack()->genericEffectCount(), 1u);
}

TEST_F(AssetTrackItemEffects, TheFilterStrengthIsShownInWholePercent) {
    player(true);
    kytest::ClipPackages packages;
    AssetTrackItemModel clip(still(64, 36), 0);
    EXPECT_EQ(clip.filterIntensity(), 100) << "no filter";
    clip.setFilter(packages.filter());
    ASSERT_NE(clip.filterEffect(), nullptr);
    // 53 and 59 fall just below the whole number once stored as float and multiplied by 100, so
    // the read has to make up for that error.
    for (const int percent : {30, 53, 59}) {
        clip.setFilterIntensity(percent);
        EXPECT_EQ(clip.filterIntensity(), percent);
    }
    // The opposite limit: 99.9 percent shows as 99, so rounding to the nearest whole number would
    // be wrong here, giving 100.
    clip.filterEffect()->setAlpha(0.999f);
    EXPECT_EQ(clip.filterIntensity(), 99);
    clip.setFilter(QString());
    EXPECT_EQ(clip.filterEffect(), nullptr);
    EXPECT_EQ(clip.mediaTrack()->filterEffectCount(), 0u);
}

TEST_F(AssetTrackItemEffects, TheSameVideoEffectPackageAgainKeepsTheEffect) {
    player(true);
    kytest::ClipPackages packages;
    const QString first = packages.videoEffect();
    AssetTrackItemModel clip(still(64, 36), 0);
    clip.setVideoEffect(first);
    ASSERT_NE(clip.videoEffect(), nullptr);
    // Setting the path already in use must not rebuild the effect, which a changed uuid would
    // reveal. The second call to packages.videoEffect() supplies another package, and that one
    // does replace the effect, still leaving one on the track.
    const std::string uuid = clip.videoEffect()->uuid();
    clip.setVideoEffect(first);
    EXPECT_EQ(clip.videoEffect()->uuid(), uuid);
    clip.setVideoEffect(packages.videoEffect());
    ASSERT_NE(clip.videoEffect(), nullptr);
    EXPECT_NE(clip.videoEffect()->uuid(), uuid);
    EXPECT_EQ(clip.mediaTrack()->videoEffectCount(), 1u);
    clip.setVideoEffect(QString());
    EXPECT_EQ(clip.videoEffect(), nullptr);
    EXPECT_EQ(clip.mediaTrack()->videoEffectCount(), 0u);
}

// Entrance and exit last a third of the clip, at most a second; a loop
// spans the clip and repeats its template.
TEST_F(AssetTrackItemEffects, EachAnimationRoleIsAnchoredAndTimedByItsRole) {
    player(true);
    kytest::ClipPackages packages;
    struct Case {
        const char* what;
        double clipSeconds;
        // Role index, 0 for entrance, 1 for exit and 2 for loop; it is also the index into roles
        // below.
        int which;
        // min(clipSeconds / 3, 1): 6 s gives 2, capped to 1, and 1.5 s gives 0.5. The value in the
        // loop row is not compared.
        double seconds;
        int followType, extendType;
    };
    const Case cases[] = {
        {"entrance on 6 s", 6.0, 0, 1.0, 1, 2},
        {"entrance on 1.5 s", 1.5, 0, 0.5, 1, 2},
        {"exit on 1.5 s", 1.5, 1, 0.5, 2, 2},
        {"loop", 6.0, 2, 1.0, 3, 0},
    };
    for (const Case& c : cases) {
        AssetTrackItemModel clip(still(64, 36), 0);
        // The length is set before the animation because the animation takes its time from the
        // clip when it is added; a later change of length does not retime it.
        clip.setDuration(c.clipSeconds);
        clip.setAnimation(packages.animation(), c.which);
        KYEdit::KYZUAnimationEffect* roles[] = {clip.entranceAnimation(), clip.exitAnimation(),
                                                clip.loopAnimation()};
        KYEdit::KYZUAnimationEffect* effect = roles[c.which];
        ASSERT_NE(effect, nullptr) << c.what;
        EXPECT_EQ(effect->followType(), c.followType) << c.what;
        EXPECT_EQ(effect->extendType(), c.extendType) << c.what;
        if (c.followType != 3) {
            EXPECT_NEAR(effect->duration(), c.seconds, 1e-6) << c.what;
        }
    }
}

TEST_F(AssetTrackItemEffects, ANewAnimationOfARoleReplacesOnlyThatRolesAnimation) {
    player(true);
    kytest::ClipPackages packages;
    AssetTrackItemModel clip(still(64, 36), 0);
    clip.setEntranceAnimation(packages.animation());
    clip.setExitAnimation(packages.animation());
    // The entrance's uuid is kept to show that replacing the exit leaves it alone. Three set calls
    // end in two effects, since the second exit takes the place of the first.
    const std::string entrance = clip.entranceAnimation()->uuid();
    clip.setExitAnimation(packages.animation());
    EXPECT_EQ(clip.mediaTrack()->animationEffectCount(), 2u);
    EXPECT_EQ(clip.entranceAnimation()->uuid(), entrance);
    clip.setExitAnimation(QString());
    EXPECT_EQ(clip.exitAnimation(), nullptr);
    EXPECT_EQ(clip.mediaTrack()->animationEffectCount(), 1u);
}

TEST_F(AssetTrackItemEffects, APackageThatCannotBeUsedKeepsTheClipsEffect) {
    player(true);
    kytest::ClipPackages packages;
    AssetTrackItemModel clip(still(64, 36), 0);
    clip.setEntranceAnimation(packages.animation());
    clip.setFilter(packages.filter());
    clip.setVideoEffect(packages.videoEffect());
    const std::string animation = clip.entranceAnimation()->uuid();
    const std::string filter = clip.filterEffect()->uuid();
    const std::string effect = clip.videoEffect()->uuid();
    // One package is broken and the other path leads to no package. Both must be turned down
    // before the old effect is removed, or the clip would lose it.
    for (const QString& unusable : {packages.broken(), QStringLiteral("/nowhere/package")}) {
        clip.setEntranceAnimation(unusable);
        clip.setFilter(unusable);
        clip.setVideoEffect(unusable);
        // These stop the test if an effect has gone, before its uuid is read through a null
        // pointer.
        ASSERT_NE(clip.entranceAnimation(), nullptr);
        ASSERT_NE(clip.filterEffect(), nullptr);
        ASSERT_NE(clip.videoEffect(), nullptr);
        EXPECT_EQ(clip.entranceAnimation()->uuid(), animation);
        EXPECT_EQ(clip.filterEffect()->uuid(), filter);
        EXPECT_EQ(clip.videoEffect()->uuid(), effect);
    }
}

TEST_F(AssetTrackItemEffects, ADurationChangeRetimesColourFilterAndVideoEffectButNotAnimations) {
    player(true);
    kytest::ClipPackages packages;
    AssetTrackItemModel clip(still(64, 36), 0);
    clip.setFilter(packages.filter());
    clip.setVideoEffect(packages.videoEffect());
    clip.setEntranceAnimation(packages.animation());
    clip.setDuration(3);
    // No colour value was set on this clip, yet colorEffect() has to supply an effect to read
    // from.
    EXPECT_NEAR(clip.colorEffect()->duration(), 3.0, 1e-6);
    EXPECT_NEAR(clip.filterEffect()->duration(), 3.0, 1e-6);
    EXPECT_NEAR(clip.videoEffect()->duration(), 3.0, 1e-6);
    // The entrance got 1 s from the default 6 s clip and keeps it; stretched along with the other
    // effects it would read 3 s.
    EXPECT_NEAR(clip.entranceAnimation()->duration(), 1.0, 1e-6);
}
