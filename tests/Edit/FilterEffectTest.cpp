// Filters without a track to draw on: the time their template compositions
// show for an outer time, their strength and their JSON form.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <limits>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Edit/effects/KYEffectTemplateComp.h"
#include "Render/Edit/effects/KYFilterEffectImpl.h"
#include "tests/support/ParsedJson.h"

using namespace KYEdit;
using KYVideoEngine::Core::TimeUnit;

namespace {

std::string jsonOf(KYFilterEffectImpl& effect) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    effect.toJson(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

// A composition at 10 fps of compSeconds shown by a filter of the extend
// type, speed and duration, asked for the outer seconds.
TEST(FilterEffect, ATemplateCompositionShowsTheTimeItsExtendTypeMapsTo) {
    // The frame is the one expected at 10 fps, and inside is the expected answer of
    // setCurrentTime.
    struct Case {
        const char* what;
        int extendType;
        float speed;
        double effectDuration;
        double compSeconds;
        double outer;
        int64_t frame;
        bool inside;
    };
    // Worked through: 4.5 s in a 2 s composition leaves 0.5 s, frame 5. At speed 0.5, 3 s become
    // 1.5 s, which leaves 0.5 s of a 1 s composition. Stretched, 3 of 4 s is three quarters of 2
    // s, so 1.5 s or frame 15. Played once, 2.5 s lies past the end and holds frame 19, the last
    // of 20, with the answer false.
    const Case cases[] = {
        {"repeats at its own pace", 1, 1.0f, 0.0, 2.0, 4.5, 5, true},
        {"a whole number of passes is its start", 1, 1.0f, 0.0, 2.0, 4.0, 0, true},
        {"repeats at the template speed", 0, 0.5f, 0.0, 1.0, 3.0, 5, true},
        {"stretched over the effect", 2, 1.0f, 4.0, 2.0, 3.0, 15, true},
        {"played once holds its last frame", 3, 1.0f, 0.0, 2.0, 2.5, 19, false},
        {"unknown types leave the time", 7, 1.0f, 1.0, 2.0, 1.5, 3, false},
        {"an effect of no length shows its start", 2, 1.0f, 0.0, 2.0, 3.0, 0, true},
        {"a composition of no length shows its start", 0, 1.0f, 1.0, 0.0, 3.0, 0, false},
    };
    for (const Case& c : cases) {
        KYFilterEffectImpl effect(nullptr);
        effect.setExtendType(c.extendType);
        effect.setSpeed(c.speed);
        effect.setDuration(c.effectDuration);
        KYFilterEffectComp comp(&effect, nullptr, "template");
        comp.setFrameRate(10.0);
        comp.setFrameCount(static_cast<uint64_t>(std::lround(c.compSeconds * 10.0)));
        // The qualified call runs the base class's version and so skips the mapping. It parks the
        // composition on frame 3, which tells a time left alone (the unknown type) from one moved
        // to the start.
        comp.KYVideoEngine::Core::RenderComp::setCurrentTime(TimeUnit(int64_t{3}, 10.0));
        EXPECT_EQ(comp.setCurrentTime(TimeUnit(c.outer, 10.0)), c.inside) << c.what;
        EXPECT_EQ(comp.currentTime().frame(), c.frame) << c.what;
    }
}

TEST(FilterEffect, TimesThatAreNoNumbersMapToTheStart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int type : {0, 1, 2, 3}) {
        for (double outer : {nan, inf}) {
            // Starts at a value no case expects, so the zero below must have been written by the
            // call.
            double seconds = -1.0;
            EXPECT_TRUE(effectTemplateSeconds(type, 1.0, 2.0, 2.0, outer, seconds)) << type;
            EXPECT_EQ(seconds, 0.0) << type << " " << outer;
        }
    }
}

TEST(FilterEffect, TheStrengthStaysWithinZeroAndOne) {
    // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
    // through; it has to end as 0.
    const struct {
        float given;
        float kept;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        KYFilterEffectImpl effect(nullptr);
        effect.setAlpha(c.given);
        EXPECT_EQ(effect.alpha(), c.kept) << c.given;
    }
}

TEST(FilterEffect, ItsJsonHoldsTheStrengthAndAPackageOnlyWhenOneIsHeld) {
    KYFilterEffectImpl effect(nullptr);
    effect.setAlpha(0.5f);
    const rapidjson::Document written = kytest::parseJson(jsonOf(effect));
    ASSERT_TRUE(written.HasMember("base"));
    ASSERT_TRUE(written.HasMember("filter") && written["filter"].IsObject());
    // One half is exact as a float and as a double, so widening it for the JSON loses nothing.
    EXPECT_DOUBLE_EQ(written["filter"]["alpha"].GetDouble(), 0.5);
    EXPECT_FALSE(written["filter"].HasMember("pack"));

    // A strength that is text, a filter that is no object, and the out-of-range 7 all end at 1. In
    // the last row the package folder does not exist: the effect stays without a package, but the
    // strength next to it is still read.
    const struct {
        const char* json;
        float alpha;
    } reads[] = {
        {R"({"filter": {"alpha": 0.3}})", 0.3f},
        {R"({"filter": {"alpha": "0.3"}})", 1.0f},
        {R"({"filter": {"alpha": 7}})", 1.0f},
        {R"({"filter": 0.3})", 1.0f},
        {R"({"filter": {"alpha": 0.3, "pack": {"type": 9, "w": 64, "h": 36, "path": "/no/such/folder"}}})",
         0.3f},
    };
    for (const auto& read : reads) {
        KYFilterEffectImpl again(nullptr, kytest::parseJson(read.json));
        EXPECT_FLOAT_EQ(again.alpha(), read.alpha) << read.json;
        EXPECT_EQ(again.package(), nullptr) << read.json;
        EXPECT_FALSE(again.isValid()) << read.json;
    }
}
