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
    // The name the effect answers, when it is not the one it was made by.
    const char* reports = nullptr;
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
    {"ZU_Gaussian_Blur", R"({"data":4})"},
    {"ADBE Gaussian Blur", R"({"data":20})", "ZU_Gaussian_Blur"},
    {"ADBE Gaussian Blur 2", R"({"data":2})", "ZU_Gaussian_Blur"},
    {"ADBE Fast Blur", R"({"data":9})", "ZU_Gaussian_Blur"},
    {"ADBE Box Blur2", R"({"data":0})", "ZU_Gaussian_Blur"},
    {"ZU_Chroma_Key", R"({"name":"ZU_Chroma_Key","data":[{"param_index":5,"type":5,"frames":1,"value":2},)"
                      R"({"param_index":6,"type":5,"frames":1,"value":3}]})"},
    {"ZU_Face_Touch", R"({"name":"ZU_Face_Touch","data":[{"param_index":1,"type":5,"frames":1,"value":5}]})"},
    {"ZU_Bilateral_Blur", R"({"data":5})"},
    {"ZU_Super_Frame", R"({"data":[6,"table","other",4,4,4,4,2,1,1,1,1,1]})"},
    {"ZU_Transition_Kit", R"({"name":"ZU_Transition_Kit","data":[
        {"param_index":1,"type":9,"frames":1,"value":"other"},
        {"param_index":3,"type":5,"frames":1,"value":50},
        {"param_index":23,"type":5,"frames":1,"value":20}]})"},
    {"ZU_Displacement_Map", R"({"name":"ZU_Displacement_Map","data":[
        {"param_index":2,"type":5,"frames":1,"value":2},
        {"param_index":16,"type":9,"frames":1,"value":"other"},
        {"param_index":25,"type":5,"frames":1,"value":10}]})"},
    {"ZU_Super_Pattern", R"({"name":"ZU_Super_Pattern","data":[
        {"param_index":1,"type":10,"frames":1,"value":4},
        {"param_index":2,"type":10,"frames":1,"value":4},
        {"param_index":3,"type":10,"frames":1,"value":11},
        {"param_index":5,"type":9,"frames":1,"value":"other"}]})"},
    {"ZU_Simple_Cylinder", R"({"name":"ZU_Simple_Cylinder","data":[
        {"param_index":1,"type":9,"frames":1,"value":"other"},
        {"param_index":2,"type":5,"frames":1,"value":10},
        {"param_index":3,"type":5,"frames":1,"value":12},
        {"param_index":4,"type":5,"frames":1,"value":8},
        {"param_index":5,"type":5,"frames":1,"value":2},
        {"param_index":7,"type":5,"frames":1,"value":100}]})"},
    {"ZU_Simple_Box", R"({"name":"ZU_Simple_Box","data":[
        {"param_index":3,"type":5,"frames":1,"value":1},
        {"param_index":4,"type":9,"frames":1,"value":"other"},
        {"param_index":5,"type":5,"frames":1,"value":50}]})"},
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
    const std::string reported = e.reports ? e.reports : e.matchName;
    EXPECT_EQ(effect->matchName(), reported);
    std::unique_ptr<RenderEffect> copy(effect->clone(other));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->matchName(), reported);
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
