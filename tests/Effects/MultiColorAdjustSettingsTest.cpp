/*
 * Tests a colour adjustment effect in three ways: how set values are limited and stored, how
 * shader text is assembled from a map of settings, and what a copy carries over. The settings are
 * bit flags, so one constant names a single value and several or-ed together form a mask of what
 * is in use. The effects here have a null owner layer, and the shader test only searches the
 * strings that the static assemble returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Render/Effects/MultiColorAdjustEffect.h"
#include "Render/Graph/RenderEffect.h"

using namespace KYVideoEngine::Core;
using Adjust = MultiColorAdjustEffect;

namespace {

TEST(MultiColorAdjust, ClampsToTheRangesAndStoresOnlyActiveAdjustments) {
    Adjust effect(static_cast<RenderLayer*>(nullptr));
    EXPECT_FALSE(effect.isApplicable());
    struct Case {
        Adjust::Settings bit;
        float value;
        float stored;
    };
    // Brightness -0.5 is raised to 0 and Contrast 2 lowered to 1, while Exposure keeps -0.5
    // because its range reaches below zero. NaN and 1e-7 both read back as 0.
    const Case cases[] = {
        {Adjust::Brightness, -0.5f, 0.0f},  {Adjust::Contrast, 2.0f, 1.0f},
        {Adjust::Saturation, -3.0f, -1.0f}, {Adjust::Hue, 0.25f, 0.25f},
        {Adjust::Exposure, -0.5f, -0.5f},   {Adjust::ChannelRed, -1.0f, 0.0f},
        {Adjust::Temperature, NAN, 0.0f},   {Adjust::Shadow, 0.0000001f, 0.0f},
    };
    for (const Case& c : cases) {
        effect.setSetting(c.bit, c.value);
        EXPECT_EQ(effect.settingValue(c.bit), c.stored) << c.bit;
    }
    // The mask holds just the four settings whose stored value is not zero; those that ended at 0
    // above leave no bit behind.
    EXPECT_EQ(effect.activeSettings(),
              Adjust::Contrast | Adjust::Saturation | Adjust::Hue | Adjust::Exposure);
    // A bit outside the table has the range (0, 0) and is never stored.
    effect.setSetting(static_cast<Adjust::Settings>(4096), 0.5f);
    EXPECT_EQ(Adjust::settingRange(static_cast<Adjust::Settings>(4096)), Vec2(0.0f, 0.0f));
    EXPECT_EQ(effect.settingValue(static_cast<Adjust::Settings>(4096)), 0.0f);
    EXPECT_EQ(Adjust::settingRange(Adjust::Temperature), Vec2(-1.0f, 1.0f));
    EXPECT_EQ(Adjust::settingRange(Adjust::ChannelBlue), Vec2(0.0f, 1.0f));

    // Zero is how a setting is switched off. The effect stays applicable because Saturation, Hue
    // and Exposure still hold values.
    effect.setSetting(Adjust::Contrast, 0.0f);
    EXPECT_EQ(effect.settingValue(Adjust::Contrast), 0.0f);
    EXPECT_TRUE(effect.isApplicable());
}

TEST(MultiColorAdjust, AssemblesOnlyTheActiveSnippets) {
    using Map = std::map<Adjust::Settings, float>;
    struct Case {
        Map settings;
        // The mask can be wider than the settings: Highlight alone also brings in Shadow, since
        // one highlightShadow step serves both.
        int mask;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {{}, 0, "gl_FragColor = color", "pushChannel(color.r"},
        {{{Adjust::Highlight, 1.0f}},
         Adjust::Highlight | Adjust::Shadow,
         "highlightShadow(color",
         "contrast + 0.5"},
        {{{Adjust::Sharpen, 0.5f}}, Adjust::Sharpen, "bottom.a", "atan(Q, I)"},
        {{{Adjust::ChannelGreen, 0.5f}, {Adjust::Hue, 0.2f}},
         Adjust::ChannelGreen | Adjust::Hue,
         "pushChannel(color.g",
         "leftTextureCoordinate"},
        {{{Adjust::Temperature, -1.0f}, {Adjust::Contrast, 0.1f}},
         Adjust::Temperature | Adjust::Contrast,
         "temperature(color.rgb, cct)",
         "pow(2.0, exposure)"},
    };
    for (const Case& c : cases) {
        const Adjust::ProgramText text = Adjust::assemble(c.settings);
        EXPECT_EQ(text.uniformMask, c.mask) << c.present;
        EXPECT_NE(text.fragment.find(c.present), std::string::npos) << c.present;
        EXPECT_EQ(text.fragment.find(c.absent) == std::string::npos &&
                      text.vertex.find(c.absent) == std::string::npos,
                  true)
            << c.absent;
    }
    // The steps keep their order: channels, sharpening, hue, saturation,
    // highlights and shadows, exposure, brightness, temperature, contrast.
    Map all;
    // Doubling from 1 to 2048 visits twelve single-bit settings, so the text contains all the
    // steps listed below.
    for (int bit = 1; bit <= 2048; bit <<= 1) all[static_cast<Adjust::Settings>(bit)] = 0.5f;
    const std::string fragment = Adjust::assemble(all).fragment;
    const char* order[] = {"pushChannel(color.r", "pushChannel(color.b",   "bottom.a",
                           "atan(Q, I)",          "color.rgb, saturation", "highlightShadow(color",
                           "pow(2.0, exposure)",  "+ brightness",          "temperature(color.rgb, cct)",
                           "contrast + 0.5"};
    // The search for a step starts where the one before it was found, so a step that moved ahead
    // of its predecessor gives npos even though the text contains it.
    size_t at = 0;
    for (const char* step : order) {
        const size_t found = fragment.find(step, at);
        ASSERT_NE(found, std::string::npos) << step;
        at = found;
    }
}

TEST(MultiColorAdjust, ACopyKeepsTheValuesAndIsRegistered) {
    Adjust effect(static_cast<RenderLayer*>(nullptr));
    effect.setSetting(Adjust::Saturation, 0.3f);
    const Adjust copy(effect);
    EXPECT_FLOAT_EQ(copy.settingValue(Adjust::Saturation), 0.3f);
    EXPECT_EQ(copy.program(), nullptr);
    EXPECT_EQ(copy.matchName(), "ZU_Multi_Color_Adjust");
    EXPECT_EQ(RenderEffect::createMap().count("ZU_Multi_Color_Adjust"), 1u);
}

}  // namespace
