#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace KYVideoEngine::Core {
class Config;
class RenderManager;
}  // namespace KYVideoEngine::Core

namespace kytest {

// The description of a one-composition template: root "type", a main
// composition "main" of w x h and frames at 25 fps holding the layers (JSON
// array items), the assets (items of "assets") and further root members
// (text starting with a comma, e.g. R"(, "sticker": {...})").
std::string oneCompTemplate(int type, int w, int h, int frames, const std::string& layers,
                            const std::string& assets = {}, const std::string& extra = {});

// A render root made in code, and template configurations read from
// descriptions in folders of their own, for the template player's managers.
// The root goes before the configurations.
class PlayerTemplates {
public:
    explicit PlayerTemplates(int width = 1280, int height = 720, uint64_t frames = 250, double fps = 25.0);
    ~PlayerTemplates();
    PlayerTemplates(const PlayerTemplates&) = delete;
    PlayerTemplates& operator=(const PlayerTemplates&) = delete;

    KYVideoEngine::Core::RenderManager& root() { return *mRoot; }
    // Reads the description in a new folder, after writing the named files
    // into its "assets/" folder; owned here.
    KYVideoEngine::Core::Config& load(const std::string& json,
                                      const std::vector<std::pair<std::string, std::string>>& assets = {});
    const TempDir& dir() const { return mDir; }

private:
    TempDir mDir;
    std::unique_ptr<KYVideoEngine::Core::Config> mRootConfig;
    std::vector<std::unique_ptr<KYVideoEngine::Core::Config>> mConfigs;
    std::unique_ptr<KYVideoEngine::Core::RenderManager> mRoot;
};

}  // namespace kytest
