// The generic effects: named attributes with their defaults, the values
// they push into their render effects, copies and the "gen" JSON.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Edit/effects/KYChromaKeyEffect.h"
#include "Render/Edit/effects/KYColorAdjustmentEffect.h"
#include "Render/Edit/effects/KYFaceBeautyEffect.h"
#include "Render/Edit/effects/KYGaussianBlurEffect.h"
#include "Render/Edit/effects/KYGenericEffectManager.h"
#include "Render/Edit/effects/KYMultipleColorKeyEffect.h"
#include "Render/Edit/effects/KYTrackMatteEffect.h"
#include "Render/Effects/ChromaKeyEffect.h"
#include "Render/Effects/FaceTouch.h"
#include "Render/Effects/MultiColorAdjustEffect.h"
#include "Render/Effects/MultipleColorKeyEffect.h"
#include "Render/Effects/TrackMatteEffect.h"
#include "tests/EditGL/EffectTestTracks.h"

using namespace KYEdit;
using kytest::EditTestProject;
using KYVideoEngine::Core::Color;

namespace {

// Checks generic effects at three places: the attribute map a host reads and writes, the render
// effect that the values are pushed into, and the JSON they are saved as. The effects are built
// directly on the fixture's track or through a manager made for the test, and no frame is drawn.
// Setting an attribute changes the map at once, while the render effect sees the value when it is
// next asked for, so the tests go through pushedInto before they look at pushed values.
class GenericEffect : public kytest::EffectGLTest {
protected:
    void SetUp() override {
        kytest::EffectGLTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // project would be built without a GL context.
        if (IsSkipped()) return;
        mProject = std::make_unique<EditTestProject>(64, 36);
        mTrack = kytest::windowedTrack(*mProject, 1.0, 0.0, 10.0);
        ASSERT_NE(mTrack, nullptr);
    }
    // Owns the track that mTrack points to; effects made in a test body are gone before the
    // fixture releases it.
    std::unique_ptr<EditTestProject> mProject;
    KYRenderTrackImpl* mTrack = nullptr;
};

// More than a cast: asking for the render effect is what carries waiting attribute values over to
// it. A pointer kept from an earlier call therefore shows old values until this is called again.
// The result is null if the effect draws with another type.
template <class Render>
Render* pushedInto(KYGenericEffectImpl& effect) {
    return dynamic_cast<Render*>(effect.renderEffect());
}

// Keeps the order in which the attribute map lists its entries, which the tests compare as well.
std::vector<std::string> names(KYGenericEffectImpl& effect) {
    std::vector<std::string> out;
    for (const auto& entry : effect.attributes()) out.push_back(entry.first);
    return out;
}

void expectColour(const KYZUColor& seen, const Color& wanted) {
    EXPECT_FLOAT_EQ(seen.r, wanted.r());
    EXPECT_FLOAT_EQ(seen.g, wanted.g());
    EXPECT_FLOAT_EQ(seen.b, wanted.b());
    EXPECT_FLOAT_EQ(seen.a, wanted.a());
}

}  // namespace

TEST_F(GenericEffect, ANewChromaKeyPushesItsDefaults) {
    KYChromaKeyEffect key(mTrack);
    EXPECT_EQ(key.genericType(), 1);
    EXPECT_EQ(key.effectType(), KYZUEffectTypeGeneric);
    EXPECT_TRUE(key.isValid());
    EXPECT_EQ(key.package(), nullptr);
    EXPECT_DOUBLE_EQ(key.resourceDuration(), 0.0);
    KYZUVariant value;
    ASSERT_TRUE(key.attribute("color", value));
    expectColour(value.getColor(), Color(0.0f, 1.0f, 0.0f, 1.0f));
    // The tolerance of 1e-9 is tighter than a float can meet: 0.15 held as a float is off by about
    // 6e-9 and would fail.
    const std::map<std::string, double> numbers = {{"similarity", 0.15},
                                                   {"smoothness", 0.07},
                                                   {"spill_reduce", 0.3},
                                                   {"edge_thin", 0.0},
                                                   {"edge_feather", 0.0}};
    for (const auto& [name, wanted] : numbers) {
        ASSERT_TRUE(key.attribute(name, value)) << name;
        EXPECT_NEAR(value.getDouble(), wanted, 1e-9) << name;
    }
    auto* render = pushedInto<KYVideoEngine::Core::ChromaKeyEffect>(key);
    ASSERT_NE(render, nullptr);
    // The render effect counts in thousandths of the attribute's unit: 0.15 becomes 150, 0.07
    // becomes 70 and 0.3 becomes 300.
    EXPECT_FLOAT_EQ(render->similarity(), 150.0f);
    EXPECT_FLOAT_EQ(render->smoothness(), 70.0f);
    EXPECT_FLOAT_EQ(render->spillReduce(), 300.0f);

    // A name the effect doesn't have is refused and must not slip into the map either, which the
    // equal sizes before and after show.
    const auto before = key.attributes();
    EXPECT_FALSE(key.setFloatAttribute("radius", 3.0f));
    EXPECT_FALSE(key.attribute("radius", value));
    EXPECT_EQ(key.attributes().size(), before.size());
}

TEST_F(GenericEffect, ColourTextsBecomeColours) {
    struct Case {
        const char* text;
        Color wanted;
    };
    // With eight digits the alpha comes first: 80 is 128, so the alpha is 128 / 255, about 0.5. A
    // text without the leading # is not read as a colour and gives opaque white.
    for (const Case& c :
         {Case{"#FF0000", Color(1.0f, 0.0f, 0.0f, 1.0f)}, Case{"FF0000", Color(1.0f, 1.0f, 1.0f, 1.0f)},
          Case{"#80FF0000", Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f)}, Case{"", Color(1, 1, 1, 1)}}) {
        SCOPED_TRACE(c.text);
        KYChromaKeyEffect key(mTrack);
        // Succeeds for the unreadable texts too; they show up as white and not as a failed call.
        ASSERT_TRUE(key.setColorAttribute("color", c.text));
        KYZUVariant value;
        ASSERT_TRUE(key.attribute("color", value));
        expectColour(value.getColor(), c.wanted);
        const Color pushed = pushedInto<KYVideoEngine::Core::ChromaKeyEffect>(key)->keyColor();
        EXPECT_FLOAT_EQ(pushed.r(), c.wanted.r());
        EXPECT_FLOAT_EQ(pushed.b(), c.wanted.b());
    }
}

TEST_F(GenericEffect, TheKeyColourListKeepsEveryPiece) {
    struct Case {
        const char* text;
        std::vector<Color> wanted;
    };
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), white(1, 1, 1, 1);
    // The text is split at each semicolon and a piece with nothing in it still counts, as white:
    // "#FF0000;" gives two colours, not one. Dropping such pieces would shift the places of the
    // colours after them.
    for (const Case& c : {Case{"#FF0000;#0000FF", {red, blue}}, Case{"#FF0000;", {red, white}},
                          Case{";#0000FF", {white, blue}}, Case{"#0000FF", {blue}}}) {
        SCOPED_TRACE(c.text);
        KYMultipleColorKeyEffect key(mTrack);
        ASSERT_TRUE(key.setAttribute("colors_str", KYZUVariant(c.text)));
        const std::vector<Color> pushed =
            pushedInto<KYVideoEngine::Core::MultipleColorKeyEffect>(key)->keyColors();
        ASSERT_EQ(pushed.size(), c.wanted.size());
        for (size_t i = 0; i < pushed.size(); ++i) {
            EXPECT_FLOAT_EQ(pushed[i].r(), c.wanted[i].r()) << i;
            EXPECT_FLOAT_EQ(pushed[i].g(), c.wanted[i].g()) << i;
            EXPECT_FLOAT_EQ(pushed[i].b(), c.wanted[i].b()) << i;
        }
    }
    // A value that is no text is kept but not pushed.
    KYMultipleColorKeyEffect key(mTrack);
    ASSERT_TRUE(key.setAttribute("colors_str", KYZUVariant("#FF0000;#0000FF")));
    ASSERT_EQ(pushedInto<KYVideoEngine::Core::MultipleColorKeyEffect>(key)->keyColors().size(), 2u);
    // The map takes the integer and returns it as one, but the render effect goes on with the two
    // colours it was given before.
    EXPECT_TRUE(key.setAttribute("colors_str", KYZUVariant(3)));
    KYZUVariant value;
    ASSERT_TRUE(key.attribute("colors_str", value));
    EXPECT_TRUE(value.isInt());
    EXPECT_EQ(pushedInto<KYVideoEngine::Core::MultipleColorKeyEffect>(key)->keyColors().size(), 2u);
}

TEST_F(GenericEffect, TheMapKeepsWhatWasGivenWhileTheRenderEffectClamps) {
    KYColorAdjustmentEffect adjust(mTrack);
    auto* render = pushedInto<KYVideoEngine::Core::MultiColorAdjustEffect>(adjust);
    ASSERT_NE(render, nullptr);
    // With all settings at zero there is nothing to draw, which is what lets a chain pass over the
    // effect.
    EXPECT_FALSE(render->isApplicable());
    ASSERT_TRUE(adjust.setFloatAttribute("brightness", 2.0f));
    ASSERT_TRUE(adjust.setFloatAttribute("contrast", -0.5f));
    // Set values reach the render effect when a frame asks for it.
    EXPECT_FALSE(render->isApplicable());
    // The same render effect has to come back, now holding the new values, so the pointer taken
    // above stays usable for the checks below.
    ASSERT_EQ(pushedInto<KYVideoEngine::Core::MultiColorAdjustEffect>(adjust), render);
    KYZUVariant value;
    ASSERT_TRUE(adjust.attribute("brightness", value));
    EXPECT_FLOAT_EQ(value.getFloat(), 2.0f);
    // The 2.0 in the map arrives as 1.0, the upper limit, while the contrast of -0.5 lies within
    // the limits and arrives as it was set.
    EXPECT_FLOAT_EQ(render->settingValue(KYVideoEngine::Core::MultiColorAdjustEffect::Brightness), 1.0f);
    EXPECT_FLOAT_EQ(render->settingValue(KYVideoEngine::Core::MultiColorAdjustEffect::Contrast), -0.5f);
    EXPECT_TRUE(render->isApplicable());

    KYTrackMatteEffect matte(mTrack);
    // The file doesn't exist; the push hands over the name and type as they are, without a failure
    // at this point.
    ASSERT_TRUE(matte.setAttribute("path", KYZUVariant("/no/such/matte.png")));
    ASSERT_TRUE(matte.setAttribute("type", KYZUVariant(2)));
    auto* matteRender = pushedInto<KYVideoEngine::Core::TrackMatteEffect>(matte);
    EXPECT_EQ(matteRender->mattePath(), "/no/such/matte.png");
    EXPECT_EQ(matteRender->matteType(), 2);
}

TEST_F(GenericEffect, EveryKindListsItsNamesInAscendingOrder) {
    struct Case {
        std::unique_ptr<KYGenericEffectImpl> effect;
        int genericType;
        std::vector<std::string> names;
    };
    // Filled by push_back, as a Case owns its effect and can be moved but not copied, which rules
    // out an initializer list. The cases stand in the order of their type numbers, so cases[3]
    // below is the one with type 3.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<KYColorAdjustmentEffect>(mTrack),
                     0,
                     {"brightness", "cct", "contrast", "exposure", "highlight", "hue", "saturation", "shadow",
                      "sharpen"}});
    cases.push_back({std::make_unique<KYChromaKeyEffect>(mTrack),
                     1,
                     {"color", "edge_feather", "edge_thin", "similarity", "smoothness", "spill_reduce"}});
    cases.push_back({std::make_unique<KYGaussianBlurEffect>(mTrack), 2, {"radius"}});
    cases.push_back({std::make_unique<KYFaceBeautyEffect>(mTrack),
                     3,
                     {"blur", "pinking", "redden", "skin_hue", "skin_range", "whiten"}});
    cases.push_back(
        {std::make_unique<KYMultipleColorKeyEffect>(mTrack),
         4,
         {"colors_str", "edge_feather", "edge_thin", "similarity", "smoothness", "spill_reduce"}});
    cases.push_back({std::make_unique<KYTrackMatteEffect>(mTrack), 5, {"path", "type"}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.genericType);
        EXPECT_EQ(c.effect->genericType(), c.genericType);
        EXPECT_EQ(names(*c.effect), c.names);
    }
    // The defaults of this kind are pushed without the scaling by 1000 seen in the chroma key.
    auto* face = pushedInto<KYVideoEngine::Core::FaceTouch>(*cases[3].effect);
    EXPECT_FLOAT_EQ(face->blur(), 3.0f);
    EXPECT_FLOAT_EQ(face->whiten(), 30.0f);
    EXPECT_FLOAT_EQ(face->skinHue(), 0.05f);
}

TEST_F(GenericEffect, CopiesAndJsonKeepTheAttributes) {
    KYGenericEffectManager manager(mTrack);
    KYGenericEffectImpl* key = manager.addEffect(1, -1);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->setColorAttribute("color", "#0000FF"));
    ASSERT_TRUE(key->setFloatAttribute("similarity", 0.4f));
    key->setDuration(2.0);

    // A copy gets an id of its own but an equal map. The maps are separate: setting 0.9 on the
    // copy leaves 0.4 in the source.
    KYGenericEffectImpl* copy = manager.addEffectCopy(key, -1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->uuid(), key->uuid());
    EXPECT_EQ(copy->attributes(), key->attributes());
    EXPECT_FLOAT_EQ(pushedInto<KYVideoEngine::Core::ChromaKeyEffect>(*copy)->similarity(), 400.0f);
    copy->setFloatAttribute("similarity", 0.9f);
    KYZUVariant value;
    key->attribute("similarity", value);
    EXPECT_FLOAT_EQ(value.getFloat(), 0.4f);

    // Written and read back by a new effect: equal maps; values are the
    // variants' JSON text; unknown names and texts that describe nothing
    // are ignored.
    const std::string text = kytest::jsonOf(*key);
    rapidjson::Document document = kytest::parsed(text);
    ASSERT_TRUE(document["gen"]["attr"]["similarity"].IsString());
    EXPECT_EQ(document["gen"]["g_type"].GetInt(), 1);
    // The name belongs to the blur effect, so a chroma key that reads this document has to leave
    // it out. The value refers to the literal without copying it, which works as a literal lives
    // as long as the program.
    document["gen"]["attr"].AddMember("radius", rapidjson::Value(R"({"type":2,"value":5})"),
                                      document.GetAllocator());
    document["gen"]["attr"]["smoothness"].SetString("not a variant");
    KYChromaKeyEffect read(mTrack, document);
    std::map<std::string, KYZUVariant> wanted = key->attributes();
    // The text put in above can't be read as a value, so the new effect is expected to keep its
    // own default, 0.07, and not the source's entry.
    wanted["smoothness"] = KYZUVariant(0.07);
    EXPECT_EQ(names(read), names(*key));
    for (const auto& [name, v] : wanted) {
        KYZUVariant seen;
        ASSERT_TRUE(read.attribute(name, seen)) << name;
        if (v.isColor()) {
            expectColour(seen.getColor(), Color(0, 0, 1, 1));
        } else {
            // Looser than the 1e-9 used for the defaults, since similarity was set as a float and
            // has been through text.
            EXPECT_NEAR(seen.getDouble(), v.getDouble(), 1e-6) << name;
        }
    }
    // Unlike a copy, an effect read from JSON keeps the id it was written with.
    EXPECT_EQ(read.uuid(), key->uuid());
    EXPECT_DOUBLE_EQ(read.duration(), 2.0);
    EXPECT_FLOAT_EQ(pushedInto<KYVideoEngine::Core::ChromaKeyEffect>(read)->similarity(), 400.0f);
}
