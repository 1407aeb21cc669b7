/*
 * Loads small JSON definitions into GeneralEffectBase and checks what its per-frame getters hand
 * back, then how it copies itself and looks up layers. Apart from the layer lookup test, each test
 * starts from loaded(), which builds an effect and loads one definition into it. A parameter is
 * then fetched by its number and passed, with a frame, to a static update function that writes
 * into the caller's variable. The layer lookup test loads no definition and works on a composition
 * built by a fixture.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec2.h"
#include "Render/Effects/GeneralEffectBase.h"
#include "Render/Template/Config.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

std::unique_ptr<GeneralEffectBase> loaded(const std::string& definition, RenderLayer* owner = nullptr,
                                          Config* config = nullptr) {
    auto effect = std::make_unique<GeneralEffectBase>(owner);
    effect->load(kytest::parseJson(definition), config);
    return effect;
}

// The start value of -7 is no expected result in these tests, so a getter that writes nothing
// shows up as -7 and not as a believable 0. The result of updateFloat is dropped; a test that
// needs it calls the getter itself.
float floatAt(const EffectParameter* parameter, int64_t frame, bool percent = false) {
    float value = -7.0f;
    GeneralEffectBase::updateFloat(parameter, frame, value, percent);
    return value;
}

TEST(GeneralEffectBase, ReadsADefinitionAndGivesValuesPerFrame) {
    const auto effect = loaded(R"({"name":"TEST_Def","define_version":2,"original_size":[1280,720],"data":[
        {"name":"run","param_index":1,"type":5,"start_frame":10,"frames":5,"value":[1,2,3,4,5]},
        {"name":"none","param_index":2,"type":6},
        {"name":"half","param_index":3,"type":5,"frames":1,"value":50},
        {"name":"pick","param_index":4,"type":5,"frames":1,"value":2.9},
        {"name":"first","param_index":5,"type":3,"frames":1,"value":[0.5,0.25]},
        {"name":"second","param_index":5,"type":3,"frames":1,"value":[9,9]},
        {"name":"text","param_index":6,"type":9,"frames":1,"value":"layer-uuid"},
        {"name":"wide","param_index":7,"type":10,"frames":1,"value":4294967297}]})");
    EXPECT_EQ(effect->matchName(), "TEST_Def");
    EXPECT_EQ(effect->defineVersion(), 2.0f);
    EXPECT_EQ(effect->originalSize(), Vec2i(1280, 720));
    // Entries are counted, not distinct numbers: the two that share number 5 count twice.
    EXPECT_EQ(effect->parameterCount(), 8u);

    struct Case {
        int64_t frame;
        float expected;
    };
    // The run starts at frame 10, so the position in the list is the frame less 10, held within 0
    // to 4. Frame 11 gives position 1 and the value 2; frame 15 would give 5 and stays on the last
    // value; frames 0 and -5 stay on the first.
    for (const Case& c : {Case{0, 1}, Case{10, 1}, Case{11, 2}, Case{14, 5}, Case{15, 5}, Case{-5, 1}}) {
        EXPECT_EQ(floatAt(effect->parameter(1), c.frame), c.expected) << "frame " << c.frame;
    }
    // No "frames": no value, so the getters write their empty values.
    EXPECT_EQ(floatAt(effect->parameter(2), 3), 0.0f);
    Color colour(0.1f, 0.2f, 0.3f, 0.4f);
    // The result tells whether the variable changed: the first call turns the colour white and
    // answers true, the second finds it white already and answers false.
    EXPECT_TRUE(GeneralEffectBase::updateColor(effect->parameter(2), 3, colour));
    EXPECT_EQ(colour, Color(1, 1, 1, 1));
    EXPECT_FALSE(GeneralEffectBase::updateColor(effect->parameter(2), 4, colour));

    // The percent flag divides by 100, so 50 is read as 0.5.
    EXPECT_FLOAT_EQ(floatAt(effect->parameter(3), 0, true), 0.5f);
    int32_t index = 0;
    // 2.9 ends as 1: the fraction is dropped and the true flag takes one off.
    EXPECT_TRUE(GeneralEffectBase::updateInt(effect->parameter(4), 0, index, true));
    EXPECT_EQ(index, 1);
    Vec2 v;
    // Of two parameters with one number, the lookup by number gives the one loaded first; the
    // other is still reached by its name.
    GeneralEffectBase::updateVec2(effect->parameter(5), 0, v);
    EXPECT_EQ(v, Vec2(0.5f, 0.25f));
    EXPECT_EQ(effect->parameterByName("second")->mParamIndex, 5);
    std::string text;
    EXPECT_TRUE(GeneralEffectBase::updateString(effect->parameter(6), 0, text));
    EXPECT_EQ(text, "layer-uuid");
    EXPECT_FALSE(GeneralEffectBase::updateString(effect->parameter(6), 1, text));
    // 4294967297 is 2^32 + 1, too large for the 32-bit target. Its low 32 bits are 1, whereas
    // clamping would give 2147483647.
    GeneralEffectBase::updateInt(effect->parameter(7), 0, index, false);
    EXPECT_EQ(index, 1);

    // A number the definition lacks: null, and nothing is written.
    EXPECT_EQ(effect->parameter(99), nullptr);
    float untouched = 3.0f;
    EXPECT_FALSE(GeneralEffectBase::updateFloat(nullptr, 0, untouched, false));
    EXPECT_EQ(untouched, 3.0f);
    std::string emptyText = "was";
    EXPECT_TRUE(GeneralEffectBase::updateString(effect->parameter(2), 0, emptyText));
    EXPECT_EQ(emptyText, "");
}

TEST(GeneralEffectBase, AnimatedWithMoreThanOneParameterAndOddSizesIgnored) {
    std::string ten = R"({"name":"TEST_Ten","original_size":[1920],"data":[)";
    for (int i = 0; i < 10; ++i) {
        ten += std::string(i ? "," : "") + R"({"param_index":)" + std::to_string(i) +
               R"(,"type":5,"frames":1,"value":1})";
    }
    ten += "]}";
    const auto many = loaded(ten);
    EXPECT_TRUE(many->isAnimated());
    // A size with one number is ignored whole; it does not become (1920, 0).
    EXPECT_EQ(many->originalSize(), Vec2i(0, 0));
    // Three frames and five values, yet a single parameter: isAnimated() follows the number of
    // parameters, not the number of frames.
    const auto one = loaded(R"({"name":"TEST_One","data":[
        {"param_index":1,"type":5,"frames":3,"value":[1,2,3,4,5]}]})");
    EXPECT_FALSE(one->isAnimated());
    // "frames" only picks the form: five values.
    EXPECT_EQ(one->parameter(1)->mValues.size(), 5u);
}

// A "data" string names a file in the config's folder, and that file holds the bare parameter
// array. The second load gets a null config, which is enough because its array is inline.
TEST(GeneralEffectBase, ReadsItsDefinitionFromADataFileAndAppendsOnASecondLoad) {
    kytest::GraphTestTemplate folder;
    folder.writeData("definition.json", R"([{"param_index":1,"type":5,"frames":1,"value":4}])");
    auto effect = loaded(R"({"name":"TEST_File","data":"definition.json"})", nullptr, &folder.config());
    EXPECT_EQ(floatAt(effect->parameter(1), 0), 4.0f);
    effect->load(kytest::parseJson(R"({"data":[{"param_index":2,"type":5,"frames":1,"value":1}]})"), nullptr);
    // One parameter from the file and one from the second load: loading adds to the list and does
    // not clear it.
    EXPECT_EQ(effect->parameterCount(), 2u);
    // A file that is absent and a path that climbs out of the folder both leave the effect with no
    // parameters.
    for (const char* bad : {R"({"data":"missing.json"})", R"({"data":"../definition.json"})"}) {
        EXPECT_EQ(loaded(bad, nullptr, &folder.config())->parameterCount(), 0u) << bad;
    }
}

TEST(GeneralEffectBase, SkipsMalformedParametersWhole) {
    const std::string longText(600, 'a');
    // Only numbers 2 and 6 survive. 1e30 fits a float, whose largest value is about 3.4e38, but
    // 1e300 does not. One bad component drops the whole of number 5, its good first colour
    // included. Numbers given as strings, such as "8", are not converted.
    const auto effect = loaded(R"({"name":"TEST_Bad","data":[
        {"param_index":1,"type":5,"start_frame":1.5,"frames":1,"value":1},
        {"param_index":2,"type":5,"frames":1,"value":1e30},
        {"param_index":3,"type":5,"frames":1,"value":1e300},
        {"param_index":4,"type":3,"frames":1,"value":[1]},
        {"param_index":5,"type":6,"frames":2,"value":[[1,1,1,1],[1,"x",1,1]]},
        {"param_index":6,"type":9,"frames":1,"value":")" +
                               longText + R"("},
        {"param_index":7,"type":10,"frames":1,"value":1.5},
        {"param_index":"8","type":5,"frames":1,"value":1},
        {"type":5,"frames":1,"value":1},
        {"param_index":9,"type":5,"frames":"1","value":1},
        {"param_index":10,"type":5,"start_frame":-2,"frames":1,"value":1},
        "not an object", 7]})");
    EXPECT_EQ(effect->parameter(1), nullptr);
    EXPECT_FLOAT_EQ(floatAt(effect->parameter(2), 0), 1e30f);
    for (int skipped : {3, 4, 5, 7, 8, 9, 10}) EXPECT_EQ(effect->parameter(skipped), nullptr) << skipped;
    std::string text;
    GeneralEffectBase::updateString(effect->parameter(6), 0, text);
    // A long text is shortened, not skipped: 600 bytes become 511.
    EXPECT_EQ(text, std::string(511, 'a'));
    // The count also covers the entries that no number can ask for: the one without a param_index,
    // the bare string and the bare 7.
    EXPECT_EQ(effect->parameterCount(), 2u);
}

TEST(GeneralEffectBase, CutsLongTextsAtAWholeCharacter) {
    // 255 two-byte characters and one more: 512 bytes, cut to 510.
    std::string text;
    // Each turn adds one character of two UTF-8 bytes. A plain cut at 511 bytes would keep only
    // the first half of the 256th character and leave invalid UTF-8 at the end, so the cut steps
    // back to 510.
    for (int i = 0; i < 256; ++i) text += "\xC3\xA9";
    const auto effect =
        loaded(R"({"data":[{"param_index":1,"type":9,"frames":1,"value":")" + text + R"("}]})");
    std::string out;
    GeneralEffectBase::updateString(effect->parameter(1), 0, out);
    EXPECT_EQ(out, text.substr(0, 510));
}

TEST(GeneralEffectBase, AClonesParametersAreItsOwn) {
    auto source =
        loaded(R"({"name":"TEST_Clone","data":[{"param_index":1,"type":9,"frames":1,"value":"kept"}]})");
    const auto copy = std::make_unique<GeneralEffectBase>(*source);
    const EffectParameter* before = source->parameter(1);
    // The source is destroyed before the copy is read, so a copy that shared its parameters would
    // now point at freed memory. From here on the old pointer is compared only as an address.
    source.reset();
    ASSERT_NE(copy->parameter(1), nullptr);
    EXPECT_NE(copy->parameter(1), before);
    EXPECT_EQ(copy->matchName(), "TEST_Clone");
    std::string text;
    GeneralEffectBase::updateString(copy->parameter(1), 0, text);
    EXPECT_EQ(text, "kept");
}

TEST(GeneralEffectBase, FindsActiveLayersOfTheOwnersComposition) {
    kytest::EffectFixture fixture(32, 32, 50);
    kytest::FixtureLayer* owner = fixture.addLayer("owner");
    kytest::FixtureLayer* middle = fixture.addLayer("middle");
    kytest::FixtureLayer* last = fixture.addLayer("last");
    // The last layer starts at frame 10, so frame 5 falls before it and frame 12 inside it.
    last->setActiveFrames(10, 10);
    GeneralEffectBase effect(owner);
    const TimeUnit early(int64_t{5}, 25.0);
    const TimeUnit inside(int64_t{12}, 25.0);
    // Index 0 is the layer added last and the highest index the one added first. An inactive layer
    // keeps its place: at frame 5 index 0 gives null and does not move on to the middle layer.
    EXPECT_EQ(effect.layerByIndex(0, inside), last);
    EXPECT_EQ(effect.layerByIndex(0, early), nullptr);
    EXPECT_EQ(effect.layerByIndex(1, early), middle);
    EXPECT_EQ(effect.layerByIndex(2, early), owner);
    EXPECT_EQ(effect.layerByIndex(-1, early), nullptr);
    EXPECT_EQ(effect.layerByIndex(3, early), nullptr);
    EXPECT_EQ(effect.layerByName("middle", early), middle);
    EXPECT_EQ(effect.layerByName("last", early), nullptr);
    EXPECT_EQ(effect.layerByName("", early), nullptr);
    EXPECT_EQ(effect.layerByName("nobody", early), nullptr);
    // Lookups never bring layers to the time.
    EXPECT_EQ(middle->updates() + last->updates() + owner->updates(), 0);
}

}  // namespace
