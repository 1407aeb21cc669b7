// The colour adjustment's temperature ("cct"): an attribute like the
// others, pushed into the one-pass colour effect, drawn warmer above 0 and
// cooler below, kept in the project JSON; a project stored before the
// attribute existed reads as it did.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/effects/KYColorAdjustmentEffect.h"
#include "Render/Effects/MultiColorAdjustEffect.h"
#include "tests/EditGL/EffectTestTracks.h"
#include "tests/EditGL/ProjectJsonText.h"

using namespace KYEdit;
using kytest::EditTestProject;
using KYVideoEngine::Core::MultiColorAdjustEffect;

namespace {

// Follows one temperature value from the public attribute to the render effect, to the drawn
// pixel, and through the project JSON into a second manager. Each test builds its own GreyProject,
// whose picture has equal channels, so a gap between red and blue has to come from the adjustment.
// New values take effect when the render effect is fetched or a frame is drawn, so the tests set
// first and read after.
constexpr kytest::Rgba kGrey{128, 128, 128, 255};

class ColourTemperature : public kytest::EffectGLTest {};

// Gives null when the effect has another implementation class or renders through another effect.
MultiColorAdjustEffect* renderEffectOf(KYZUGenericEffect* effect) {
    auto* generic = dynamic_cast<KYGenericEffectImpl*>(effect);
    return generic ? dynamic_cast<MultiColorAdjustEffect*>(generic->renderEffect()) : nullptr;
}

float attributeOf(KYZUGenericEffect& effect, const char* name) {
    KYZUVariant value;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // give one.
    EXPECT_TRUE(effect.attribute(name, value)) << name;
    return value.getFloat();
}

// A grey full-frame track in a project of its own, with a colour adjustment.
struct GreyProject {
    GreyProject() : project(32, 18) {
        KYZUTrackGroup* group = project.manager().addGroupAtIndex(0);
        track = project.fullFrame(group, kGrey, 3.0);
        // Lasts as long as the 3 s clip, so the frame at 1 s that drawn() reads is covered. It
        // stays null when the track could not be made, so a test needs to assert this one pointer
        // only.
        adjustment = track ? track->addGenericEffect(0, 3.0, -1, nullptr) : nullptr;
    }
    kytest::Rgba drawn() {
        project.drawAt(1.0);
        return project.centre();
    }
    EditTestProject project;
    KYZUMediaTrack* track = nullptr;
    KYZUGenericEffect* adjustment = nullptr;
};

// Every "cct" member of an "attr" object taken out: the project as it was
// stored before the attribute existed.
void dropTemperature(rapidjson::Value& value) {
    if (value.IsArray()) {
        for (rapidjson::Value& element : value.GetArray()) dropTemperature(element);
        return;
    }
    if (!value.IsObject()) return;
    // HasMember comes first because operator[] needs the member to exist, while RemoveMember does
    // nothing when "cct" is absent. The loop below enters "attr" only after this, so no object
    // loses a member while it is being walked.
    if (value.HasMember("attr") && value["attr"].IsObject()) value["attr"].RemoveMember("cct");
    for (auto& member : value.GetObject()) dropTemperature(member.value);
}

}  // namespace

TEST_F(ColourTemperature, IsAnAttributeAtZeroHeldToTheRenderEffectsRange) {
    GreyProject grey;
    ASSERT_NE(grey.adjustment, nullptr);
    EXPECT_FLOAT_EQ(attributeOf(*grey.adjustment, "cct"), 0.0f);
    MultiColorAdjustEffect* render = renderEffectOf(grey.adjustment);
    ASSERT_NE(render, nullptr);
    EXPECT_FALSE(render->isApplicable()) << "a new adjustment changes nothing";

    // The attribute keeps what it was given and only the render effect is held to -1 to 1: 3.0
    // reads back as 3.0 but renders as 1.0. The closing 0.0 shows that a held value does not
    // stick.
    const struct {
        float given, kept;
    } cases[] = {{0.5f, 0.5f}, {-0.25f, -0.25f}, {3.0f, 1.0f}, {-2.0f, -1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(grey.adjustment->setFloatAttribute("cct", c.given));
        // Values reach the render effect when a frame asks for it.
        render = renderEffectOf(grey.adjustment);
        EXPECT_FLOAT_EQ(attributeOf(*grey.adjustment, "cct"), c.given);
        EXPECT_FLOAT_EQ(render->settingValue(MultiColorAdjustEffect::Temperature), c.kept) << c.given;
    }
}

TEST_F(ColourTemperature, AGreyPictureTurnsWarmerAboveZeroAndCoolerBelow) {
    GreyProject grey;
    ASSERT_NE(grey.adjustment, nullptr);
    EXPECT_TRUE(kytest::near(grey.drawn(), kGrey));
    grey.adjustment->setFloatAttribute("cct", 0.5f);
    // Red and blue part; the brightness stays, so green moves least.
    const kytest::Rgba warm = grey.drawn();
    // The margin of 5 is wider than the 2 that near() allows. This check and the next guarantee a
    // gap of only 134 - 122 = 12, so the third asks for a clearer split.
    EXPECT_GT(warm[0], kGrey[0] + 5);
    EXPECT_LT(warm[2], kGrey[2] - 5);
    EXPECT_GT(warm[0] - warm[2], 20);
    grey.adjustment->setFloatAttribute("cct", -0.5f);
    const kytest::Rgba cool = grey.drawn();
    EXPECT_LT(cool[0], kGrey[0] - 5);
    EXPECT_GT(cool[2], kGrey[2] + 5);
    EXPECT_GT(cool[2] - cool[0], 20);
}

TEST_F(ColourTemperature, AProjectKeepsItAndOneStoredWithoutItReadsAsBefore) {
    GreyProject grey;
    ASSERT_NE(grey.adjustment, nullptr);
    grey.adjustment->setFloatAttribute("cct", 0.5f);
    // A second attribute, which has to survive when the temperature is stripped from the JSON.
    grey.adjustment->setFloatAttribute("contrast", -0.5f);
    const kytest::Rgba warmFlat = grey.drawn();
    const std::string written = grey.project.manager().internal()->projectJson();
    rapidjson::Document stored = kytest::parsed(written);
    dropTemperature(stored);
    const std::string before = KYVideoEngine::Core::compactJson(stored);
    // Without these two checks, a strip that removed nothing would go unnoticed here.
    ASSERT_NE(before, written);
    ASSERT_EQ(before.find("cct"), std::string::npos);

    // The reference picture for the stripped project: same contrast, temperature never set.
    GreyProject flatOnly;
    ASSERT_NE(flatOnly.adjustment, nullptr);
    flatOnly.adjustment->setFloatAttribute("contrast", -0.5f);
    const kytest::Rgba flat = flatOnly.drawn();

    const struct {
        const char* what;
        const std::string& json;
        float cct;
        kytest::Rgba drawn;
    } cases[] = {{"written with it", written, 0.5f, warmFlat}, {"written before it", before, 0.0f, flat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t target = kytest::createSolidTexture(32, 18, kytest::Rgba{9, 9, 9, 255});
        {
            // The inner scope ends the manager before the texture it draws into is deleted.
            KYZUOptions options(32, 18, 25);
            options.setEnableAudio(false);
            KYZUEditManager back(options, c.json, false, target, -1);
            auto* read = dynamic_cast<KYZURenderTrack*>(back.track(grey.track->uuid()));
            ASSERT_NE(read, nullptr);
            KYZUGenericEffect* adjustment = read->genericEffect(grey.adjustment->uuid());
            ASSERT_NE(adjustment, nullptr);
            EXPECT_FLOAT_EQ(attributeOf(*adjustment, "cct"), c.cct);
            EXPECT_FLOAT_EQ(attributeOf(*adjustment, "contrast"), -0.5f);
            back.setCurrentTime(1.0);
            back.draw();
            const std::vector<uint8_t> pixels = kytest::readTexturePixels(target, 32, 18);
            // Row 9, column 16 of a 32 by 18 picture: (9 * 32 + 16) * 4 = 1216, the same pixel
            // that centre() reads for the expected colours.
            const size_t centre = (9 * 32 + 16) * 4;
            EXPECT_TRUE(kytest::near(
                kytest::Rgba{pixels[centre], pixels[centre + 1], pixels[centre + 2], pixels[centre + 3]},
                c.drawn));
        }
        kytest::deleteTexture(target);
    }
    EXPECT_GT(warmFlat[0], flat[0] + 5) << "the two stored projects draw apart";
}
