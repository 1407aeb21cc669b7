/*
 * Checks the two steps that bring effect data to a frame: reading values out of a JSON entry or
 * the file it names, and looking up the value for a frame number. EffectDataJson passes what it
 * finds to a callback in order, as sets of numbers, single numbers or named tracks. ValueTrack and
 * FrameTrack then answer lookups by frame. Elements that cannot be used take no frame, so skipping
 * one shifts the later values forward, and the tests check this in each form.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/AssetFileReader.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/FrameTrack.h"
#include "Render/Effects/ValueTrack.h"
#include "Render/Template/Config.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// Every set of two numbers that the data of the entry gives, in order.
std::vector<std::vector<float>> valueSets(const std::string& entry, const Config* config, size_t count = 2) {
    // The document is kept in a local so that it outlives the reader, which works on it while the
    // callback runs.
    const rapidjson::Document document = kytest::parseJson(entry);
    std::vector<std::vector<float>> sets;
    EffectDataJson(document, config).forEachValueSet(count, count, [&sets](const float* v, size_t n) {
        sets.emplace_back(v, v + n);
    });
    return sets;
}

TEST(ValueTrack, LooksFramesUpInTheArrayAndNamedForms) {
    ValueTrack<float> three;
    for (float v : {10.0f, 11.0f, 12.0f}) three.append(v);
    ValueTrack<float> one;
    one.append(5.0f);
    // The track starts at frame 10, so frame 11 reads entry 11 - 10 = 1. Frames before the start,
    // negative ones included, read the first entry, whereas a plain ValueTrack answers a negative
    // frame with its last.
    FrameTrack named;
    named.mStartFrame = 10;
    named.mValues.append(1.0f);
    named.mValues.append(2.0f);
    struct Case {
        const char* what;
        int64_t frame;
        float expected;
        float actual;
    };
    // The lambda is generic because it serves both track types. No case expects -1, so a lookup
    // that writes nothing shows up as a failure.
    const auto at = [](const auto& track, int64_t frame) {
        float value = -1.0f;
        track.lookup(frame, value);
        return value;
    };
    const Case cases[] = {
        {"array frame 0", 0, 10.0f, at(three, 0)},          {"array frame 1", 1, 11.0f, at(three, 1)},
        {"array frame 2", 2, 12.0f, at(three, 2)},          {"array past the end", 7, 12.0f, at(three, 7)},
        {"array negative frame", -1, 12.0f, at(three, -1)}, {"one entry anywhere", 40, 5.0f, at(one, 40)},
        {"named before its start", 0, 1.0f, at(named, 0)},  {"named at its start", 10, 1.0f, at(named, 10)},
        {"named after its start", 11, 2.0f, at(named, 11)}, {"named negative frame", -3, 1.0f, at(named, -3)},
        {"named past the end", 30, 2.0f, at(named, 30)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
    EXPECT_FALSE(one.isAnimated());
    EXPECT_TRUE(three.isAnimated());

    float untouched = 3.0f;
    // An empty track reports false and leaves the caller's variable alone, so a value set
    // beforehand survives as the default.
    EXPECT_FALSE(ValueTrack<float>().lookup(0, untouched));
    EXPECT_EQ(untouched, 3.0f);
}

TEST(EffectDataJson, ReadsInlineSetsAndDataFilesAndLoadsNothingFromBadOnes) {
    kytest::GraphTestTemplate folder;
    folder.writeData("sets.json", R"([[1,2],"x",[3,4]])");
    folder.writeData("text.json", "not json at all");
    folder.writeData("object.json", R"({"a":[1,2]})");
    folder.writeData("short.json", R"([[1],[1,"2"],[5,6]])");
    folder.writeData("nan.json", R"([[NaN,1],[1,2]])");
    const std::string datas = folder.config().templateFolder() + "datas/";
    ASSERT_TRUE(AssetFileReader::writeAssetFile(AssetFileReader::kScrambled, datas, "sets.json",
                                                datas + "sealed.dat"));
    // Without this check the sealed case below could pass on a file that was written in plain
    // form.
    ASSERT_TRUE(isEncryptedAssetFile(datas + "sealed.dat"));

    using Sets = std::vector<std::vector<float>>;
    struct Case {
        const char* entry;
        Sets expected;
    };
    // Damage has two reaches. An unusable set costs only itself, so short.json still gives (5, 6).
    // A file that cannot be parsed gives nothing at all: NaN is not valid JSON, so the good pair
    // (1, 2) in nan.json is lost too. Names that leave the data folder, by a parent step or an
    // absolute path, also give nothing.
    const Case cases[] = {
        {R"({"data":[0.5,7]})", {{0.5f, 7.0f}}},
        // A non-array element takes no frame slot: (3, 4) belongs to frame 1.
        {R"({"data":"sets.json"})", {{1, 2}, {3, 4}}},
        {R"({"data":"sealed.dat"})", {{1, 2}, {3, 4}}},
        {R"({"data":"short.json"})", {{5, 6}}},
        {R"({"data":[1]})", {}},
        {R"({"data":[1,"2"]})", {}},
        {R"({"data":[1,1e300]})", {}},
        {R"({"data":"missing.json"})", {}},
        {R"({"data":"text.json"})", {}},
        {R"({"data":"nan.json"})", {}},
        {R"({"data":"object.json"})", {}},
        {R"({"data":"../x"})", {}},
        {R"({"data":"/etc/passwd"})", {}},
        {R"({"nodata":[1,2]})", {}},
        {R"({"data":{"a":1}})", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(valueSets(c.entry, &folder.config()), c.expected) << c.entry;
    // Without a configuration no file is read.
    EXPECT_TRUE(valueSets(R"({"data":"sets.json"})", nullptr).empty());
}

TEST(EffectDataJson, ReadsOneNumberPerFrameAndNamedTracks) {
    kytest::GraphTestTemplate folder;
    folder.writeData("numbers.json", R"([1, "x", 2, [3], 4])");
    folder.writeData("named.json",
                     R"({"completion":{"index":10,"value":[0.1,0.2,"x",0.3]},"direction":{"value":[5]},)"
                     R"("odd":[1,2],"negative":{"index":-4,"value":[1]}})");
    const auto numbers = [&folder](const std::string& entry) {
        const rapidjson::Document document = kytest::parseJson(entry);
        std::vector<float> out;
        EffectDataJson(document, &folder.config()).forEachNumber([&out](float v) { out.push_back(v); });
        return out;
    };
    EXPECT_EQ(numbers(R"({"data":2.5})"), std::vector<float>{2.5f});
    // The string and the nested array are skipped, so the numbers of frames 0, 1 and 2 are 1, 2
    // and 4.
    EXPECT_EQ(numbers(R"({"data":"numbers.json"})"), (std::vector<float>{1, 2, 4}));
    // An inline array is not a list of numbers per frame here; that form is read only from a file.
    EXPECT_TRUE(numbers(R"({"data":[1,2]})").empty());

    const rapidjson::Document document = kytest::parseJson(R"({"data":"named.json"})");
    std::vector<std::string> names;
    FrameTrack completion;
    EffectDataJson(document, &folder.config())
        .forEachNamedTrack([&](const std::string& name, const FrameTrack& track) {
            names.push_back(name);
            // The track is copied out, because it is used after the callback has returned.
            if (name == "completion") completion = track;
        });
    // A track must be an object, so the array under "odd" is passed over. A missing or a negative
    // index does not drop a track, and the names come in the order of the file.
    EXPECT_EQ(names, (std::vector<std::string>{"completion", "direction", "negative"}));
    EXPECT_EQ(completion.mStartFrame, 10u);
    EXPECT_EQ(completion.mValues.entries(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    float value = 0.0f;
    completion.lookup(12, value);
    // Frame 12 is entry 12 - 10 = 2. The string took no place, so that entry is 0.3.
    EXPECT_FLOAT_EQ(value, 0.3f);
}

}  // namespace
