// Every registered image effect, by match name: created for a layer, loaded
// from a minimal entry, cloned for another layer, drawn at 32 by 32 and
// destroyed, with no GL error at any step. A new effect adds one line to
// tests/support/RegisteredEffects.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderEffect.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/RegisteredEffects.h"

using namespace KYVideoEngine::Core;

namespace {

const char* glErrorAfter(const char* step) {
    const unsigned error = openGLSuite()->glGetError();
    return error == GL_NO_ERROR ? nullptr : step;
}

class EffectRegistrySmoke : public ::testing::TestWithParam<kytest::RegisteredEffect> {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

TEST_P(EffectRegistrySmoke, MakesLoadsClonesDrawsAndFrees) {
    const kytest::RegisteredEffect& e = GetParam();
    kytest::EffectFixture fixture(32, 32);
    const kytest::RgbaImage picture = kytest::solidPicture(32, 32, {200, 100, 50, 255});
    const kytest::RegisteredEffectLayers layers = kytest::addRegisteredEffectLayers(fixture, picture);
    kytest::FixtureLayer* owner = layers.owner;
    kytest::FixtureLayer* other = layers.other;
    const GLTexture input = fixture.texture(picture);
    openGLSuite()->glGetError();

    std::unique_ptr<RenderEffect> effect(RenderEffect::create(e.matchName, owner));
    ASSERT_NE(effect, nullptr) << e.matchName << " is not registered";
    effect->load(kytest::parseJson(e.entry), &fixture.config());
    const std::string answers = e.answers ? e.answers : e.matchName;
    EXPECT_EQ(effect->matchName(), answers);
    std::unique_ptr<RenderEffect> copy(effect->clone(other));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->matchName(), answers);
    EXPECT_EQ(copy->owner(), other);
    EXPECT_EQ(glErrorAfter("create, load, clone"), nullptr);

    const kytest::RgbaImage drawn = fixture.render(*effect, input);
    EXPECT_EQ(drawn.width(), 32);
    EXPECT_EQ(drawn.height(), 32);
    EXPECT_EQ(glErrorAfter("draw"), nullptr);
    EXPECT_EQ(fixture.render(*copy, input).width(), 32);
    EXPECT_EQ(glErrorAfter("draw of the clone"), nullptr);
    effect.reset();
    copy.reset();
    EXPECT_EQ(glErrorAfter("destroy"), nullptr);
}

// The registry holds the table's names and no other, the test stand-ins
// (named "TEST...") aside; the effects their users make directly are not
// in it.
TEST(EffectRegistry, HoldsExactlyTheTableOfMatchNames) {
    std::set<std::string> registered;
    for (const auto& [name, creator] : RenderEffect::createMap()) {
        if (name.rfind("TEST", 0) != 0) registered.insert(name);
    }
    std::set<std::string> table;
    for (const kytest::RegisteredEffect& e : kytest::registeredEffects())
        EXPECT_TRUE(table.insert(e.matchName).second) << e.matchName << " is in the table twice";
    EXPECT_EQ(registered, table);
    // 39 classes: the Gaussian blur has five names, the corner pin three and
    // the Bezier warp two.
    EXPECT_EQ(table.size(), 46u);
    for (const char* direct : {"ZU_TrackMatte", "ZU_MULTIPLE_COLOR_KEY"}) {
        EXPECT_EQ(RenderEffect::createMap().count(direct), 0u) << direct;
        EXPECT_EQ(RenderEffect::cloneMap().count(direct), 0u) << direct;
    }
}

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectRegistrySmoke, ::testing::ValuesIn(kytest::registeredEffects()),
                         [](const ::testing::TestParamInfo<kytest::RegisteredEffect>& info) {
                             std::string name = info.param.matchName;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
