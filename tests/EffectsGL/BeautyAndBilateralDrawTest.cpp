// The face beauty and the bilateral blur drawn through EGL, against CPU
// models of their programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/BilateralBlurEffect.h"
#include "Render/Effects/FaceTouch.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::Colour;
using kytest::Rgba;

namespace {

using Vec = std::array<float, 3>;

// The normal distribution's density, with 1 / sqrt(2 pi) rounded to five places. A sigma of zero
// would divide by zero.
float density(float x, float sigma) {
    return 0.39894f * std::exp(-0.5f * x * x / (sigma * sigma)) / sigma;
}

// Coordinates outside the picture are clamped to its edge, so a kernel at the border sees the edge
// pixels repeated.
Vec rgbOf(const kytest::RgbaImage& picture, int x, int y) {
    const uint8_t* p =
        picture.at(std::clamp(x, 0, picture.width() - 1), std::clamp(y, 0, picture.height() - 1));
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

float hueOf(const Vec& c) {
    const float hi = std::max({c[0], c[1], c[2]});
    const float lo = std::min({c[0], c[1], c[2]});
    const float d = hi - lo;
    // A grey has no hue and returns 0, which also avoids dividing by d = 0.
    if (d <= 0.0f) return 0.0f;
    float h = hi == c[0]   ? (c[1] - c[2]) / d
              : hi == c[1] ? 2.0f + (c[2] - c[0]) / d
                           : 4.0f + (c[0] - c[1]) / d;
    h /= 6.0f;
    // Reds with more blue than green come out negative and wrap to the top of the circle. The tone
    // (204, 96, 82) gives 14 / 122 / 6 = 0.019; with green and blue swapped it is -0.019, so
    // 0.981.
    return h < 0.0f ? h + 1.0f : h;
}

// The face beauty's program on the CPU, at pixel (x, y), whitening only.
Rgba faceTouchModel(const kytest::RgbaImage& picture, int x, int y, int width, float whiten, float range,
                    float skinHue) {
    const Vec centre = rgbOf(picture, x, y);
    Vec c = centre;
    float d = hueOf(centre) - skinHue;
    // Takes the shorter way round the circle: hue 0.98 against 0.05 differs by 0.93, which becomes
    // -0.07.
    if (std::fabs(d) > 0.5f) d -= d > 0 ? 1.0f : -1.0f;
    // The distance is scaled so that the opposite hue is 1, then eased over the last 0.01 below
    // the range. For the skin tones 0.031 / 0.5 = 0.062 is under 0.09, so t is 0 and they count
    // fully as skin.
    const float t = std::clamp((std::fabs(d) / 0.5f - (range - 0.01f)) / 0.01f, 0.0f, 1.0f);
    const float skin = 1.0f - t * t * (3.0f - 2.0f * t);
    // The skin value is a gate and not a blend: a pixel with any skin in it takes the whole
    // smoothed colour.
    if (skin > 0.0f && width >= 1) {
        // An even width loses one sample: 5 and 6 both give h = 2 and 25 samples.
        const int h = (width - 1) / 2;
        Vec sum{};
        float weights = 0.0f;
        for (int j = -h; j <= h; ++j) {
            for (int k = -h; k <= h; ++k) {
                const Vec s = rgbOf(picture, x + j, y + k);
                const float dd = (s[0] - centre[0]) * (s[0] - centre[0]) +
                                 (s[1] - centre[1]) * (s[1] - centre[1]) +
                                 (s[2] - centre[2]) * (s[2] - centre[2]);
                // The two densities are the same for all samples and cancel when the sum is
                // divided by the weights. What counts is the colour distance, with a sigma of 0.1,
                // and the pixel distance, with a sigma of 10.
                const float w = density(0, 10) * density(0, 10) * std::exp(-0.5f * dd / 0.01f) *
                                std::exp(-0.5f * float(j * j + k * k) / 100.0f);
                for (int i = 0; i < 3; ++i) sum[i] += s[i] * w;
                weights += w;
            }
        }
        for (int i = 0; i < 3; ++i) c[i] = sum[i] / weights;
    }
    if (whiten >= 1.0f) {
        // Taken once before the loop, since the channels change one after another inside it.
        const float l = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
        for (float& v : c) {
            // Each channel is screened with itself, which can only lighten it: 0.5 becomes 0.75.
            // The luminance then scales the step, so dark pixels move less.
            const float screen = 1.0f - (1.0f - v) * (1.0f - v);
            v = std::clamp(v + (screen - v) * whiten / 100.0f * l, 0.0f, 1.0f);
        }
    }
    const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return Rgba{byte(c[0]), byte(c[1]), byte(c[2]), picture.at(x, y)[3]};
}

// A checker of two skin tones of one hue (0.02), and blue.
kytest::RgbaImage skinChecker(bool mirroredHue = false) {
    return kytest::makePicture(16, 16, [mirroredHue](int x, int y) {
        // This blue has a hue near 0.65, which lies 0.4 from the skin hue round the circle and so
        // outside the ranges tried here.
        if (x >= 12) return Rgba{40, 60, 200, 255};
        const bool bright = (x + y) % 2 == 0;
        const uint8_t r = bright ? 204 : 179;
        const uint8_t g = bright ? 96 : 84;
        const uint8_t b = bright ? 82 : 71;
        return mirroredHue ? Rgba{r, b, g, 255} : Rgba{r, g, b, 255};
    });
}

class BeautyDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so mLayer is not used while it is
        // still null.
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mLayer = mFixture.addLayer("owner", 16, 16);
    }
    kytest::EffectFixture mFixture{16, 16};
    kytest::FixtureLayer* mLayer = nullptr;
};

TEST_F(BeautyDraw, SkinIsSmoothedAndWhitenedAsTheModelSays) {
    const kytest::RgbaImage picture = skinChecker();
    for (bool bottomUp : {false, true}) {
        FaceTouch effect(mLayer);
        // The blur is the one value set here. The other numbers given to the model (whitening 30,
        // range 0.1, hue 0.05) must match the effect's defaults.
        effect.setBlur(5);
        const kytest::RgbaImage out = mFixture.render(effect, mFixture.texture(picture, bottomUp));
        const kytest::RgbaImage model = kytest::makePicture(
            16, 16, [&](int x, int y) { return faceTouchModel(picture, x, y, 5, 30, 0.1f, 0.05f); });
        EXPECT_TRUE(kytest::picturesNear(out, model, 2)) << (bottomUp ? "bottom-up" : "top-down");
    }
}

TEST_F(BeautyDraw, TheSkinHueIsMatchedAroundTheHueCircle) {
    const struct {
        bool mirrored;  // hue 0.98 instead of 0.02
        float range;
        bool skin;
    } cases[] = {{false, 10, true}, {true, 10, false}, {true, 20, true}};
    // The plain tones lie at 0.062 and the mirrored ones at about 0.14 on the scaled distance, so
    // a range of 10 percent takes the first alone and 20 percent takes both.
    for (const auto& c : cases) {
        const kytest::RgbaImage picture = skinChecker(c.mirrored);
        FaceTouch effect(mLayer);
        // With whitening off, smoothing is the one change left to detect.
        effect.setWhiten(0);
        effect.setSkinRange(c.range);
        const kytest::RgbaImage out = mFixture.render(effect, mFixture.texture(picture));
        const bool smoothed = !kytest::picturesNear(out, picture, 1);
        EXPECT_EQ(smoothed, c.skin) << "mirrored " << c.mirrored << ", range " << c.range;
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 14, 8), kytest::pixelOf(picture, 14, 8), 0))
            << "blue is never skin";
    }
}

TEST_F(BeautyDraw, TheProgramIsBuiltAgainOnlyForANewKernelOrPassSet) {
    FaceTouch effect(mLayer);
    const GLTexture input = mFixture.texture(skinChecker());
    mFixture.render(effect, input, 0);
    EXPECT_EQ(effect.programBuilds(), 1u);
    // Both values keep the kernel the first frame was built with, and the whitening stays on, so
    // the key of the program does not change. Strength and range reach it without a new build.
    effect.setBlur(9.2f);
    effect.setBlur(9.8f);
    effect.setWhiten(60);
    effect.setSkinRange(30);
    mFixture.render(effect, input, 1);
    EXPECT_EQ(effect.programBuilds(), 1u);
    effect.setBlur(10.1f);
    mFixture.render(effect, input, 2);
    EXPECT_EQ(effect.programBuilds(), 2u);
    // A strength below 1 counts as off, so the set of passes is back where it was when the frame
    // is drawn.
    effect.setRedden(40);
    effect.setRedden(0.5f);
    mFixture.render(effect, input, 3);
    EXPECT_EQ(effect.programBuilds(), 2u) << "on and off again before the frame";
    // Width 30 gives h = 14 and 29 * 29 = 841 samples. The new kernel and the new pass cost one
    // build together, because building waits for the draw.
    effect.setBlur(30);
    effect.setPinking(40);
    mFixture.render(effect, input, 4);
    EXPECT_EQ(effect.programBuilds(), 3u) << "841 samples build and draw";
    // Blur below 1: only the colour passes act.
    FaceTouch flat(mLayer);
    flat.setBlur(0.5f);
    flat.setWhiten(0);
    EXPECT_TRUE(kytest::picturesNear(mFixture.render(flat, input), skinChecker(), 0));
}

class BilateralDraw : public BeautyDraw {};

TEST_F(BilateralDraw, SizeZeroPassesThroughAndAHardEdgeKeepsBothColours) {
    const kytest::RgbaImage edge = kytest::makePicture(16, 16, [](int x, int) {
        return x < 8 ? Rgba{0, 0, 0, 200} : Rgba{255, 255, 255, 100};
    });
    BilateralBlurEffect effect(mLayer);
    const GLTexture input = mFixture.texture(edge);
    // No size has been set yet, and the default of zero returns the input exactly.
    EXPECT_TRUE(kytest::picturesNear(mFixture.render(effect, input), edge, 0));
    effect.setBlurSize(9);
    // Black and white are too far apart in colour to weigh on each other, so the edge survives a
    // kernel that spans it.
    EXPECT_TRUE(kytest::picturesNear(mFixture.render(effect, input, 1), edge, 1)) << "alpha kept too";
    // Soft noise is smoothed.
    const kytest::RgbaImage noise = kytest::makePicture(16, 16, [](int x, int y) {
        // Greys from 120 to 144 in steps of 6, with 132 in the middle. Smoothing must bring the
        // picture closer to that flat grey.
        const uint8_t v = uint8_t(120 + ((x * 7 + y * 13) % 5) * 6);
        return Rgba{v, v, v, 255};
    });
    const kytest::RgbaImage smoothed = mFixture.render(effect, mFixture.texture(noise), 2);
    EXPECT_LT(smoothed.meanAbsDiff(kytest::solidPicture(16, 16, {132, 132, 132, 255})),
              noise.meanAbsDiff(kytest::solidPicture(16, 16, {132, 132, 132, 255})));
}

TEST_F(BilateralDraw, ATrackGeneratesAProgramPerChangeOfSize) {
    kytest::GraphTestTemplate folder;
    folder.writeData("sizes.json", "[3, 3, 5]");
    BilateralBlurEffect effect(mLayer);
    effect.load(kytest::parseJson(R"({"data": "sizes.json"})"), &folder.config());
    const GLTexture input = mFixture.texture(skinChecker());
    // Frames 0 and 1 both have size 3 and share one program.
    for (int64_t frame : {0, 1}) mFixture.render(effect, input, frame);
    EXPECT_EQ(effect.programBuilds(), 1u);
    // Frame 2 brings size 5 and the second build. Frames 3 and 4 lie past the end of the track and
    // keep its last size.
    for (int64_t frame : {2, 3, 4}) mFixture.render(effect, input, frame);
    EXPECT_EQ(effect.programBuilds(), 2u);
    EXPECT_FLOAT_EQ(effect.blurSize(), 5);
    mFixture.render(effect, input, -1);
    EXPECT_FLOAT_EQ(effect.blurSize(), 5) << "frame -1 takes the last size";
    EXPECT_EQ(effect.programBuilds(), 2u);
}

}  // namespace
