// Effects that change a layer's box, named by its JSON, draw beyond the
// layer's own box when the composition draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Render/Core/Mat4.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

// The box of the covered pixels: left, top, right, bottom (exclusive).
struct Covered {
    // The box starts inside out, so the first covered pixel sets all four sides through min and
    // max. A blank frame keeps these values and matches no expected box.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool operator==(const Covered&) const = default;
};

// GoogleTest prints the box through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Covered& c) {
    return out << "(" << c.left << ", " << c.top << ") .. (" << c.right << ", " << c.bottom << ")";
}

class BoundsChainDraw : public ::testing::TestWithParam<std::pair<const char*, Covered>> {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

TEST_P(BoundsChainDraw, TheLayerDrawsOverItsGrownBox) {
    kytest::EffectFixture fixture(64, 64);
    kytest::FixtureLayer* layer =
        fixture.addPictureLayer("content", kytest::solidPicture(16, 16, {200, 120, 40, 255}));
    // The 16 by 16 picture covers 24 to 40 on both axes before any effect.
    layer->setPositionAt(Vec3(24, 24, 0), 0);
    layer->load(kytest::parseJson(GetParam().first), &fixture.config());
    fixture.root().setCurrentTime(TimeUnit(int64_t{0}, 25.0));
    fixture.root().renderFrame(GLTexture());
    const kytest::RgbaImage frame =
        kytest::texturePicture(fixture.root().outputTexture(), fixture.width(), fixture.height());
    Covered covered;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Nearly transparent pixels do not count as covered, so a faint soft edge cannot widen
            // the box.
            if (kytest::pixelOf(frame, x, y)[3] < 8) continue;
            covered.left = std::min(covered.left, x);
            covered.top = std::min(covered.top, y);
            covered.right = std::max(covered.right, x + 1);
            covered.bottom = std::max(covered.bottom, y + 1);
        }
    }
    EXPECT_EQ(covered, GetParam().second) << GetParam().first;
}

// Boxes are the effect's own plus 24. The pin's -8 to 24 becomes 16 to 48. The tile is 200 by 150
// percent of 16 around (8, 8), so 32 by 24 from (16, 20). The blur of 8 adds 4 above and below. In
// the last case the tile takes half of the pin's 32 by 32 box, not of the layer's, which gives 24
// to 40 again.
INSTANTIATE_TEST_SUITE_P(
    GrowingEffects, BoundsChainDraw,
    ::testing::Values(
        std::pair{R"({})", Covered{24, 24, 40, 40}},
        std::pair{R"({"effects":[{"name":"ADBE Corner Pin","data":[-8,-8,24,-8,-8,24,24,24]}]})",
                  Covered{16, 16, 48, 48}},
        std::pair{R"({"effects":[{"name":"ADBE Tile","data":[8,8,100,100,200,150,0,0,0]}]})",
                  Covered{16, 20, 48, 44}},
        std::pair{
            R"({"effects":[{"name":"VIDEOCOPILOT VCReflect","data":[0,16,0,100,0.5,0,1,1,1,1,100,1,0,0,0,1]}]})",
            Covered{24, 24, 40, 56}},
        std::pair{R"({"effects":[{"name":"ADBE Motion Blur","data":[0,8]}]})", Covered{24, 20, 40, 44}},
        std::pair{R"({"effects":[{"name":"ADBE Corner Pin","data":[-8,-8,24,-8,-8,24,24,24]},
                                  {"name":"ADBE Tile","data":[16,16,50,50,50,50,0,0,0]}]})",
                  Covered{24, 24, 40, 40}}));

}  // namespace
