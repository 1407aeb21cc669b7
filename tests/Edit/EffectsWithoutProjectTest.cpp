// The effect kinds and the per-track managers without a project to draw
// in: they share one base effect, make nothing from resources of another
// kind and hand their picture on unchanged.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/effects/KYAnimationEffectImpl.h"
#include "Render/Edit/effects/KYAnimationEffectManager.h"
#include "Render/Edit/effects/KYEffectManagerRules.h"
#include "Render/Edit/effects/KYFilterEffectImpl.h"
#include "Render/Edit/effects/KYFilterEffectManager.h"
#include "Render/Edit/effects/KYGenericEffectImpl.h"
#include "Render/Edit/effects/KYTextAnimationEffectImpl.h"
#include "Render/Edit/effects/KYTextBubbleManager.h"
#include "Render/Edit/effects/KYTrackAnimationEffectImpl.h"
#include "Render/Edit/effects/KYTrackAnimationEffectManager.h"
#include "Render/Edit/effects/KYTransitionEffectImpl.h"
#include "Render/Edit/effects/KYVideoEffectImpl.h"
#include "Render/Edit/effects/KYVideoEffectManager.h"
#include "Render/GL/GLTexture.h"
#include "tests/Edit/PackageFolders.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;
using KYVideoEngine::Core::GLTexture;
using KYVideoEngine::Core::TimeUnit;

namespace {

// Made a template because four different manager classes are passed in; all a class needs is a
// toJson that takes the writer. The text is copied into the returned string before the buffer that
// owns it goes out of scope.
template <class Manager>
std::string listJson(Manager& manager) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    manager.toJson(writer);
    return buffer.GetString();
}

}  // namespace

TEST(EditEffects, EveryKindSharesOneBaseEffect) {
    // The compiler checks the hierarchy, so a lost base class stops the build instead of failing a
    // test at run time.
    static_assert(std::is_base_of_v<KYZUBaseEffect, KYFilterEffectImpl>);
    static_assert(std::is_base_of_v<KYZUFilterEffect, KYFilterEffectImpl>);
    static_assert(std::is_base_of_v<KYBaseEffectImpl, KYGenericEffectImpl>);
    static_assert(std::is_base_of_v<KYZUGenericEffect, KYGenericEffectImpl>);
    static_assert(std::is_base_of_v<KYZUAnimationEffect, KYAnimationEffectImpl>);
    static_assert(std::is_base_of_v<KYZUVideoEffect, KYVideoEffectImpl>);
    static_assert(std::is_base_of_v<KYZUTrackAnimationEffect, KYTrackAnimationEffectImpl>);
    static_assert(std::is_base_of_v<KYZUTextAnimationEffect, KYTextAnimationEffectImpl>);
    static_assert(std::is_abstract_v<KYGenericEffectImpl>);
    EXPECT_EQ(effectInsertPosition(0, 2), 0u);
    EXPECT_EQ(effectInsertPosition(1, 3), 1u);
    // Anything that is not the position of an existing effect appends: with two effects, 2 (one
    // past the last), 7 and -1 all give 2, while the two smaller indexes above are kept as given.
    for (int index : {2, 7, -1}) EXPECT_EQ(effectInsertPosition(index, 2), 2u) << index;
    // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(kFilterEffectKeys.trackKey, "f_eff");
    EXPECT_STREQ(kTrackAnimationEffectKeys.listKey, "t_anims");
}

TEST(EditEffects, ManagersWithoutEffectsMakeNothingAndPassThePictureOn) {
    // A resource built from a texture, so none of the managers below may turn it into an effect:
    // each add call must return null and leave the manager as empty as it was.
    const KYZUResource texture(1u, 4, 4, true);
    const GLTexture picture(42, true);
    const TimeUnit local(int64_t{0}, 25.0);

    KYFilterEffectManager filters(nullptr);
    EXPECT_EQ(filters.addEffect(texture, 0), nullptr);
    // The input has to be set before render and the output read after it; with no filter held, the
    // output must equal the very texture that went in.
    filters.setInputTexture(picture);
    filters.render(local);
    EXPECT_EQ(filters.outputTexture(), picture);
    EXPECT_EQ(filters.effectCount(), 0u);
    std::vector<KYFilterEffectImpl*> out;
    filters.effects(out);
    EXPECT_TRUE(out.empty());
    // The list key is written even when there is nothing to list, so a reader finds an empty array
    // rather than a missing member.
    EXPECT_EQ(listJson(filters), R"({"filters":[]})");

    KYVideoEffectManager video(nullptr);
    video.setInputTexture(picture);
    video.render(local);
    EXPECT_EQ(video.outputTexture(), picture);
    EXPECT_EQ(listJson(video), R"({"v_effs":[]})");

    KYAnimationEffectManager animations(nullptr);
    animations.setInputTexture(picture);
    EXPECT_FALSE(animations.render(local));
    EXPECT_EQ(listJson(animations), R"({"anims":[]})");

    KYTrackAnimationEffectManager motions(nullptr);
    EXPECT_EQ(motions.addEffect(texture, 2.0, -1), nullptr);
    EXPECT_FALSE(motions.render(0.5));
    EXPECT_EQ(listJson(motions), R"({"t_anims":[]})");

    KYTextBubbleManager bubble(nullptr);
    EXPECT_FALSE(bubble.hasBubble());
    EXPECT_EQ(bubble.addTextAnimation(texture, 1.0, 0), nullptr);
    EXPECT_EQ(bubble.textAnimationCount(), 0u);
    EXPECT_NE(bubble.textBuilder(), nullptr);
}

TEST(EditEffects, ATransitionHoldsATransitionPackageUntilUnloaded) {
    // Declared before the resource and the effect, so it is destroyed after them and the package
    // folder exists for as long as they do.
    kytest::TempDir dir;
    const KYZUResource transition(KYZUResourceTypeTransition,
                                  kytest::packageFolder(dir, "t", kytest::packageConfig(1)));
    ASSERT_TRUE(transition.isValid());
    KYTransitionEffectImpl effect(nullptr);
    EXPECT_EQ(effect.effectType(), KYZUEffectTypeTransition);
    EXPECT_EQ(effect.followType(), 2);
    EXPECT_EQ(effect.extendType(), 2);
    KYZU_ERROR_CODE error = KYZU_ERROR_NONE;
    EXPECT_FALSE(effect.setResource(KYZUResource(), &error));
    EXPECT_EQ(error, KYZU_ERROR_INVALID_RESOURCE);
    // This resource is of the wrong kind rather than invalid, so it must give a different error
    // from the empty resource before it.
    EXPECT_FALSE(effect.setResource(KYZUResource(1u, 2, 2, true), &error));
    EXPECT_EQ(error, KYZU_ERROR_RESOURCE_TYPE);
    EXPECT_TRUE(effect.setResource(transition, &error));
    // The variable still holds the type error from the call before, so this passes only if success
    // writes the error back to none.
    EXPECT_EQ(error, KYZU_ERROR_NONE);
    EXPECT_TRUE(effect.isValid());
    ASSERT_NE(effect.resource(), nullptr);
    EXPECT_EQ(effect.resource()->resourceType(), KYZUResourceTypeTransition);
    // A duration other than zero is set first, so that the zero after unload shows a reset and not
    // a default.
    effect.setDuration(2.0);
    effect.unload();
    EXPECT_FALSE(effect.isValid());
    EXPECT_EQ(effect.resource(), nullptr);
    EXPECT_DOUBLE_EQ(effect.duration(), 0.0);

    // An unloaded effect can still be given a duration and written; the copy read back must carry
    // the same uuid and the 1.5 seconds without any package.
    effect.setDuration(1.5);
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    effect.toJson(writer);
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, buffer.GetString()));
    KYTransitionEffectImpl read(nullptr, document);
    EXPECT_EQ(read.uuid(), effect.uuid());
    EXPECT_DOUBLE_EQ(read.duration(), 1.5);
    EXPECT_EQ(read.followType(), 2);
}
