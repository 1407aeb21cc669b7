// Every registered image effect, by match name: created for a layer, loaded
// from a minimal entry, cloned for another layer, drawn at 32 by 32 and
// destroyed, with no GL error at any step. A new effect adds one line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderEffect.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

struct SmokeEntry {
    const char* matchName;
    // The effect entry of a layer; "layer" 0 names the fixture's table layer.
    const char* entry;
};

const SmokeEntry kEffects[] = {
    {"ZU_Multi_Color_Adjust", R"({})"},
    {"ZU_Look_Up_Image", R"({"data":{"layer":0,"type":1,"intensity":100}})"},
    {"ZU_Contrast", R"({"data":[1.2,5]})"},
    {"ZU_Gamma", R"({"data":1.5})"},
    {"ZU_Hue_And_Saturation", R"({"data":[30,0.8]})"},
    {"ZU_Color_Channel_Adjustment", R"({"data":[0.2,0,-0.2,1]})"},
    {"ZU_Level_Adjustment", R"({})"},
    {"ADBE Tint", R"({"data":[0,0,0,1,1,1,1,1,0.5]})"},
    {"ADBE Tritone", R"({"data":[0,0,0,1,0.5,0.5,0.5,1,1,1,1,1,0.5]})"},
    {"ZU_Vignette", R"({"data":[16,16,0,0,0,1,30,60]})"},
    {"ADBE Remove Color Matting", R"({"data":[0,0,0,1]})"},
    {"ZU_Super_Mosaic", R"({"data":[1,4,1,0,1,0,0,0,1,30,2,45,1]})"},
    {"ZU_Super_Glitch", R"({"data":[2,1]})"},
    {"CC Radial Blur", R"({"name":"CC Radial Blur","data":[{"param_index":1,"type":5,"frames":1,"value":1},
        {"param_index":2,"type":5,"frames":1,"value":50},{"param_index":4,"type":3,"frames":1,"value":[16,16]}]})"},
    {"ZU_Shape_Echo", R"({"name":"ZU_Shape_Echo","data":[{"param_index":2,"type":5,"frames":1,"value":8},
        {"param_index":4,"type":3,"frames":1,"value":[16,16]}]})"},
    {"ZU_Half_Tone", R"({"name":"ZU_Half_Tone","data":[{"param_index":1,"type":5,"frames":1,"value":6},
        {"param_index":8,"type":5,"frames":1,"value":100}]})"},
    {"ZU_Lego", R"({"name":"ZU_Lego","data":[{"param_index":1,"type":5,"frames":1,"value":8}]})"},
    {"ZU_Money_Filter",
     R"({"name":"ZU_Money_Filter","data":[{"param_index":3,"type":5,"frames":1,"value":50}]})"},
    {"ZU_Fill", R"({"name":"ZU_Fill","data":[{"param_index":1,"type":5,"frames":1,"value":2},
        {"param_index":10,"type":5,"frames":1,"value":4},{"param_index":11,"type":5,"frames":1,"value":1},
        {"param_index":4,"type":3,"frames":1,"value":[32,0]},{"param_index":20,"type":5,"frames":1,"value":100}]})"},
    {"ZU_Face_ReShape", R"({})"},
    {"ZU_Face_Landmark_Display", R"({})"},
    {"ZU_EdgeChokerEffect", R"({})"},
};

const char* glErrorAfter(const char* step) {
    const unsigned error = openGLSuite()->glGetError();
    return error == GL_NO_ERROR ? nullptr : step;
}

class EffectRegistrySmoke : public ::testing::TestWithParam<SmokeEntry> {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

TEST_P(EffectRegistrySmoke, MakesLoadsClonesDrawsAndFrees) {
    const SmokeEntry& e = GetParam();
    kytest::EffectFixture fixture(32, 32);
    const kytest::RgbaImage picture = kytest::solidPicture(32, 32, {200, 100, 50, 255});
    kytest::FixtureLayer* owner = fixture.addPictureLayer("owner", picture);
    kytest::FixtureLayer* other = fixture.addPictureLayer("other", picture);
    fixture.addPictureLayer("table", kytest::solidPicture(512, 512, {10, 20, 30, 255}));
    const GLTexture input = fixture.texture(picture);
    openGLSuite()->glGetError();

    std::unique_ptr<RenderEffect> effect(RenderEffect::create(e.matchName, owner));
    ASSERT_NE(effect, nullptr) << e.matchName << " is not registered";
    effect->load(kytest::parseJson(e.entry), &fixture.config());
    EXPECT_EQ(effect->matchName(), e.matchName);
    std::unique_ptr<RenderEffect> copy(effect->clone(other));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->matchName(), e.matchName);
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

INSTANTIATE_TEST_SUITE_P(AllEffects, EffectRegistrySmoke, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<SmokeEntry>& info) {
                             std::string name = info.param.matchName;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
