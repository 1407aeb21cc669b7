/*
 * Writes small package folders to disk and checks what the package classes read from their
 * config.json, then checks the factory that picks a package class from a resource. No test calls a
 * separate load step, so a folder has to be written before a package is constructed on it. Each
 * test has its own TempDir, so folder names may repeat between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTextAnimationPackage.h"
#include "Render/Edit/packages/KYTextStylePackage.h"
#include "Render/Edit/packages/KYTrackAnimationPackage.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;

TEST(EditPackageKinds, ATextStyleReadsItsColoursWidthAndStrokeOrder) {
    kytest::TempDir dir;
    // Without a "style" object the package is still valid and reports its defaults.
    const std::string plain = kytest::packageFolder(dir, "plain", R"({"mod_type":7})");
    KYTextStylePackage defaults(plain);
    ASSERT_TRUE(defaults.isValid());
    EXPECT_EQ(defaults.strokeOrder(), 1);
    EXPECT_EQ(defaults.fillColor(), KYVideoEngine::Core::Color(1, 1, 1, 1));
    EXPECT_EQ(defaults.strokeWidth(), 0.0f);

    struct Case {
        const char* over;
        int order;
    };
    // Only the JSON value true gives order 0. The number 1 is not taken as true, so it ends at
    // order 1, just as false does.
    for (const Case& c : {Case{"true", 0}, Case{"false", 1}, Case{"1", 1}}) {
        // The value is pasted in unquoted, so the reader sees a boolean or a number, not a string.
        // It is also part of the folder name, which keeps the three configurations apart.
        const std::string folder = kytest::packageFolder(
            dir, std::string("style_") + c.over,
            std::string(
                R"({"mod_type":7,"style":{"fill":"#FF0000","stroke":"#0000FF","width":2.5,"strokeOverFill":)") +
                c.over + "}}");
        KYTextStylePackage style(folder);
        EXPECT_EQ(style.strokeOrder(), c.order) << c.over;
        EXPECT_EQ(style.fillColor(), KYVideoEngine::Core::Color(1, 0, 0, 1));
        EXPECT_EQ(style.strokeColor(), KYVideoEngine::Core::Color(0, 0, 1, 1));
        EXPECT_FLOAT_EQ(style.strokeWidth(), 2.5f);
    }
}

TEST(EditPackageKinds, ATextAnimationIsValidByItsKindWhateverItsAnimators) {
    kytest::TempDir dir;
    const std::string empty = kytest::packageFolder(
        dir, "empty", R"({"mod_type":8,"fps":25,"duration":50,"text_anim":{"animator":[]}})");
    KYTextAnimationPackage unloaded(empty);
    EXPECT_TRUE(unloaded.isValid());
    // The group exists even for an empty animator list; only its own isValid tells that there is
    // nothing to play.
    ASSERT_NE(unloaded.animatorGroup(), nullptr);
    EXPECT_FALSE(unloaded.animatorGroup()->isValid());
    EXPECT_TRUE(KYZUResource(KYZUResourceTypeTextAnimation, empty).isValid());

    const std::string loaded =
        kytest::packageFolder(dir, "loaded",
                              R"({"mod_type":8,"description":"Wave","fps":25,"duration":50,)"
                              R"("text_anim":{"text_property":{"size":64},"animator":[{},7]}})");
    KYTextAnimationPackage animation(loaded);
    ASSERT_NE(animation.animatorGroup(), nullptr);
    EXPECT_TRUE(animation.animatorGroup()->isValid());
    // Of the two entries in [{},7] the empty object counts as an animator and the number is
    // skipped, which leaves 1.
    EXPECT_EQ(animation.animatorGroup()->animators().size(), 1u);
    EXPECT_EQ(animation.animatorGroup()->textSize(), 64);
    EXPECT_EQ(animation.animatorGroup()->durationFrames(), 50);
    EXPECT_EQ(animation.animatorGroup()->description(), "Wave");

    KYTextAnimationPackage missing(dir.file("missing"));
    EXPECT_FALSE(missing.isValid());
    // A folder that is not there gives no group at all, so the pointer has to be tested before
    // use.
    EXPECT_EQ(missing.animatorGroup(), nullptr);
}

TEST(EditPackageKinds, ATrackAnimationTakesItsSizesFromItsArrays) {
    kytest::TempDir dir;
    const std::string folder = kytest::packageFolder(
        dir, "track", R"({"mod_type":5,"size":[300,200],"trackanim":{"asset_size":[120,80]}})");
    KYTrackAnimationPackage animation(folder);
    ASSERT_TRUE(animation.isValid());
    EXPECT_EQ(animation.data().mWidth, 300);
    EXPECT_EQ(animation.data().mHeight, 200);
    EXPECT_EQ(animation.assetWidth(), 120);
    EXPECT_EQ(animation.assetHeight(), 80);

    const std::string shortArrays = kytest::packageFolder(
        dir, "short", R"({"mod_type":5,"size":[300],"trackanim":{"asset_size":[1.5,2]}})");
    // An array of one entry is not used in part: the 300 is dropped and the width stays 0. The 1.5
    // is no whole number, so the asset width stays 0 too.
    KYTrackAnimationPackage kept(shortArrays);
    EXPECT_EQ(kept.data().mWidth, 0);
    EXPECT_EQ(kept.assetWidth(), 0);
}

TEST(EditPackageKinds, CreateMakesTheKindOfTheResource) {
    kytest::TempDir dir;
    const std::string folder = kytest::packageFolder(dir, "style", R"({"mod_type":7,"style":{"width":4}})");
    const KYZUResource resource(KYZUResourceTypeTextStyle, folder);
    // The caller owns the raw pointer that create returns, hence the unique_ptr.
    std::unique_ptr<KYPackage> package(KYPackage::create(resource, nullptr));
    auto* style = dynamic_cast<KYTextStylePackage*>(package.get());
    ASSERT_NE(style, nullptr);
    EXPECT_FLOAT_EQ(style->strokeWidth(), 4.0f);
    EXPECT_TRUE(package->resource().isValid());

    EXPECT_EQ(KYPackage::create(KYZUResource(), nullptr), nullptr);
    std::unique_ptr<KYPackage> texture(KYPackage::create(KYZUResource(3u, 8, 8, true), nullptr));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->resource().textureId(), 3u);
}
