// Every effect that pictures another layer, by one rule: an owner that names
// itself is never brought to the time from its own chain nor asked for its
// frames, and two layers that name each other end in the blank texture
// instead of recursing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderEffect.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::numberParameter;
using kytest::textParameter;

namespace {

struct Referencing {
    const char* matchName;
    // The effect entry naming the layer with the uuid.
    std::function<std::string(const std::string& uuid)> entry;
};

const Referencing kEffects[] = {
    {"ZU_Transition_Kit",
     [](const std::string& uuid) {
         return kytest::definitionJson(
             "ZU_Transition_Kit", {textParameter(1, uuid), numberParameter(3, 100), numberParameter(8, 2)});
     }},
    {"ZU_Super_Frame",
     [](const std::string& uuid) {
         return R"({"data":[3,")" + uuid + R"(",")" + uuid + R"(",2,2,2,2,3,0,0,0,0,1]})";
     }},
    {"ZU_Displacement_Map",
     [](const std::string& uuid) {
         return kytest::definitionJson(
             "ZU_Displacement_Map", {numberParameter(2, 2), textParameter(16, uuid), numberParameter(21, 1)});
     }},
    {"ZU_Super_Pattern",
     [](const std::string& uuid) {
         return kytest::definitionJson(
             "ZU_Super_Pattern", {numberParameter(3, 11), textParameter(5, uuid), numberParameter(6, 3)});
     }},
    {"ZU_Simple_Cylinder",
     [](const std::string& uuid) {
         return kytest::definitionJson(
             "ZU_Simple_Cylinder",
             {textParameter(1, uuid), numberParameter(2, 8), numberParameter(3, 8), numberParameter(4, 8),
              numberParameter(5, 1), numberParameter(7, 100), numberParameter(11, 100),
              numberParameter(12, 100), numberParameter(25, 100), numberParameter(26, 100),
              numberParameter(27, 100)});
     }},
    {"ZU_Simple_Box",
     [](const std::string& uuid) {
         return kytest::definitionJson(
             "ZU_Simple_Box", {numberParameter(3, 1), textParameter(4, uuid), numberParameter(5, 100)});
     }},
};

class ReferencingEffects : public ::testing::TestWithParam<Referencing> {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    std::unique_ptr<RenderEffect> make(RenderLayer* owner, const std::string& uuid) {
        std::unique_ptr<RenderEffect> effect(RenderEffect::create(GetParam().matchName, owner));
        EXPECT_NE(effect, nullptr);
        if (effect) effect->load(kytest::parseJson(GetParam().entry(uuid)), nullptr);
        return effect;
    }

    kytest::EffectFixture mFixture{16, 16};
    const kytest::RgbaImage mPicture = kytest::solidPicture(16, 16, {200, 120, 40, 255});
};

TEST_P(ReferencingEffects, AnOwnerNamingItselfIsNeverUpdatedNorAskedForFrames) {
    kytest::FixtureLayer* owner = mFixture.addPictureLayer("owner", mPicture);
    std::unique_ptr<RenderEffect> effect = make(owner, "owner");
    ASSERT_NE(effect, nullptr);
    mFixture.render(*effect, mFixture.texture(mPicture));
    EXPECT_EQ(owner->updates(), 0);
    FrameRequestMap requests;
    effect->collectSourceFrames(TimeUnit(int64_t{0}, 25.0), requests);
    EXPECT_EQ(owner->frameRequests(), 0);
    // Another layer is asked for its frames.
    kytest::FixtureLayer* other = mFixture.addPictureLayer("other", mPicture);
    std::unique_ptr<RenderEffect> naming = make(owner, "other");
    naming->collectSourceFrames(TimeUnit(int64_t{0}, 25.0), requests);
    EXPECT_EQ(other->frameRequests(), 1);
    EXPECT_EQ(owner->frameRequests(), 0);
}

TEST_P(ReferencingEffects, TwoLayersNamingEachOtherEndInTheBlankTexture) {
    kytest::FixtureLayer* a = mFixture.addPictureLayer("a", mPicture);
    kytest::FixtureLayer* b = mFixture.addPictureLayer("b", mPicture);
    std::unique_ptr<RenderEffect> ofA = make(a, "b");
    std::unique_ptr<RenderEffect> ofB = make(b, "a");
    // The output an effect of a gives when b is not there at all.
    std::unique_ptr<RenderEffect> alone = make(a, "nobody");
    const GLTexture input = mFixture.texture(mPicture);
    const kytest::RgbaImage withoutB = mFixture.render(*alone, input);
    // Bringing either layer to the time draws its effect, as a composition
    // that shows the other would.
    kytest::RgbaImage innermost;
    int depth = 0;
    a->setOnUpdate([&] {
        ++depth;
        innermost = mFixture.render(*ofA, input);
    });
    b->setOnUpdate([&] {
        ++depth;
        mFixture.render(*ofB, input);
    });
    mFixture.render(*ofA, input);
    EXPECT_EQ(a->updates(), 1);
    EXPECT_EQ(b->updates(), 1);
    EXPECT_EQ(depth, 2);
    // The innermost draw of a's effect, inside the update of b, found b
    // being brought to the time and pictured it by the blank texture.
    EXPECT_TRUE(kytest::picturesNear(innermost, withoutB, 1));
}

INSTANTIATE_TEST_SUITE_P(AllReferencing, ReferencingEffects, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<Referencing>& info) {
                             std::string name = info.param.matchName;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
