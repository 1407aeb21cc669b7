// The effect lists of a stored track: a generic-effect list ("gens", every
// kind with its "base" and "gen" members) read into a manager, written
// again, and the written list read back.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/effects/KYGenericEffectManager.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "tests/fuzz/FuzzLoader.h"

using namespace KYEdit;

namespace {

std::string listOf(KYGenericEffectManager& manager) {
    rapidjson::StringBuffer buffer;
    KYJsonWriter writer(buffer);
    manager.toJson(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Builds one list entry. The type number goes into the uuid as well, so entries of different types
// in one list have different ids. The attributes come without their braces; the three closing ones
// end "attr", "gen" and the entry.
std::string effect(int genericType, const std::string& attributes) {
    return R"({"base":{"uuid":"effect_)" + std::to_string(genericType) +
           R"(","type":8,"start":0.5,"dur":2,"fo_type":1,"ext_type":2,"speed":1},"gen":{"g_type":)" +
           std::to_string(genericType) + R"(,"attr":{)" + attributes + "}}}";
}

}  // namespace

KY_FUZZ_LOADER(generic_effect_list, kytest::FuzzFormat::kJson, 300, [] {
    // Each attribute is a string that itself holds JSON, so the inner quotes are escaped.
    const std::string number = R"("{\"type\":2,\"value\":0.25}")";
    return std::vector<std::string>{
        R"({"gens":[)" +
            effect(0, R"("brightness":)" + number + R"(,"cct":)" + number + R"(,"hue":)" + number) + "," +
            effect(
                1,
                R"("color":"{\"type\":4096,\"value\":\"#FF00FF00\"}","edge_feather":"{\"type\":8,\"value\":3}")") +
            "," + effect(2, R"("radius":)" + number) + "]}",
        R"({"gens":[)" + effect(3, R"("blur":)" + number) + "," +
            effect(4, R"("colors_str":"{\"type\":128,\"value\":\"#FF0000;#0000FF;\"}")") + "," +
            effect(5, R"("path":"{\"type\":128,\"value\":\"\"}","type":"{\"type\":8,\"value\":1}")") + "]}",
    };
})
(const std::string& input, kytest::FuzzScratch& /*scratch*/) {
    rapidjson::Document document;
    if (!KYVideoEngine::Core::parseJsonDocument(document, input)) return;
    KYGenericEffectManager manager(nullptr);
    manager.fromJson(document);
    // A seed effect starts at 0.5 and lasts 2, so it ends at 2.5: the times fall before it, on its
    // start, just inside its end and far past it.
    for (const double t : {0.0, 0.5, 2.4, 1e9}) {
        // A new vector for each time, so entries never pile up from one pass to the next.
        std::vector<KYGenericEffectImpl*> listed;
        manager.effects(listed);
        for (KYGenericEffectImpl* effect : listed) (void)effect->containsTime(t);
    }
    const std::string written = listOf(manager);
    rapidjson::Document again;
    // Nothing after this makes sense without a parsed document, so it asserts, and prints the text
    // that failed.
    ASSERT_TRUE(KYVideoEngine::Core::parseJsonDocument(again, written)) << written;
    KYGenericEffectManager reread(nullptr);
    reread.fromJson(again);
    // The count is compared with what the first manager kept, not with the input, so entries
    // dropped on the first read do not matter.
    EXPECT_EQ(reread.effectCount(), manager.effectCount());
}
