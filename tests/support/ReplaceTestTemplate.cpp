/*
 * Writes a template folder to disk, reads it back as a configuration and builds a root with
 * sources from it. The constructor's steps depend on each other: files first, then the
 * configuration, then the root, then the assets. Tests then add layers and compositions to that
 * root, looking sources up by prefixed key.
 */
#include "tests/support/ReplaceTestTemplate.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>

#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"

namespace kytest {

using namespace KYVideoEngine::Core;

std::string fixtureFile(const std::string& name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

ReplaceTestTemplate::ReplaceTestTemplate(const std::string& description,
                                         const std::vector<std::string>& assetFiles) {
    mDir.write("config.json", description);
    std::filesystem::create_directories(mDir.path() / "assets");
    for (const std::string& file : assetFiles) {
        const std::filesystem::path from(file);
        // Overwriting lets two listed files share a file name: the later copy wins, where the
        // default would throw.
        std::filesystem::copy_file(from, mDir.path() / "assets" / from.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    mConfig = std::make_unique<Config>(mDir.path().string());
    mRoot = std::make_unique<ConstructRecordRoot>(mConfig.get(), false, 0, -1);
    mAssetKeys = mRoot->loadAssets(mConfig.get());
}

ReplaceTestTemplate::~ReplaceTestTemplate() {
    // The root was built on a raw pointer to the configuration, so it goes while the configuration
    // and the folder still exist.
    mRoot.reset();
}

std::string ReplaceTestTemplate::prefixed(const std::string& key) const {
    return mConfig->namePrefix() + key;
}

AVSource* ReplaceTestTemplate::asset(const std::string& key) {
    return mRoot->findSource(prefixed(key));
}

RenderAVLayer* ReplaceTestTemplate::addLayer(RenderComp* comp, const std::string& key,
                                             const std::string& uiKey) {
    auto* layer = new RenderAVLayer(comp);
    // The layer joins comp before it gets its keys; comp owns it from here, so the returned
    // pointer must not be deleted.
    comp->addLayer(layer, false, LayerGroupType::Content);
    layer->setUiKey(uiKey);
    layer->setSourceKey(key, true);
    return layer;
}

RenderComp* ReplaceTestTemplate::loadComp(const std::string& json, const std::string& name) {
    auto* comp = new RenderComp(mRoot.get(), name);
    // Confirms that construction alone registered the composition under this name. The
    // expectations here record a failure but do not stop the call.
    EXPECT_EQ(mRoot->findComp(name), comp);
    rapidjson::Document document;
    document.Parse(json.c_str());
    EXPECT_FALSE(document.HasParseError()) << json;
    comp->load(document, mConfig.get());
    comp->setup();
    return comp;
}

}  // namespace kytest
