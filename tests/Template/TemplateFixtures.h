#pragma once

#include <string>

namespace kytest {

// The folder of a committed template fixture under tests/data/templates/.
inline std::string templateFolder(const std::string& name) {
    return std::string(KY_SOURCE_DIR) + "/tests/data/templates/" + name;
}

}  // namespace kytest
