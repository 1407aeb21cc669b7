// The face beauty's and the bilateral blur's generated programs and setters,
// without a GL context.
#include <gtest/gtest.h>

#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/BilateralBlurEffect.h"
#include "Render/Effects/FaceTouch.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/TextCount.h"

using namespace KYVideoEngine::Core;

namespace {

using kytest::occurrences;

// The kernel width is the blur's whole part, lowered to an odd number when the samples are
// counted: 10 counts as 9 and gives 81, 30 counts as 29 and gives 841. Below 1 there is no kernel,
// so 0.9 gives no samples.
TEST(FaceTouchProgram, TheKernelHasTheSquareOfItsOddWidthInSamples) {
    const struct {
        float blur;
        int samples;
    } table[] = {{0, 0}, {0.9f, 0}, {1, 1}, {2, 1}, {3, 9}, {9, 81}, {10, 81}, {30, 841}};
    for (const auto& row : table) {
        FaceTouch effect(nullptr);
        effect.setBlur(row.blur);
        const FaceTouch::ProgramKey key = effect.programKey();
        EXPECT_EQ(FaceTouch::sampleCount(key.kernelWidth), row.samples) << row.blur;
        const std::string text = FaceTouch::fragmentSource(key);
        // The generated text holds one sampling statement per sample instead of a loop, so
        // counting the statement counts the samples.
        EXPECT_EQ(occurrences(text, "s = texture2D(videoTexture"), size_t(row.samples)) << row.blur;
    }
}

TEST(FaceTouchProgram, TheDefaultsWhitenOnlyAndTheBlursWholePartKeysTheProgram) {
    FaceTouch effect(nullptr);
    EXPECT_FLOAT_EQ(effect.blur(), 9);
    EXPECT_FLOAT_EQ(effect.whiten(), 30);
    EXPECT_FLOAT_EQ(effect.skinRange(), 10);
    EXPECT_FLOAT_EQ(effect.skinHue(), 0.05f);
    EXPECT_EQ(effect.matchName(), "");
    FaceTouch::ProgramKey key = effect.programKey();
    EXPECT_EQ(key.kernelWidth, 9);
    EXPECT_TRUE(key.whiten);
    EXPECT_FALSE(key.redden);
    EXPECT_FALSE(key.pinking);

    effect.setBlur(9.2f);
    const FaceTouch::ProgramKey at92 = effect.programKey();
    effect.setBlur(9.8f);
    EXPECT_TRUE(effect.programKey() == at92) << "9.2 to 9.8 keeps the program";
    // The key holds the whole part before it is made odd. 9 and 10 both take 81 samples, yet they
    // are different keys and so different programs.
    effect.setBlur(10.1f);
    EXPECT_FALSE(effect.programKey() == at92) << "9.8 to 10.1 builds another";
    effect.setBlur(45);
    EXPECT_FLOAT_EQ(effect.blur(), 30);

    // Whitening enters the program somewhere above 0.5 and at the latest at 1. Below that its
    // lines are left out of the text, while the setter still keeps the value.
    effect.setWhiten(0.5f);
    EXPECT_FALSE(effect.programKey().whiten);
    EXPECT_FLOAT_EQ(effect.whiten(), 0.5f) << "its uniform is still set";
    EXPECT_EQ(FaceTouch::fragmentSource(effect.programKey()).find("whitening * luma"), std::string::npos);
    effect.setWhiten(1);
    EXPECT_TRUE(effect.programKey().whiten);
    EXPECT_NE(FaceTouch::fragmentSource(effect.programKey()).find("whitening * luma"), std::string::npos);
    effect.setRedden(40);
    // Held to 100. Redden and pinking each bring their own lines into the text once they are set.
    effect.setPinking(140);
    EXPECT_FLOAT_EQ(effect.pinking(), 100);
    const std::string text = FaceTouch::fragmentSource(effect.programKey());
    EXPECT_NE(text.find("redden * t5"), std::string::npos);
    EXPECT_NE(text.find("pinking * luma"), std::string::npos);
    // The hue is held to 1 from above and the range to 0 from below.
    effect.setSkinHue(2);
    effect.setSkinRange(-5);
    EXPECT_FLOAT_EQ(effect.skinHue(), 1);
    EXPECT_FLOAT_EQ(effect.skinRange(), 0);
}

TEST(FaceTouchProgram, DefinitionParametersDriveTheSettersEachFrame) {
    FaceTouch effect(nullptr);
    // Parameter 1 drives the blur, 2 the skin range and 3 the whitening. The blur has one value
    // per frame, 4 then 40; the other two have a single value.
    effect.load(kytest::parseJson(R"({"name": "ZU_Face_Touch", "data": [
        {"param_index": 1, "type": 5, "frames": 2, "value": [4, 40]},
        {"param_index": 2, "type": 5, "frames": 1, "value": 150},
        {"param_index": 3, "type": 5, "frames": 1, "value": 0.5}]})"),
                nullptr);
    EXPECT_EQ(effect.matchName(), "ZU_Face_Touch");
    effect.update(TimeUnit(int64_t{0}, 25.0));
    EXPECT_FLOAT_EQ(effect.blur(), 4);
    EXPECT_FLOAT_EQ(effect.skinRange(), 150) << "the skin range is used as read";
    // The default of 30 would switch whitening on, so a false here shows that the 0.5 arrived.
    EXPECT_FALSE(effect.programKey().whiten);
    effect.update(TimeUnit(int64_t{1}, 25.0));
    EXPECT_FLOAT_EQ(effect.blur(), 30) << "through the setter's clamp";
    // Copied while the original stands at frame 1 with a blur of 30. Updating the copy to frame 0
    // gives 4, so it took the parameters along and not just the current value.
    FaceTouch copy(effect);
    copy.update(TimeUnit(int64_t{0}, 25.0));
    EXPECT_FLOAT_EQ(copy.blur(), 4) << "the copy follows its own parameters";
    EXPECT_EQ(copy.program(), nullptr);
}

// A width of 0 generates a plain copy without a kernel, though the two sigma defines are still
// written. From 1 on, kSize is (width - 1) / 2 in whole numbers, so 1 and 2 give 0, and 3 and 4
// give 1.
TEST(BilateralProgram, TheKernelIsWrittenWithAPointAndTheLoopBoundIsKSize) {
    const std::string zero = BilateralBlurEffect::fragmentSource(0);
    EXPECT_NE(zero.find("gl_FragColor = texture2D(texture, textureCoords);"), std::string::npos);
    EXPECT_EQ(zero.find("kSize"), std::string::npos);
    EXPECT_NE(zero.find("#define SIGMA 10\n"), std::string::npos);
    EXPECT_NE(zero.find("#define BSIGMA 0.1\n"), std::string::npos);

    const std::string three = BilateralBlurEffect::fragmentSource(3);
    EXPECT_NE(three.find("#define kSize 1\n"), std::string::npos);
    // The array has 2 * kSize + 1 entries, mirrored around the middle. With a sigma of 10 the
    // middle is 0.039894, and one step away it is that times exp(-0.005), or 0.039695.
    EXPECT_NE(three.find("float kernel[3];"), std::string::npos);
    EXPECT_NE(three.find("kernel[0] = 0.0396950;"), std::string::npos);
    EXPECT_NE(three.find("kernel[1] = 0.0398940;"), std::string::npos);
    EXPECT_NE(three.find("kernel[2] = 0.0396950;"), std::string::npos);
    // The inverse of the Gaussian's peak for a BSIGMA of 0.1: 0.1 / 0.39894 = 0.250664.
    EXPECT_NE(three.find("const float bZ = 0.250664;"), std::string::npos);
    for (int width : {1, 2})
        EXPECT_NE(BilateralBlurEffect::fragmentSource(width).find("#define kSize 0\n"), std::string::npos);
    EXPECT_NE(BilateralBlurEffect::fragmentSource(4).find("#define kSize 1\n"), std::string::npos);
}

TEST(BilateralProgram, SizesAreCutToWholeNumbersRefusedBelowZeroAndHeldAt63) {
    BilateralBlurEffect effect(nullptr);
    // The effect keeps 7.9 as given; the cut to 7 comes with the cast, and (7 - 1) / 2 gives a
    // kSize of 3.
    effect.setBlurSize(7.9f);
    EXPECT_NE(
        BilateralBlurEffect::fragmentSource(static_cast<int>(effect.blurSize())).find("#define kSize 3\n"),
        std::string::npos);
    kytest::LogCapture log;
    // A refused size leaves the earlier one in place and is logged.
    effect.setBlurSize(-2);
    EXPECT_FLOAT_EQ(effect.blurSize(), 7.9f);
    EXPECT_EQ(log.count("refused"), 1u);
    effect.setBlurSize(1e6f);
    effect.setBlurSize(500);
    EXPECT_FLOAT_EQ(effect.blurSize(), 63);
    EXPECT_EQ(log.count("held to 63"), 1u) << "one warning per effect";

    kytest::GraphTestTemplate folder;
    // The negative number and the string are dropped and the repeated 3 is kept, which leaves 3,
    // 3, 5.
    folder.writeData("sizes.json", "[3, -1, \"x\", 3, 5]");
    BilateralBlurEffect track(nullptr);
    track.load(kytest::parseJson(R"({"data": "sizes.json"})"), &folder.config());
    EXPECT_EQ(track.sizeCount(), 3u);
    EXPECT_TRUE(track.isAnimated());
    track.update(TimeUnit(int64_t{-1}, 25.0));
    EXPECT_FLOAT_EQ(track.blurSize(), 5) << "a negative frame takes the last";
    // The copy takes the list of sizes but not the current one, which stays 0 until an update
    // picks a size from the list.
    BilateralBlurEffect copy(track);
    EXPECT_FLOAT_EQ(copy.blurSize(), 0) << "a copy starts as a new effect";
    EXPECT_EQ(copy.sizeCount(), 3u);
}

}  // namespace
