// Package folders as an animation or a video effect of a media track takes
// them: the folder's config.json probed, its template built into the
// project's render root with the track's picture put in for its input
// asset, swapped in and drawn by a few frames, the track's effect JSON
// written and read back, and the effect removed again.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUAnimationEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUVideoEffect.h"
#include "Render/Edit/effects/KYAnimationEffectManager.h"
#include "Render/Edit/effects/KYVideoEffectManager.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "tests/EditGL/EditTestProject.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/AnimationPackages.h"
#include "tests/support/EffectPackages.h"

using namespace KYEdit;

namespace {

std::vector<std::string> motionSeeds(int modType) {
    std::vector<std::string> seeds = kytest::packageConfigSeeds(modType);
    kytest::MotionPackage tall;
    tall.width = tall.inputWidth = 36;
    tall.height = tall.inputHeight = 64;
    tall.timeExtend = "2";
    tall.sizeAdapt = "1";
    tall.overlayColour = "#FF00FF00";
    seeds.push_back(kytest::motionPackageConfig(modType, {}));
    seeds.push_back(kytest::motionPackageConfig(modType, tall));
    return seeds;
}

template <class Manager>
std::string jsonOf(Manager& manager) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    manager.toJson(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Adds the package through the track, draws across the effect's window and
// its edges, and reads the manager's list back from its JSON.
template <class Manager, class Add>
void exercise(const KYZUResource& resource, Manager* (KYRenderTrackImpl::*manager)(), Add add) {
    if (!kytest::GLTestEnvironment::context()) return;
    kytest::EditTestProject project(48, 27);
    KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
    KYZUMediaTrack* media = project.fullFrame(group, kytest::Rgba{0, 0, 255, 255}, 2.0);
    auto* track = dynamic_cast<KYRenderTrackImpl*>(media);
    if (!track) return;
    KYZUBaseEffect* effect = add(*track, resource);
    if (!effect) return;
    effect->setStartTime(0.2);
    for (const double t : {0.0, 0.52, 1.96}) project.drawAt(t);
    Manager* list = (track->*manager)();
    rapidjson::Document document;
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, jsonOf(*list)));
    Manager read(track);
    read.fromJson(document);
    EXPECT_EQ(read.effectCount(), 1u);
    EXPECT_TRUE(list->removeEffect(effect->uuid()));
    project.drawAt(0.6);
}

}  // namespace

KY_FUZZ_LOADER(animation_package, kytest::FuzzFormat::kJson, 200,
               [] { return motionSeeds(kytest::kAnimationModType); })
(const std::string& input, kytest::FuzzScratch& scratch) {
    scratch.write("animation/config.json", input);
    exercise(KYZUResource(KYZUResourceTypeAnimation, scratch.file("animation")),
             &KYRenderTrackImpl::animationEffectManager,
             [](KYRenderTrackImpl& track, const KYZUResource& resource) -> KYZUBaseEffect* {
                 return track.addAnimationEffect(resource, 1.5, -1, nullptr);
             });
}

KY_FUZZ_LOADER(video_effect_package, kytest::FuzzFormat::kJson, 200,
               [] { return motionSeeds(kytest::kVideoEffectModType); })
(const std::string& input, kytest::FuzzScratch& scratch) {
    scratch.write("video_effect/config.json", input);
    exercise(KYZUResource(KYZUResourceTypeVideoEffect, scratch.file("video_effect")),
             &KYRenderTrackImpl::videoEffectManager,
             [](KYRenderTrackImpl& track, const KYZUResource& resource) -> KYZUBaseEffect* {
                 return track.addVideoEffect(resource, 1.5, -1, nullptr);
             });
}
