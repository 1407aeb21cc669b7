// A 3D layer's depth range follows the box its effects grow it to: a turned
// plane whose box widens reaches proportionally nearer and farther.
#include <gtest/gtest.h>

#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2.h"
#include "Render/Graph/RenderLayer.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

struct GrownCase {
    const char* layer;
    float widthFactor;  // grown width / content width
};

class GrownDepthRange : public ::testing::TestWithParam<GrownCase> {};

// The depth range of a 100 by 50 plane turned 60 degrees about the vertical
// axis through its centre, with the layer JSON's effects.
Vec2 depthRangeOf(const std::string& layerJson) {
    kytest::EffectFixture fixture(200, 100);
    kytest::FixtureLayer* layer = fixture.addLayer("plane", 100, 50);
    layer->load(kytest::parseJson(layerJson), &fixture.config());
    layer->setFlags(RenderLayer::kFlag3D, true);
    layer->setTransformAt(Vec3(50, 25, 0), Vec3(100, 50, 0), Vec3(0, 60, 0), Vec3(1, 1, 1), 0);
    Vec2 range;
    layer->depthRange(range, TimeUnit(int64_t{0}, 25.0), true);
    return range;
}

TEST_P(GrownDepthRange, SpansTheGrownBox) {
    const Vec2 plain = depthRangeOf("{}");
    const Vec2 grown = depthRangeOf(GetParam().layer);
    ASSERT_LT(plain.x(), plain.y());
    // The box grows about the content, so the centre's depth stays.
    EXPECT_NEAR(grown.x() + grown.y(), plain.x() + plain.y(), 1e-2f) << GetParam().layer;
    EXPECT_NEAR(grown.y() - grown.x(), GetParam().widthFactor * (plain.y() - plain.x()), 1e-2f)
        << GetParam().layer;
}

INSTANTIATE_TEST_SUITE_P(
    Effects, GrownDepthRange,
    ::testing::Values(
        GrownCase{R"({})", 1.0f},
        GrownCase{R"({"effects":[{"name":"ADBE Tile","data":[50,25,100,100,300,100,0,0,0]}]})", 3.0f},
        GrownCase{R"({"effects":[{"name":"ADBE Motion Blur","data":[0,10]}]})", 1.2f},
        GrownCase{R"({"effects":[{"name":"ADBE Corner Pin","data":[-50,0,150,0,-50,50,150,50]}]})", 2.0f}));

}  // namespace
