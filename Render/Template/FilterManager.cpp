/*
 * Adds filter templates to the root as layers that each show a composition, and takes them off
 * again. Layers, compositions and source keys are kept in three maps under the main composition's
 * name, so one name leads to all that a filter brought in. Adding and moving act at once, whereas
 * removal is queued and carried out by clear(false). The configs are held by pointer and read
 * again for placement and visibility, so they must outlive their filters.
 */
#include "Render/Template/FilterManager.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/Rect.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "Render/Template/FilterMainComp.h"

namespace KYVideoEngine::Core {
namespace {

// The layer flags of a filter: an audio-video layer showing a composition
// source, drawn inline.
constexpr int32_t kFilterLayerFlags =
    RenderLayer::kFlagAudioVideo | RenderLayer::kFlagCompSource | RenderLayer::kFlagCollapse;

}  // namespace

FilterManager::FilterManager(RenderManager* root) : mRoot(root) {}

// Uses the root, which must therefore still exist if filters were added. With a null root
// addFilter() refuses everything, so the maps are empty and the root is never touched.
FilterManager::~FilterManager() {
    clear(true);
}

// Returns the filter's name, or an empty string when the config or root is null or the config is
// not a filter.
std::string FilterManager::addFilter(Config* config, float x, float y) {
    if (!config || !mRoot || (config->type() & Config::kTypeFilter) == 0) return {};
    const std::string name = config->mainCompName();
    // A name already present is not loaded again: its layer is placed anew, taken out and added
    // back. The config from the first call stays in use.
    if (const auto it = mFilters.find(name); it != mFilters.end()) {
        place(it->second, x, y);
        mRoot->removeLayer(it->second.layer);
        mRoot->addLayer(it->second.layer, mRoot->layerCount() > 0, LayerGroupType::Filter);
        return name;
    }
    auto* layer = new RenderAVLayer(mRoot);
    const Filter& filter = mFilters[name] = Filter{layer, config};
    // Must come before setSourceKey(), because it registers the composition source that the layer
    // looks up by this name.
    loadFilterComps(config);
    layer->setSourceKey(name, true);
    layer->setFlags(kFilterLayerFlags, true);
    place(filter, x, y);
    const double rate = mRoot->frameRate();
    layer->setInPoint(TimeUnit(int64_t{0}, rate));
    // The layer spans the root's whole length; a shorter filter repeats inside it, as its main
    // composition loops.
    layer->setDuration(TimeUnit(static_cast<int64_t>(mRoot->frameCount()), rate));
    mRoot->addLayer(layer, false, LayerGroupType::Filter);
    layer->setup();
    return name;
}

RenderComp* FilterManager::loadFilterComps(Config* config) {
    if (!config || !mRoot) return nullptr;
    const std::string& mainName = config->mainCompName();
    // References into the maps, so what is pushed below is exactly what destroyFilter() and
    // clear() later remove.
    std::vector<RenderComp*>& comps = mComps[mainName];
    std::vector<std::string>& keys = mSourceKeys[mainName];
    RenderComp* mainComp = nullptr;

    rapidjson::Document document;
    parseJsonDocument(document, config->templateJson());
    forEachNamedElement(document, "comps", [&](const std::string& name, const rapidjson::Value& element) {
        RenderComp* comp = nullptr;
        // Only the first accepted element with the main name becomes the looping composition and
        // gets a source.
        if (name == mainName && !mainComp) {
            mainComp = comp = new FilterMainComp(mRoot, name);
            const std::string key = mRoot->addCompSource(comp, mainName, std::string());
            if (!key.empty()) keys.push_back(key);
        } else {
            comp = new RenderComp(mRoot, name);
        }
        if (mRoot->findComp(name) != comp) {
            // The registry refused it (the name is taken): nobody else
            // would own it.
            if (comp == mainComp) mainComp = nullptr;
            delete comp;
            return;
        }
        comp->load(element, config);
        // Only accepted compositions are recorded. Removal goes by name, so recording a refused
        // one would later take away the other composition that holds the name.
        comps.push_back(comp);
    });
    for (const std::string& key : mRoot->loadAssets(config)) keys.push_back(key);
    // Setup waits until the compositions and assets are loaded, so whatever one of them refers to
    // is already registered.
    for (RenderComp* comp : comps) {
        comp->setOITEnabled(false);
        comp->setup();
    }
    return mainComp;
}

// Stretches the filter over the root, each axis on its own, with x and y as root pixels from the
// centre. A 540 x 960 filter in a 1080 x 1920 root gets scale 2, anchor (270, 480) and position
// (540 + x, 960 + y). A config size of 0 leaves that axis at scale 1.
void FilterManager::place(const Filter& filter, float x, float y) {
    const float W = static_cast<float>(mRoot->width(false));
    const float H = static_cast<float>(mRoot->height(false));
    const float w = static_cast<float>(filter.config->width());
    const float h = static_cast<float>(filter.config->height());
    const Vec3 scale(w != 0.0f ? W / w : 1.0f, h != 0.0f ? H / h : 1.0f, 1.0f);
    filter.layer->setTransformAt(Vec3(w / 2, h / 2, 0), Vec3(W / 2 + x, H / 2 + y, 0), Vec3(0, 0, 0), scale);
}

// Only queues the name; the filter stays visible and can be found until clear(false) runs. Unknown
// or repeated names do no harm, as destroyFilter() then finds nothing.
void FilterManager::removeFilter(const std::string& name) {
    mPendingRemovals.push_back(name);
}

void FilterManager::removeAllFilters() {
    for (const auto& entry : mFilters) mPendingRemovals.push_back(entry.first);
}

const FilterManager::Filter* FilterManager::find(const std::string& name) const {
    const auto it = mFilters.find(name);
    return it == mFilters.end() ? nullptr : &it->second;
}

RenderAVLayer* FilterManager::filterLayer(const std::string& name) const {
    const Filter* filter = find(name);
    return filter ? filter->layer : nullptr;
}

void FilterManager::setFilterEnabled(const std::string& name, bool enabled) {
    if (const Filter* filter = find(name)) filter->layer->setEnabled(enabled);
}

void FilterManager::setFilterOffset(const std::string& name, float x, float y) {
    if (const Filter* filter = find(name)) place(*filter, x, y);
}

// Direction 0 slides sideways and 1 up or down; other values change nothing. With W = 1000 and a
// fraction of 0.25 the offset is 750 - 500 = 250. The offset replaces an earlier one, and the
// other axis returns to 0.
void FilterManager::setFilterSlide(const std::string& name, int direction, float fraction) {
    const Filter* filter = find(name);
    if (!filter) return;
    const float W = static_cast<float>(mRoot->width(false));
    const float H = static_cast<float>(mRoot->height(false));
    // As an offset from the centre: W * (0.5 + f) is W / 2 + W * f.
    if (direction == 0) {
        place(*filter, W * (0.5f + fraction) - W / 2, 0.0f);
    } else if (direction == 1) {
        place(*filter, 0.0f, H * (0.5f + fraction) - H / 2);
    }
}

bool FilterManager::isAnyFilterVisible() {
    const float W = static_cast<float>(mRoot->width(false));
    const float H = static_cast<float>(mRoot->height(false));
    Rect output;
    output.setCenter(Vec2(W / 2, H / 2));
    // One pixel less on each side, so a filter slid out by a full width does not count as
    // touching. With W = 1000 it covers 1000 to 2000, while this area ends at 999.
    output.setSize(Vec2(W - 2, H - 2));
    for (const auto& entry : mFilters) {
        const Filter& filter = entry.second;
        if (!filter.layer->isEnabled()) continue;
        const Vec3 anchor(static_cast<float>(filter.config->width()) / 2,
                          static_cast<float>(filter.config->height()) / 2, 0);
        Vec3 position;
        Quaternion rotation;
        Vec3 scale;
        // Recovers the position from the layer's matrix, using the same anchor as place().
        Mat4::decomposeWithAnchor(filter.layer->pixelLocalMatrix2DAt(0, false), anchor, position, rotation,
                                  scale);
        Rect shown;
        shown.setCenter(Vec2(position.x(), position.y()));
        // The root's size, because place() scales a filter to fill it.
        shown.setSize(Vec2(W, H));
        if (shown.intersects(output)) return true;
    }
    return false;
}

void FilterManager::clear(bool all) {
    if (all) {
        for (const auto& entry : mFilters) {
            // Layers go before the compositions and sources they show.
            if (mRoot->removeLayer(entry.second.layer)) delete entry.second.layer;
        }
        mFilters.clear();
        for (const auto& entry : mComps) {
            for (RenderComp* comp : entry.second) mRoot->removeComp(comp->name(), true);
        }
        mComps.clear();
        for (const auto& entry : mSourceKeys) {
            for (const std::string& key : entry.second) mRoot->removeSource(key, true);
        }
        mSourceKeys.clear();
        mPendingRemovals.clear();
        return;
    }
    while (!mPendingRemovals.empty()) {
        // A copy, because pop_front() destroys the queued string while destroyFilter() still needs
        // the name.
        const std::string name = mPendingRemovals.front();
        mPendingRemovals.pop_front();
        destroyFilter(name);
    }
}

// Looks in each map separately, so a name missing from one is still cleared from the others.
void FilterManager::destroyFilter(const std::string& name) {
    if (const auto it = mFilters.find(name); it != mFilters.end()) {
        mRoot->removeLayer(it->second.layer);
        delete it->second.layer;
        mFilters.erase(it);
    }
    if (const auto it = mComps.find(name); it != mComps.end()) {
        for (RenderComp* comp : it->second) mRoot->removeComp(comp->name(), true);
        mComps.erase(it);
    }
    if (const auto it = mSourceKeys.find(name); it != mSourceKeys.end()) {
        for (const std::string& key : it->second) mRoot->removeSource(key, true);
        mSourceKeys.erase(it);
    }
}

}  // namespace KYVideoEngine::Core
