// The cylinder's and the box's pixels through their own cameras.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/SimpleBox.h"
#include "Render/Effects/SimpleCylinder.h"
#include "Render/GL/OpenGLSuite.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::DefinitionParameter;
using kytest::numberParameter;
using kytest::Rgba;
using kytest::textParameter;

namespace {

// Wraps pictures of other layers round a cylinder and onto the faces of a box, then checks single
// pixels on the shape and beside it. The effects find those layers by name, so a test adds them to
// the fixture before it draws. The input texture's own colour is not expected in any result, yet
// the input must exist: with an empty one the effects draw nothing. Some tests draw the same
// effect twice, to show that neither the first picture nor the first size is carried over.
constexpr int kSize = 64;
constexpr Rgba kClear{0, 0, 0, 0};

class SpaceWrapDraw : public ::testing::Test {
protected:
    // The context is checked before the texture is made, because making a texture needs one.
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        // This dark grey differs from the colours the tests expect, so input showing through would
        // fail a check.
        mInput = mFixture.texture(kytest::solidPicture(kSize, kSize, {9, 9, 9, 255}));
    }

    kytest::EffectFixture mFixture{kSize, kSize};
    // Empty until SetUp fills it, so that no texture is made when the test is skipped.
    GLTexture mInput;
};

TEST_F(SpaceWrapDraw, TheCylinderShowsItsLayerAndAnEmptyInputLeavesTheOutputCleared) {
    mFixture.addPictureLayer("picture", kytest::solidPicture(16, 32, {40, 200, 90, 255}));
    SimpleCylinder cylinder(mFixture.addLayer("owner", kSize, kSize));
    cylinder.load(kytest::parseJson(kytest::definitionJson(
                      "ZU_Simple_Cylinder",
                      {textParameter(1, "picture"), numberParameter(2, 12), numberParameter(3, 12),
                       numberParameter(4, 16), numberParameter(5, 2), numberParameter(7, 100),
                       numberParameter(11, 100), numberParameter(12, 100), numberParameter(25, 100),
                       numberParameter(26, 100), numberParameter(27, 100)})),
                  nullptr);
    const kytest::RgbaImage out = mFixture.render(cylinder, mInput);
    // The mesh takes the size of the pictured layer, 16 by 32, and not the 64 by 64 of the owner
    // or the input.
    EXPECT_EQ(cylinder.meshSize(), Vec2i(16, 32));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 32, 32), {40, 200, 90, 255}));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 2, 32), kClear)) << "beyond the radius";
    // A picture 32 high about the middle row 32 reaches from about row 16 to 48, so row 2 is well
    // clear of it.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 32, 2), kClear)) << "above the layer's height";
    // The same again with no input: nothing drawn.
    const kytest::RgbaImage empty = mFixture.render(cylinder, GLTexture());
    EXPECT_TRUE(kytest::picturesNear(empty, kytest::solidPicture(kSize, kSize, kClear), 0));
}

// Each face its own colour; face i enabled with layer "face<i>".
std::vector<DefinitionParameter> boxFaces() {
    std::vector<DefinitionParameter> parameters;
    for (int i = 0; i < 6; ++i) {
        // A face takes five parameter numbers, of which three are set: face 0 has 3, 4 and 5, face
        // 2 has 13, 14 and 15, face 5 has 28, 29 and 30.
        parameters.push_back(numberParameter(5 * i + 3, 1));
        parameters.push_back(textParameter(5 * i + 4, "face" + std::to_string(i)));
        parameters.push_back(numberParameter(5 * i + 5, 100));
    }
    return parameters;
}

Rgba faceColour(int face) {
    // Red rises by 40 a face, from 20 to 220, and green falls from 230 to 80, so the values fit a
    // byte and no two faces look alike.
    return Rgba{static_cast<uint8_t>(40 * face + 20), static_cast<uint8_t>(230 - 30 * face),
                static_cast<uint8_t>(face % 2 ? 200 : 60), 255};
}

TEST_F(SpaceWrapDraw, TheFrontFaceShowsItsLayerAndTheDepthStorageFollowsTheOutput) {
    // With six differently coloured faces present, the front colour in the middle also shows that
    // no face behind was drawn over it.
    for (int i = 0; i < 6; ++i) {
        mFixture.addPictureLayer("face" + std::to_string(i), kytest::solidPicture(8, 8, faceColour(i)));
    }
    kytest::FixtureLayer* owner = mFixture.addLayer("owner", 32, 32);
    SimpleBox box(owner);
    box.load(kytest::parseJson(kytest::definitionJson("ZU_Simple_Box", boxFaces())), nullptr);
    const kytest::RgbaImage small = mFixture.render(box, mInput);
    ASSERT_EQ(small.width(), 32);
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(small, 16, 16), faceColour(SimpleBox::Front)));
    EXPECT_EQ(box.depthBuffer().width(), 32);
    // The output grows: the faces still draw beyond the first size.
    owner->setContentSize(kSize, kSize);
    // The same box is drawn again, so its depth storage has to grow from 32 to 64 with the output.
    const kytest::RgbaImage large = mFixture.render(box, mInput, 1);
    ASSERT_EQ(large.width(), kSize);
    EXPECT_EQ(box.depthBuffer().width(), kSize);
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(large, 32, 32), faceColour(SimpleBox::Front)));
    // Column 44 and row 40 both lie outside the first 32 by 32, where depth storage of the old
    // size would not reach.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(large, 44, 40), faceColour(SimpleBox::Front)));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(large, 2, 2), kClear));
    // The depth test and blending are off again afterwards.
    EXPECT_FALSE(openGLSuite()->glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(openGLSuite()->glIsEnabled(GL_BLEND));
}

TEST_F(SpaceWrapDraw, FacesWithoutAPictureAreSkippedAndNoInputDrawsNothing) {
    // This layer exists but has no picture, unlike "nobody" below, which is not added at all.
    mFixture.addLayer("nothing", 8, 8);
    mFixture.addPictureLayer("picture", kytest::solidPicture(8, 8, {255, 0, 0, 255}));
    kytest::FixtureLayer* owner = mFixture.addLayer("owner", 32, 32);
    // Sets the same three numbers that boxFaces uses for face 0 and leaves the other faces out.
    const auto frontOnly = [](const std::string& key) {
        return kytest::definitionJson(
            "ZU_Simple_Box", {numberParameter(3, 1), textParameter(4, key), numberParameter(5, 100)});
    };
    SimpleBox box(owner);
    box.load(kytest::parseJson(frontOnly("nothing")), nullptr);
    mFixture.render(box, mInput);
    EXPECT_EQ(box.drawnTriangles(), 0) << "a layer without a source has no texture";
    SimpleBox shown(owner);
    shown.load(kytest::parseJson(frontOnly("picture")), nullptr);
    mFixture.render(shown, mInput);
    // One face is one rectangle, made of two triangles.
    EXPECT_EQ(shown.drawnTriangles(), 2);
    // A missing layer draws its face with the blank texture.
    SimpleBox missing(owner);
    missing.load(kytest::parseJson(frontOnly("nobody")), nullptr);
    mFixture.render(missing, mInput);
    EXPECT_EQ(missing.drawnTriangles(), 2);
    const kytest::RgbaImage empty = mFixture.render(shown, GLTexture(), 1);
    // The count is that of the latest draw: it was 2 for this same box and falls to 0 when the
    // input is empty.
    EXPECT_EQ(shown.drawnTriangles(), 0);
    EXPECT_TRUE(kytest::picturesNear(empty, kytest::solidPicture(32, 32, kClear), 0));
}

}  // namespace
