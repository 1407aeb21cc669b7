// Package folders of the effects that move between and over clips: a
// transition's config.json, loaded and drawn between two clips, and a
// track animation's, fitted to a track and sampled over and beyond its
// motion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/effects/KYTrackAnimationEffectImpl.h"
#include "Render/Graph/TransformManager.h"
#include "tests/fuzz/FuzzLeakCheck.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/GLPixels.h"

using namespace KYEdit;

namespace {

// A 64 x 36 project holding two 2 s clips of a group, drawn into its own
// texture; the textures go with it.
class TwoClips {
public:
    TwoClips() {
        for (uint32_t& texture : mTextures)
            texture = kytest::createSolidTexture(64, 36, kytest::Rgba{9, 99, 9, 255});
        KYZUOptions options(64, 36, 25);
        options.setEnableAudio(false);
        mManager = new KYZUEditManager(options, false, mTextures[0], -1);
        mManager->setDurationInFrame(100);
        KYZUTrackGroup* group = mManager->addGroupAtIndex(0);
        for (int i = 1; i < 3; ++i) {
            KYZUMediaTrack* track =
                mManager->createMediaTrack(KYZUResource(mTextures[i], 64, 36, false), 2.0, nullptr);
            if (!track) continue;
            group->addTrackById(track->uuid(), 0.0);
            if (!mFirst) mFirst = track;
        }
        mGroup = group;
    }
    ~TwoClips() {
        delete mManager;
        for (uint32_t texture : mTextures) kytest::deleteTexture(texture);
    }
    TwoClips(const TwoClips&) = delete;
    TwoClips& operator=(const TwoClips&) = delete;

    KYZUEditManager& manager() { return *mManager; }
    KYZUMediaTrack* first() { return mFirst; }
    KYZUTrackGroup* group() { return mGroup; }

private:
    uint32_t mTextures[3] = {};
    KYZUEditManager* mManager = nullptr;
    KYZUMediaTrack* mFirst = nullptr;
    KYZUTrackGroup* mGroup = nullptr;
};

}  // namespace

// A template's compositions, refused or not, each have an owner: every
// input is checked for leaks (a repeated composition name once leaked).
[[maybe_unused]] static const bool kTransitionLeaksChecked =
    kytest::checkLeaksAfterEachInput("transition_package");

KY_FUZZ_LOADER(transition_package, kytest::FuzzFormat::kJson, 120,
               [] { return kytest::fuzzSeedFiles("motion"); })
(const std::string& input, kytest::FuzzScratch& scratch) {
    scratch.write("transition/config.json", input);
    const KYZUResource package(KYZUResourceTypeTransition, scratch.file("transition"));
    if (!package.isValid()) return;
    TwoClips project;
    ASSERT_NE(project.first(), nullptr);
    if (!project.first()->setTransition(package, 1.0, nullptr)) return;
    project.group()->arrangeTracks(true);
    for (double t : {1.0, 1.5, 1.99}) {
        project.manager().setCurrentTime(t);
        project.manager().draw();
    }
    project.first()->removeTransition();
    project.manager().draw();
}

KY_FUZZ_LOADER(track_animation_package, kytest::FuzzFormat::kJson, 200,
               [] { return kytest::fuzzSeedFiles("motion"); })
(const std::string& input, kytest::FuzzScratch& scratch) {
    scratch.write("motion/config.json", input);
    const KYZUResource package(KYZUResourceTypeTrackAnimation, scratch.file("motion"));
    if (!package.isValid()) return;
    KYTrackAnimationEffectImpl effect(nullptr, package, 2.0);
    KYVideoEngine::Core::TransformManager target;
    for (double t : {-1.0, 0.0, 0.013, 0.5, 1.0e9}) {
        effect.applyAt(t, &target);
        const KYVideoEngine::Core::Vec3 p = target.keyframeAt(0)->position();
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
}
