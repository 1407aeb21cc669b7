/*
 * Puts an effect's definition together as JSON text, with helpers that format a value and pair it
 * with its type number.
 */
#include "tests/support/EffectDefinition.h"

#include <cstdio>

namespace kytest {

std::string definitionJson(const std::string& name, const std::vector<DefinitionParameter>& parameters,
                           const std::string& extra) {
    std::string text = "{\"name\":\"" + name + "\",";
    if (!extra.empty()) text += extra + ",";
    text += "\"data\":[";
    for (size_t i = 0; i < parameters.size(); ++i) {
        const DefinitionParameter& p = parameters[i];
        if (i > 0) text += ",";
        // The value goes in as it stands and must already be valid JSON: numberParameter(2, 0.5)
        // gives {"param_index":2,"type":5,"frames":1,"value":0.5}.
        text += "{\"param_index\":" + std::to_string(p.index) + ",\"type\":" + std::to_string(p.type) +
                ",\"frames\":1,\"value\":" + p.value + "}";
    }
    return text + "]}";
}

DefinitionParameter numberParameter(int index, double value) {
    char text[64];
    // Nine significant digits are enough to bring any float back unchanged.
    std::snprintf(text, sizeof text, "%.9g", value);
    return DefinitionParameter{index, 5, text};
}

DefinitionParameter textParameter(int index, const std::string& text) {
    // The text is not escaped, so a quote or backslash in it must come already escaped.
    return DefinitionParameter{index, 9, "\"" + text + "\""};
}

DefinitionParameter integerParameter(int index, int value) {
    return DefinitionParameter{index, 10, std::to_string(value)};
}

}  // namespace kytest
