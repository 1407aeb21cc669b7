// Image effects as a template names them: effect entries in a layer's JSON
// (every registered effect, inline values and tables of other layers), the
// data files those entries name, and the parameter definitions of
// JSON-defined effects, inline and from a data file. Each is loaded through
// a render root whose frames are walked, cloned and drawn.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/Vec2.h"
#include "Render/Core/Vec3.h"
#include "Render/Effects/GeneralEffectBase.h"
#include "Render/Graph/RenderAVLayer.h"
#include "tests/fuzz/FuzzGraphRoot.h"
#include "tests/fuzz/FuzzLoader.h"

using namespace KYVideoEngine::Core;

namespace {

// Every value getter over every parameter number the input may use, at
// frames before, in and past any run.
void readEveryParameter(const GeneralEffectBase& effect) {
    for (int index = -1; index <= 8; ++index) {
        const EffectParameter* parameter = effect.parameter(index);
        for (const int64_t frame : {int64_t{-3}, int64_t{0}, int64_t{11}, int64_t{1} << 40}) {
            float number = 0.0f;
            int32_t whole = 0;
            bool flag = false;
            Vec2 pair;
            Vec3 triple;
            Color colour;
            std::string text;
            GeneralEffectBase::updateFloat(parameter, frame, number, index % 2 == 0);
            GeneralEffectBase::updateInt(parameter, frame, whole, index % 2 != 0);
            GeneralEffectBase::updateBool(parameter, frame, flag);
            GeneralEffectBase::updateVec2(parameter, frame, pair);
            GeneralEffectBase::updateVec3(parameter, frame, triple);
            GeneralEffectBase::updateColor(parameter, frame, colour);
            GeneralEffectBase::updateString(parameter, frame, text);
        }
    }
    (void)effect.parameterByName("run");
    (void)effect.isAnimated();
}

void loadDefinition(const rapidjson::Value& definition, kytest::FuzzGraphRoot& root) {
    GeneralEffectBase effect(&root.rootLayer());
    effect.load(definition, &root.tpl().config());
    readEveryParameter(effect);
    const GeneralEffectBase copy(effect);
    readEveryParameter(copy);
}

std::string written(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

// The input is a composition whose layers name effects.
KY_FUZZ_LOADER(effect_entry, kytest::FuzzFormat::kJson, 150,
               [] { return kytest::fuzzSeedFiles("effect_entry"); })
(const std::string& input, kytest::FuzzScratch&) {
    kytest::FuzzGraphRoot root;
    root.load(input);
    root.exercise();
}

// The input is a data file; one layer names it from every effect that takes
// one, the table effect's intensity among them.
KY_FUZZ_LOADER(effect_data, kytest::FuzzFormat::kJson, 150,
               [] { return kytest::fuzzSeedFiles("effect_data"); })
(const std::string& input, kytest::FuzzScratch&) {
    kytest::FuzzGraphRoot root;
    root.tpl().writeData("effect.json", input);
    root.load(R"({"fps": 25, "duration": 20, "size": [32, 32], "layers": [
        {"type": 1, "uuid": "table", "source": "solid", "range": [0, 20]},
        {"type": 1, "source": "solid", "range": [0, 20], "effects": [
            {"name": "ZU_Contrast", "data": "effect.json"},
            {"name": "ZU_Gamma", "data": "effect.json"},
            {"name": "ZU_Hue_And_Saturation", "data": "effect.json"},
            {"name": "ZU_Color_Channel_Adjustment", "data": "effect.json"},
            {"name": "ZU_Level_Adjustment", "data": "effect.json"},
            {"name": "ZU_Multi_Color_Adjust", "data": "effect.json"},
            {"name": "ADBE Tint", "data": "effect.json"},
            {"name": "ADBE Tritone", "data": "effect.json"},
            {"name": "ZU_Vignette", "data": "effect.json"},
            {"name": "ADBE Remove Color Matting", "data": "effect.json"},
            {"name": "ZU_Look_Up_Image", "data": {"layer": "table", "type": 1, "intensity": "effect.json"}}]}]})");
    root.exercise();
    // The same file as the parameter list of a JSON-defined effect.
    rapidjson::Document definition;
    if (parseJsonDocument(definition, R"({"name": "TEST_File", "data": "effect.json"})"))
        loadDefinition(definition, root);
}

// The input is the definition of a JSON-defined effect: read inline, and
// with its parameter list moved to a data file.
KY_FUZZ_LOADER(effect_definition, kytest::FuzzFormat::kJson, 200,
               [] { return kytest::fuzzSeedFiles("effect_definition"); })
(const std::string& input, kytest::FuzzScratch&) {
    rapidjson::Document definition;
    if (!parseJsonDocument(definition, input)) return;
    kytest::FuzzGraphRoot root;
    loadDefinition(definition, root);
    if (!definition.IsObject()) return;
    const auto data = definition.FindMember("data");
    if (data == definition.MemberEnd() || data->value.IsString()) return;
    root.tpl().writeData("definition.json", written(data->value));
    data->value.SetString("definition.json");
    loadDefinition(definition, root);
}
