#pragma once

#include <string>
#include <vector>

namespace KYVideoEngine::Core {
class Config;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace kytest {

// The last call of the replace-configuration applier, while the test
// programs' stand-in stands in for the template subsystem's.
class ReplaceConfigRecorder {
public:
    struct Call {
        KYVideoEngine::Core::RenderComp* comp = nullptr;
        std::vector<std::string> keys;
        std::string json;
        KYVideoEngine::Core::Config* config = nullptr;
        bool withCallback = false;
    };
    static Call& last();
    static int& count();
};

}  // namespace kytest
