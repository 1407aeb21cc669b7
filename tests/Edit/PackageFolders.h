#pragma once

#include <string>

#include "tests/support/TempDir.h"

namespace kytest {

// Package folders for the resource tests: a folder under the test's
// temporary folder holding one config.json.
inline std::string packageFolder(const TempDir& dir, const std::string& name, const std::string& config) {
    dir.write(name + "/config.json", config);
    return dir.file(name);
}

// A plain template description of the "mod_type": a 320 x 240 main
// composition of 50 frames at 25 fps.
inline std::string packageConfig(int modType) {
    return R"({"mod_type":)" + std::to_string(modType) +
           R"(,"main":"m","fps":25,"duration":50,"description":"Warm","uuid":"pkg-1",)"
           R"("comps":[{"name":"m","size":[320,240],"duration":50,"layers":[]}]})";
}

}  // namespace kytest
