// A track's effect lists in its project JSON: what one track writes reads
// back into a new track as the same lists, effect by effect.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "tests/EditGL/EffectTestTracks.h"
#include "tests/EditGL/ProjectJsonText.h"
#include "tests/support/EffectPackages.h"

using namespace KYEdit;
using kytest::EditTestProject;

namespace {

class TrackEffectJson : public kytest::EffectGLTest {};

std::string member(const std::string& trackJson, const char* key) {
    const rapidjson::Document document = kytest::parsed(trackJson);
    const auto& base = document["base"];
    return base.HasMember(key) ? KYVideoEngine::Core::compactJson(base[key]) : std::string();
}

}  // namespace

TEST_F(TrackEffectJson, GenericEffectsAndAFilterReadBackEqual) {
    EditTestProject project(64, 36);
    kytest::EffectPackages packages;
    KYRenderTrackImpl* track = kytest::windowedTrack(project, 1.0, 0.5, 8.0);
    ASSERT_NE(track, nullptr);
    KYZUGenericEffect* key = track->addGenericEffect(1, 2.0, -1, nullptr);
    ASSERT_NE(key, nullptr);
    key->setColorAttribute("color", "#FF00FF");
    key->setFollowType(2);
    key->setStartTime(0.5);
    KYZUGenericEffect* blur = track->addGenericEffect(2, 3.0, 0, nullptr);
    ASSERT_NE(blur, nullptr);
    blur->setFloatAttribute("radius", 4.0f);
    KYZU_ERROR_CODE error = KYZU_ERROR_INVALID_ARGUMENT;
    KYZUFilterEffect* filter =
        track->addFilterEffect(KYZUResource(KYZUResourceTypeFilter, packages.filter()), 1.5, -1, &error);
    ASSERT_NE(filter, nullptr) << error;
    filter->setAlpha(0.25f);

    const std::string written = kytest::trackJsonOf(track);
    ASSERT_FALSE(member(written, "g_eff").empty());
    ASSERT_FALSE(member(written, "f_eff").empty());
    // Into another project: this one holds the track's id already.
    EditTestProject other(64, 36);
    KYZUTrack* read = kytest::readTrack(other.manager(), written);
    ASSERT_NE(read, nullptr);
    auto* visual = kytest::renderTrack(read);
    // The filters' list comes back as written; the generic attributes come
    // back as the variant text reads them (a double as a float, an int as a
    // 64-bit int), and from then on as written.
    const std::string again = kytest::trackJsonOf(read);
    EXPECT_EQ(member(again, "f_eff"), member(written, "f_eff"));
    EditTestProject third(64, 36);
    const std::string twice = kytest::trackJsonOf(kytest::readTrack(third.manager(), again));
    EXPECT_EQ(member(twice, "g_eff"), member(again, "g_eff"));

    std::vector<KYZUGenericEffect*> generic;
    visual->genericEffects(generic);
    ASSERT_EQ(generic.size(), 2u);
    EXPECT_EQ(generic[0]->uuid(), blur->uuid());
    EXPECT_EQ(generic[1]->uuid(), key->uuid());
    EXPECT_EQ(generic[1]->followType(), 2);
    EXPECT_DOUBLE_EQ(generic[1]->startTime(), 0.5);
    for (const auto& [name, value] : key->attributes()) {
        KYZUVariant seen;
        ASSERT_TRUE(generic[1]->attribute(name, seen)) << name;
        EXPECT_NEAR(seen.getDouble(), value.getDouble(), 1e-6) << name;
    }
    KYZUVariant colour;
    ASSERT_TRUE(generic[1]->attribute("color", colour));
    EXPECT_FLOAT_EQ(colour.getColor().r, 1.0f);
    EXPECT_FLOAT_EQ(colour.getColor().g, 0.0f);
    EXPECT_FLOAT_EQ(colour.getColor().b, 1.0f);
    ASSERT_EQ(visual->filterEffectCount(), 1u);
    EXPECT_FLOAT_EQ(visual->filterEffect(filter->uuid())->alpha(), 0.25f);
}
