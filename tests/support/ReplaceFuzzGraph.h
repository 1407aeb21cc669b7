#pragma once

#include <string>

#include "tests/support/ReplaceTestTemplate.h"

namespace kytest {

// A template graph that every replace reader can reach, for mutated replace
// configurations: ui assets, layers with ui keys in the root and in a
// segment, and construct records of two media groups; plain or dynamic.
class ReplaceFuzzGraph {
public:
    explicit ReplaceFuzzGraph(bool dynamic);

    // The replace configuration through the applier, the configuration's
    // reader with the replacer, and the source configuration.
    void run(const std::string& text);

private:
    ReplaceTestTemplate mTemplate;
};

// The text with every "WIDE" and "SQUARE" replaced by the paths of the wide
// and square template fixture pictures.
std::string withFixtureFiles(std::string text);

}  // namespace kytest
