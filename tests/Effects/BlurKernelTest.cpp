// The Gaussian's tap counts, kernel and generated programs, shared by the
// blur effect and the key edge feather, and the blur's track without a GL
// context.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/Effects/GaussianKernel.h"
#include "Render/Effects/KeyEdgeFeather.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/TextCount.h"

using namespace KYVideoEngine::Core;

namespace {

using kytest::occurrences;

// Taps are counted on one side of the centre and are even, because they are read in pairs. A
// radius of 0.4 gives none. The count reaches 62 by radius 55 and stays there however large the
// radius grows.
TEST(BlurKernel, TapsFollowTheCutUpToRadius69AndHoldTheirPeakBeyond) {
    const struct {
        float radius;
        int taps;
    } table[] = {{0.4f, 0}, {1, 4},   {2, 6},   {3, 8},   {5, 12},  {6, 14},  {7, 16},   {10, 22},
                 {20, 36},  {50, 60}, {55, 62}, {62, 62}, {69, 62}, {80, 62}, {103, 62}, {120, 62}};
    for (const auto& row : table) EXPECT_EQ(gaussianSampleRadius(row.radius), row.taps) << row.radius;
}

// The four taps are a starting value and not what the rule gives: gaussianSampleRadius(2) is 6.
// Until the radius changes, a new blur keeps 4. The colour of -1 in each channel selects the plain
// ending.
TEST(BlurKernel, ANewBlurWritesRadius2WithFourTaps) {
    GaussianBlurEffect effect(nullptr);
    EXPECT_FLOAT_EQ(effect.radius(), 2.0f);
    EXPECT_EQ(effect.sampleRadius(), 4);
    const GaussianProgramText text = GaussianBlurEffect::programText(4, 2.0f, Color(-1, -1, -1, -1));
    // The offsets in the vertex stage, the weights in the fragment stage.
    for (const char* offset : {"1.40733", "3.29421"}) EXPECT_NE(text.vertex.find(offset), std::string::npos);
    // Taps 1 and 2 weigh exp(-1/8) = 0.8825 and exp(-1/2) = 0.6065 before scaling. Their pair is
    // read at (0.8825 + 2 * 0.6065) / 1.489 = 1.40733. Scaled by the centre's 0.204164, the pair
    // weighs 0.304005. Taps 3 and 4 give 3.29421 and 0.0939128 in the same way.
    for (const char* weight : {"0.204164", "0.304005", "0.0939128"})
        EXPECT_NE(text.fragment.find(weight), std::string::npos);
    // The centre and both sides of two pairs: 1 + 2 * 2 = 5.
    EXPECT_NE(text.vertex.find("blurCoordinates[5]"), std::string::npos);
    EXPECT_NE(text.fragment.find("sum.rgb / sum.a"), std::string::npos) << "the plain ending";
}

TEST(BlurKernel, SevenPairsTravelFromTheVertexStageTheRestArePerFragment) {
    // Radius 6: 14 taps, 7 pairs, all in the vertex stage.
    const GaussianProgramText six = gaussianProgramText(gaussianSampleRadius(6), 6, GaussianEnding::Plain);
    // The centre and both sides of seven pairs: 1 + 2 * 7 = 15. This is the most the vertex stage
    // passes on, so the array has the same size for radius 7.
    EXPECT_NE(six.vertex.find("blurCoordinates[15]"), std::string::npos);
    EXPECT_EQ(occurrences(six.vertex, "stepSize * "), 14u);
    // The fragment stage declares a step size just when pairs are left over for it, and here there
    // are none.
    EXPECT_EQ(six.fragment.find("highp vec2 stepSize"), std::string::npos);
    // Radius 7: 16 taps, the eighth pair per fragment.
    const GaussianProgramText seven = gaussianProgramText(gaussianSampleRadius(7), 7, GaussianEnding::Plain);
    EXPECT_NE(seven.vertex.find("blurCoordinates[15]"), std::string::npos);
    EXPECT_EQ(occurrences(seven.vertex, "stepSize * "), 14u);
    EXPECT_EQ(occurrences(seven.fragment, "blurCoordinates[0] + stepSize * "), 1u);
    EXPECT_EQ(occurrences(seven.fragment, "blurCoordinates[0] - stepSize * "), 1u);
    // A feather of radius 10: 22 taps, 11 pairs, 7 and 4.
    const GaussianProgramText ten =
        gaussianProgramText(gaussianSampleRadius(10), 10, GaussianEnding::Feather);
    EXPECT_EQ(gaussianSampleRadius(10), 22);
    EXPECT_EQ(occurrences(ten.vertex, "stepSize * "), 14u);
    EXPECT_EQ(occurrences(ten.fragment, "blurCoordinates[0] + stepSize * "), 4u);
    EXPECT_EQ(ten.vertex.find("flip"), std::string::npos)
        << "the feather's coordinates are taken as they are";
}

TEST(BlurKernel, TheKernelSumsToOneAndEveryPairLiesBetweenItsTaps) {
    for (int radius : {1, 2, 5, 20, 69, 200}) {
        const GaussianKernel kernel =
            GaussianKernel::make(gaussianSampleRadius(float(radius)), float(radius));
        // The centre counts once and each pair twice, as its weight applies on both sides. The sum
        // must be 1 or the blur would brighten or darken the picture; this also covers radius 200,
        // where the taps are held at 62.
        double total = kernel.centreWeight;
        for (int k = 0; k < kernel.pairs(); ++k) {
            total += 2.0 * kernel.weights[size_t(k)];
            // Pair k stands for the taps 2k + 1 and 2k + 2. A point strictly between them lets one
            // linearly filtered read fetch both in the right proportion.
            EXPECT_GT(kernel.offsets[size_t(k)], 2 * k + 1) << radius;
            EXPECT_LT(kernel.offsets[size_t(k)], 2 * k + 2) << radius;
        }
        EXPECT_NEAR(total, 1.0, 1e-9) << radius;
    }
}

// With no taps there is nothing to sum, so each ending has a program of its own: the plain one
// passes the texel through, and the silhouette one paints the given colour with the texel's alpha.
TEST(BlurKernel, WithoutTapsThePlainProgramCopiesAndTheSilhouetteKeepsAlpha) {
    const GaussianProgramText plain = gaussianProgramText(0, 0, GaussianEnding::Plain);
    EXPECT_NE(plain.fragment.find("gl_FragColor = texel;"), std::string::npos);
    const GaussianProgramText silhouette = gaussianProgramText(0, 0, GaussianEnding::Silhouette);
    EXPECT_NE(silhouette.fragment.find("vec4(color.rgb, texel.a)"), std::string::npos);
}

TEST(BlurKernel, NumbersAreWrittenWithoutTheHostLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // German writes a decimal comma, and "0,204164" in a shader would no longer be one number.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    const GaussianProgramText text = gaussianProgramText(4, 2.0f, GaussianEnding::Plain);
    // Restored before the check, so that the rest of the process does not go on with the German
    // locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_NE(text.fragment.find("0.204164"), std::string::npos);
}

TEST(BlurKernel, TheFeatherStartsAtRadius2WithFourTapsAndTakesTheRuleOnAChange) {
    KeyEdgeFeather feather;
    feather.setRadius(2.0f);
    EXPECT_EQ(feather.sampleRadius(), 4) << "the same whole radius: nothing changes";
    // A real change, so the rule applies; for radius 1 it also happens to give 4.
    feather.setRadius(1.0f);
    EXPECT_EQ(feather.sampleRadius(), 4);
    // The radius is kept as a whole number, 10, and the 22 taps follow from that. In the same way
    // 0.4 below becomes 0 and leaves no taps.
    feather.setRadius(10.4f);
    EXPECT_FLOAT_EQ(feather.radius(), 10.0f);
    EXPECT_EQ(feather.sampleRadius(), 22);
    feather.setRadius(0.4f);
    EXPECT_EQ(feather.sampleRadius(), 0);
}

TEST(BlurKernel, RadiiLoadAsOneNumberOrAFileOfNumbersNeverAnInlineArray) {
    GaussianBlurEffect one(nullptr);
    one.load(kytest::parseJson(R"({"data": 8})"), nullptr);
    EXPECT_EQ(one.radiusCount(), 1u);
    EXPECT_FALSE(one.isAnimated());
    // A single radius serves every frame, so frame 5 still reads 8.
    one.update(TimeUnit(int64_t{5}, 25.0));
    EXPECT_FLOAT_EQ(one.radius(), 8.0f);
    EXPECT_EQ(one.sampleRadius(), 18);

    kytest::GraphTestTemplate folder;
    folder.writeData("radii.json", "[2, 4, \"x\", 6]");
    GaussianBlurEffect track(nullptr);
    track.load(kytest::parseJson(R"({"data": "radii.json"})"), &folder.config());
    EXPECT_TRUE(track.isAnimated());
    // The string is skipped, which leaves 2, 4, 6. Frames past the end hold the last radius, so 3
    // and 40 both give 6.
    const std::pair<int64_t, float> frames[] = {{0, 2}, {1, 4}, {2, 6}, {3, 6}, {40, 6}};
    for (const auto& [frame, radius] : frames) {
        track.update(TimeUnit(frame, 25.0));
        EXPECT_FLOAT_EQ(track.radius(), radius) << frame;
    }
    // A second load appends.
    track.load(kytest::parseJson(R"({"data": 3.7})"), nullptr);
    // Three radii from the file and one more. Frame 3, which held the 6 before, now has an entry
    // of its own.
    EXPECT_EQ(track.radiusCount(), 4u);
    track.update(TimeUnit(int64_t{3}, 25.0));
    EXPECT_FLOAT_EQ(track.radius(), 3.0f) << "the whole part";

    GaussianBlurEffect inline_(nullptr);
    // None of the three loads adds a radius: an inline array, a file that does not exist and a
    // definition without "data". With an empty list an update leaves the starting radius of 2.
    inline_.load(kytest::parseJson(R"({"data": [2, 4]})"), nullptr);
    inline_.load(kytest::parseJson(R"({"data": "missing.json"})"), &folder.config());
    inline_.load(kytest::parseJson(R"({"other": 3})"), nullptr);
    EXPECT_EQ(inline_.radiusCount(), 0u);
    inline_.update(TimeUnit(int64_t{0}, 25.0));
    EXPECT_FLOAT_EQ(inline_.radius(), 2.0f);
}

// A copy at the starting radius of 2 keeps the four taps, where the rule would give 6. At radius
// 10 it gets the rule's 22. The colour is copied too, while the copy begins without a shader.
TEST(BlurKernel, ACloneRederivesTapsUnlessItsRadiusIsTheFirstOne) {
    GaussianBlurEffect fresh(nullptr);
    GaussianBlurEffect freshCopy(fresh);
    EXPECT_EQ(freshCopy.sampleRadius(), 4);
    GaussianBlurEffect set(nullptr);
    set.setRadius(10);
    set.setColor(Color(1, 0, 0, 1));
    GaussianBlurEffect copy(set);
    EXPECT_FLOAT_EQ(copy.radius(), 10.0f);
    EXPECT_EQ(copy.sampleRadius(), 22);
    EXPECT_EQ(copy.color(), Color(1, 0, 0, 1));
    EXPECT_EQ(copy.shader(), nullptr);
    EXPECT_EQ(copy.matchName(), "ZU_Gaussian_Blur");
}

}  // namespace
