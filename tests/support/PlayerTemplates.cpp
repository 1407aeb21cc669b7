/*
 * Sets up what template player tests need: description text, a render root built without a file,
 * and configurations loaded from folders on disk. Each load writes a folder and then reads it back
 * through Config, while the root has a configuration of its own.
 */
#include "tests/support/PlayerTemplates.h"

#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"

namespace kytest {

using namespace KYVideoEngine::Core;

std::string oneCompTemplate(int type, int w, int h, int frames, const std::string& layers,
                            const std::string& assets, const std::string& extra) {
    return "{\"type\": " + std::to_string(type) +
           ", \"version\": \"2.0.0\", \"fps\": 25, \"main\": \"main\", " +
           "\"comps\": [{\"name\": \"main\", \"size\": [" + std::to_string(w) + ", " + std::to_string(h) +
           "], \"duration\": " + std::to_string(frames) + ", \"layers\": [" + layers + "]}], \"assets\": [" +
           assets + "]" + extra + "}";
}

// The root takes a plain pointer to its configuration, so mRootConfig must stay declared before
// mRoot, as members are built in that order.
PlayerTemplates::PlayerTemplates(int width, int height, uint64_t frames, double fps)
    : mRootConfig(std::make_unique<Config>(width, height, fps, frames, "player", 1)),
      mRoot(std::make_unique<RenderManager>(mRootConfig.get(), false, 0, -1)) {}

PlayerTemplates::~PlayerTemplates() {
    // The root is released before the configurations whatever the order of the members.
    mRoot.reset();
}

Config& PlayerTemplates::load(const std::string& json,
                              const std::vector<std::pair<std::string, std::string>>& assets) {
    // The number of configurations loaded so far names the folder: t0, then t1. The list only
    // grows, so no name comes twice.
    const std::string folder = "t" + std::to_string(mConfigs.size());
    for (const auto& asset : assets) mDir.write(folder + "/assets/" + asset.first, asset.second);
    mDir.write(folder + "/config.json", json);
    // Config gets the folder path, so the assets and the description are written first. Holding it
    // by pointer keeps earlier references valid when the vector grows.
    mConfigs.push_back(std::make_unique<Config>(mDir.file(folder)));
    return *mConfigs.back();
}

}  // namespace kytest
