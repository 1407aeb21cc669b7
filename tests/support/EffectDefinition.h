#pragma once

#include <string>
#include <vector>

namespace kytest {

// One parameter of a JSON-defined effect's definition: its number, its type
// (5 a number, 3 a pair, 6 a colour, 9 a text, 10 an integer) and its
// value as JSON text (one value for every frame).
struct DefinitionParameter {
    int index;
    int type;
    std::string value;
};

// The effect entry {"name": name, "data": [parameters]} with the extra
// members (JSON text such as "\"define_version\":1") before "data".
std::string definitionJson(const std::string& name, const std::vector<DefinitionParameter>& parameters,
                           const std::string& extra = "");

// Shorthands for the common types.
DefinitionParameter numberParameter(int index, double value);
DefinitionParameter textParameter(int index, const std::string& text);
DefinitionParameter integerParameter(int index, int value);

}  // namespace kytest
