#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ConstructRecordRoot.h"
#include "tests/support/TempDir.h"

namespace KYVideoEngine::Core {
class AVSource;
class Config;
class RenderAVLayer;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace kytest {

// A template folder for replacement tests: its config.json (the
// description given) and the media files copied into "assets/", the Config
// read from the folder and a root built from it with a source per asset.
class ReplaceTestTemplate {
public:
    // Each asset file is copied into "assets/" under its own file name.
    ReplaceTestTemplate(const std::string& description, const std::vector<std::string>& assetFiles);
    ~ReplaceTestTemplate();
    ReplaceTestTemplate(const ReplaceTestTemplate&) = delete;
    ReplaceTestTemplate& operator=(const ReplaceTestTemplate&) = delete;

    const TempDir& dir() const { return mDir; }
    KYVideoEngine::Core::Config& config() { return *mConfig; }
    ConstructRecordRoot& root() { return *mRoot; }
    // The keys of the sources made for the assets.
    const std::vector<std::string>& assetKeys() const { return mAssetKeys; }
    // The pooled source of the asset whose unprefixed key is key.
    KYVideoEngine::Core::AVSource* asset(const std::string& key);
    std::string prefixed(const std::string& key) const;

    // A layer at the back of comp's content that shows the source key, with
    // the ui key; owned by comp.
    KYVideoEngine::Core::RenderAVLayer* addLayer(KYVideoEngine::Core::RenderComp* comp,
                                                 const std::string& key,
                                                 const std::string& uiKey = std::string());
    // A registered composition of the root, loaded from the JSON text and set up.
    KYVideoEngine::Core::RenderComp* loadComp(const std::string& json, const std::string& name);

private:
    TempDir mDir;
    std::unique_ptr<KYVideoEngine::Core::Config> mConfig;
    std::unique_ptr<ConstructRecordRoot> mRoot;
    std::vector<std::string> mAssetKeys;
};

// A fixture file generated at build time.
std::string fixtureFile(const std::string& name);

}  // namespace kytest
