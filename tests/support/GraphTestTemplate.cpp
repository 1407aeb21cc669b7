/*
 * Turns the options into a JSON description, reads a configuration from it and builds the render
 * root on that configuration. Compositions are then loaded against both, so the configuration has
 * to outlive the root.
 */
#include "tests/support/GraphTestTemplate.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/Config.h"
#include "Render/log/CLocaleScope.h"

namespace kytest {

using namespace KYVideoEngine::Core;

GraphTestTemplate::GraphTestTemplate() : GraphTestTemplate(Options()) {}

GraphTestTemplate::GraphTestTemplate(const Options& o) {
    std::string fps;
    {
        // std::to_string() follows the C locale. A decimal comma would write 25.0 as 25,000000 and
        // break the JSON.
        CLocaleScope locale;
        fps = std::to_string(o.fps);
    }
    const std::string description = "{\"type\": 1, \"version\": \"" + o.version + "\", \"fps\": " + fps +
                                    ", \"main\": \"main\", \"comps\": [{\"name\": \"main\", \"size\": [" +
                                    std::to_string(o.width) + ", " + std::to_string(o.height) +
                                    "], \"duration\": " + std::to_string(o.frames) + "}]}";
    mConfig = std::make_unique<Config>(description, mDir.path().string());
    mConfig->renderSettings()->setPreviewScale(o.previewScale);
    mRoot = std::make_unique<RenderManager>(mConfig.get(), false, 0, -1);
}

GraphTestTemplate::~GraphTestTemplate() {
    // These compositions were built on the root, so they go before it.
    mUnregistered.clear();
    mRoot.reset();
}

void GraphTestTemplate::writeData(const std::string& name, const std::string& content) const {
    mDir.write("datas/" + name, content);
}

RenderComp* GraphTestTemplate::loadComp(const std::string& json, const std::string& name) {
    auto* comp = new RenderComp(mRoot.get(), name);
    // If the name leads to another composition or to none, the root does not hold this one and it
    // must be freed here.
    if (mRoot->findComp(name) != comp) mUnregistered.emplace_back(comp);
    rapidjson::Document document;
    document.Parse(json.c_str());
    // Not fatal: a parse error is reported and loading still goes on.
    EXPECT_FALSE(document.HasParseError()) << json;
    comp->load(document, mConfig.get());
    comp->setup();
    return comp;
}

}  // namespace kytest
