#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace KYVideoEngine::Core {
class Config;
class RenderComp;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace kytest {

// A template folder with a configuration read from its description and the
// render root built from it, for tests of the render graph. Data files the
// layers name go to its "datas/" folder.
class GraphTestTemplate {
public:
    struct Options {
        std::string version = "1.4.0";
        int width = 1920;
        int height = 1080;
        double fps = 25.0;
        int frames = 250;
        int previewScale = 100;
    };

    GraphTestTemplate();
    explicit GraphTestTemplate(const Options& options);
    ~GraphTestTemplate();
    GraphTestTemplate(const GraphTestTemplate&) = delete;
    GraphTestTemplate& operator=(const GraphTestTemplate&) = delete;

    KYVideoEngine::Core::Config& config() { return *mConfig; }
    KYVideoEngine::Core::RenderManager& root() { return *mRoot; }
    // Writes the file under "datas/".
    void writeData(const std::string& name, const std::string& content) const;
    // A composition of the root (registered under name) that loaded the JSON
    // text and was set up; the root owns it, or this object when the root
    // refused to register it.
    KYVideoEngine::Core::RenderComp* loadComp(const std::string& json, const std::string& name = "comp");

private:
    TempDir mDir;
    std::unique_ptr<KYVideoEngine::Core::Config> mConfig;
    std::unique_ptr<KYVideoEngine::Core::RenderManager> mRoot;
    std::vector<std::unique_ptr<KYVideoEngine::Core::RenderComp>> mUnregistered;
};

}  // namespace kytest
