// Runs of 3D layers: two translucent planes that cut through each other,
// peeled back to front or drawn with one depth buffer, and what ends a run.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderLayerStyle.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;
using kytest::DrawTestRoot;
using kytest::GLCallCounter;
using kytest::Rgba;
using kytest::rgbaNear;

namespace {

constexpr Rgba kRed{255, 0, 0, 153};
constexpr Rgba kBlue{0, 0, 255, 153};

// s over d, unpremultiplied, as the compositing pass blends.
Rgba over(const Rgba& s, const Rgba& d) {
    const double sa = s[3] / 255.0, da = d[3] / 255.0;
    const double f = sa + da * (1.0 - sa);
    Rgba out{};
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<uint8_t>(std::lround((1.0 - sa / f) * d[i] + sa / f * s[i]));
    out[3] = static_cast<uint8_t>(std::lround(f * 255.0));
    return out;
}

class ThreeDRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // A 40 by 40 plane through the composition's centre, turned about the
    // vertical axis.
    RenderAVLayer* plane(DrawTestRoot& t, const std::string& key, float degrees) {
        RenderAVLayer* layer = t.layer(key);
        layer->setFlags(RenderLayer::kFlag3D, true);
        layer->setTransformAt(Vec3(20, 20, 0), Vec3(32, 24, 0), Vec3(0, degrees, 0), Vec3(1, 1, 1), 0);
        return layer;
    }

    // Whether the turned plane's left half lies nearer the camera than the
    // flat one (the default camera looks from negative z).
    static bool leftNearer(RenderAVLayer* turned) {
        return turned->pixelWorldMatrixAt(0, false).transformPoint(Vec3(0, 20, 0)).z() < 0.0f;
    }
};

TEST_F(ThreeDRun, DepthPeelingBlendsIntersectingPlanesBackToFront) {
    DrawTestRoot t(64, 48);
    t.root().setOITEnabled(true);
    t.solid("red", 40, 40, kRed);
    t.solid("blue", 40, 40, kBlue);
    plane(t, "red", 0);
    RenderAVLayer* turned = plane(t, "blue", 60);
    t.renderFrame();
    const bool left = leftNearer(turned);
    const Rgba nearLeft = left ? over(kBlue, kRed) : over(kRed, kBlue);
    const Rgba nearRight = left ? over(kRed, kBlue) : over(kBlue, kRed);
    EXPECT_TRUE(rgbaNear(t.pixel(25, 24), nearLeft, 3));
    EXPECT_TRUE(rgbaNear(t.pixel(39, 24), nearRight, 3));
    EXPECT_TRUE(rgbaNear(t.pixel(14, 24), kRed, 3));
    // Far layer, near layer, then a pass that finds nothing left.
    EXPECT_EQ(t.root().lastPeelPassCount(), 3);
    // The clip planes are back for the next run.
    EXPECT_FLOAT_EQ(t.root().activeCamera()->nearPlane(), 1.0f);
    EXPECT_FLOAT_EQ(t.root().activeCamera()->farPlane(), 200000.0f);
}

TEST_F(ThreeDRun, WithoutPeelingOneDepthBufferServesTheRun) {
    GLCallCounter counter;
    DrawTestRoot t(64, 48);
    t.solid("red", 40, 40, kRed);
    t.solid("blue", 40, 40, kBlue);
    plane(t, "red", 0);
    RenderAVLayer* turned = plane(t, "blue", 60);
    t.renderFrame();
    t.renderFrame();
    // Where the later plane lies behind, the depth test keeps it out.
    const bool left = leftNearer(turned);
    EXPECT_TRUE(rgbaNear(t.pixel(left ? 25 : 39, 24), over(kBlue, kRed), 3));
    EXPECT_TRUE(rgbaNear(t.pixel(left ? 39 : 25, 24), kRed, 3));
    EXPECT_EQ(counter.created(GLCallCounter::Renderbuffer), 1u);
    EXPECT_EQ(counter.created(GLCallCounter::Query), 0u);
    EXPECT_EQ(t.root().lastPeelPassCount(), 0);
}

TEST_F(ThreeDRun, ALayerWithStylesEndsTheRun) {
    for (const bool styled : {false, true}) {
        SCOPED_TRACE(styled ? "styled" : "plain");
        GLCallCounter counter;
        DrawTestRoot t(64, 48);
        t.root().setOITEnabled(true);
        t.solid("red", 40, 40, kRed);
        t.solid("blue", 40, 40, kBlue);
        plane(t, "red", 0);
        RenderAVLayer* middle = plane(t, "blue", 30);
        plane(t, "red", -30);
        if (styled) {
            rapidjson::Document style;
            style.Parse(R"({"layerStyles": [{"name": "solidFill/enabled", "data": [0, 0, 0, 0, 0]}]})");
            middle->load(style, &t.config());
            ASSERT_EQ(middle->layerStyleCount(), 1u);
        }
        t.renderFrame();
        // Alone, each layer of the broken run keeps to the depth buffer.
        EXPECT_EQ(counter.created(GLCallCounter::Query), styled ? 0u : 1u);
        EXPECT_EQ(t.root().lastPeelPassCount() > 0, !styled);
    }
}

}  // namespace
