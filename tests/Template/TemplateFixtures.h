#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace kytest {

// The folder of a committed template fixture under tests/data/templates/.
inline std::string templateFolder(const std::string& name) {
    return std::string(KY_SOURCE_DIR) + "/tests/data/templates/" + name;
}

// The text of a committed template fixture's config.json.
inline std::string templateConfigText(const std::string& name) {
    std::ifstream in(templateFolder(name) + "/config.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kytest
