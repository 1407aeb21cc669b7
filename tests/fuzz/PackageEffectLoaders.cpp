// Package folders as a filter of a media track takes them: the folder's
// config.json probed, its template built into the project's render root,
// swapped in by a frame (drawn when there is a GL context), the effect's
// JSON written and read back, and the template released again.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/effects/KYFilterEffectImpl.h"
#include "Render/Edit/effects/KYFilterEffectManager.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYEdit;

namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 27;

// The project's target and the track's picture, made only with a context.
struct Textures {
    explicit Textures(bool made)
        : target(made ? kytest::createSolidTexture(kWidth, kHeight, kytest::Rgba{0, 0, 0, 255}) : 0),
          picture(made ? kytest::createSolidTexture(kWidth, kHeight, kytest::Rgba{0, 0, 255, 255}) : 0) {}
    ~Textures() {
        for (const uint32_t texture : {target, picture}) {
            if (texture) kytest::deleteTexture(texture);
        }
    }
    uint32_t target;
    uint32_t picture;
};

std::string jsonOf(KYFilterEffectManager& filters) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    filters.toJson(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

KY_FUZZ_LOADER(filter_package, kytest::FuzzFormat::kJson, 200,
               [] { return kytest::packageConfigSeeds(kytest::EffectPackages::kFilterModType); })
(const std::string& input, kytest::FuzzScratch& scratch) {
    scratch.write("filter/config.json", input);
    const KYZUResource resource(KYZUResourceTypeFilter, scratch.file("filter"));
    const bool drawn = kytest::GLTestEnvironment::context() != nullptr;
    const Textures textures(drawn);
    {
        KYZUOptions options(kWidth, kHeight, 25);
        options.setEnableAudio(false);
        KYZUEditManager manager(options, false, textures.target, -1);
        manager.setDurationInFrame(50);
        KYZUMediaTrack* track =
            manager.createMediaTrack(KYZUResource(textures.picture, kWidth, kHeight, false), 2.0, nullptr);
        if (!track) return;
        manager.addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0);
        KYFilterEffectManager* filters = dynamic_cast<KYRenderTrackImpl*>(track)->filterEffectManager();
        KYFilterEffectImpl* filter = filters->addEffect(resource, -1);
        if (!filter) {
            EXPECT_FALSE(resource.isValid());
            return;
        }
        filter->setDuration(2.0);
        filter->setAlpha(0.5f);
        filter->prepareRender();
        (void)filter->isActiveAt(0.5);
        if (drawn) {
            for (const double t : {0.0, 0.52, 1.96}) {
                manager.setCurrentTime(t);
                manager.draw();
            }
        }
        // Written and read back: the same package, held again.
        rapidjson::Document document;
        ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(document, jsonOf(*filters)));
        KYFilterEffectManager read(dynamic_cast<KYRenderTrackImpl*>(track));
        read.fromJson(document);
        EXPECT_EQ(read.effectCount(), 1u);
        EXPECT_TRUE(filters->removeEffect(filter->uuid()));
        if (drawn) manager.draw();
    }
}
