/*
 * Keeps one record per sticker, keyed by main composition name, that ties together its root layer,
 * compositions, source keys and settings. An add or insert call goes through placeSticker to
 * createSticker, which loads the template if the name is new and then times and positions the
 * layer; only after that does the layer enter the root. The state and transform methods find the
 * record by name and act on its layer or settings. Removal has two stages: removeSticker hides and
 * queues, and processRemovals destroys the record with what it lists. Replaced sources wait in
 * mReleasedSourceKeys for that same pass.
 */
#include "Render/Template/StickerManager.h"

#include <rapidjson/document.h>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/SemaphoreLock.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/RootRenderLock.h"
#include "Render/Template/StickerConfig.h"
#include "Render/Template/StickerMainComp.h"

namespace KYVideoEngine::Core {
namespace {

// Where the sticker's anchor point lies inside it, by "anchor" (a keypad
// layout: 1 top-left ... 9 bottom-right; 5 and anything else the centre).
Vec2 anchorOffset(int32_t anchor, float w, float h) {
    switch (anchor) {
        case 1:
            return Vec2(0, 0);
        case 2:
            return Vec2(w * 0.5f, 0);
        case 3:
            return Vec2(w, 0);
        case 4:
            return Vec2(0, h * 0.5f);
        case 6:
            return Vec2(w, h * 0.5f);
        case 7:
            return Vec2(0, h);
        case 8:
            return Vec2(w * 0.5f, h);
        case 9:
            return Vec2(w, h);
        default:
            return Vec2(w * 0.5f, h * 0.5f);
    }
}

}  // namespace

StickerManager::StickerManager(RenderManager* root) : mRoot(root) {}

StickerManager::~StickerManager() {
    // Destruction goes through mRoot, so the root must still be able to give up layers,
    // compositions and sources at this point.
    processRemovals(true);
}

// ---- loading and creating ----

StickerMainComp* StickerManager::loadStickerComps(Config* config) {
    const std::string& mainName = config->mainCompName();
    // A name that is already loaded reuses its record, together with the configuration it was
    // first loaded from.
    if (StickerRenderData* existing = find(mainName)) return existing->comp;

    std::vector<RenderComp*> comps;
    StickerMainComp* mainComp = nullptr;
    rapidjson::Document document;
    parseJsonDocument(document, config->templateJson());
    forEachNamedElement(document, "comps", [&](const std::string& name, const rapidjson::Value& element) {
        const bool isMain = name == mainName && !mainComp;
        RenderComp* comp = isMain ? new StickerMainComp(this, mRoot, name) : new RenderComp(mRoot, name);
        // Construction with mRoot as owner registers the composition under its name, so this
        // look-up tells whether this object or an earlier one holds the name.
        if (mRoot->findComp(name) != comp) {
            // Refused by the registry (the name is taken): nobody else
            // would own it.
            delete comp;
            return;
        }
        if (isMain) mainComp = static_cast<StickerMainComp*>(comp);
        comp->load(element, config);
        comps.push_back(comp);
    });
    if (!mainComp) return nullptr;

    auto* data = new StickerRenderData;
    data->comp = mainComp;
    data->comps = comps;
    data->config = config;
    mStickers[mainName] = data;
    data->sourceKeys = mRoot->loadAssets(config);
    const std::string key = mRoot->addCompSource(mainComp, generateUniqueId(), std::string());
    data->layer = new RenderAVLayer(mRoot);
    data->layer->setSourceKey(key, true);
    // The main composition's own source joins the asset keys so that destroySticker removes it
    // too.
    data->sourceKeys.push_back(key);
    // Setup waits until the compositions are loaded and loadAssets has run. Bit 0 of the
    // attributes decides on OIT: 3 turns it on, 2 leaves it off.
    for (RenderComp* comp : comps) {
        comp->setOITEnabled((config->attr() & 1) != 0);
        comp->setup();
    }
    collectReplaceableLayers(*data);
    return mainComp;
}

void StickerManager::collectReplaceableLayers(StickerRenderData& data) {
    int slot = 0;
    for (const AssetConfig* asset : data.config->uiAssets()) {
        // The slot number is the asset's position in uiAssets, so the entry is made even when the
        // source is missing. With three assets whose second has no source, slot 1 stays empty and
        // the third asset is still slot 2.
        std::vector<RenderAVLayer*>& layers = data.replaceableLayers[slot++];
        AVSource* source = mRoot->findSource(asset->mKey);
        if (!source) continue;
        for (RenderLayer* user : source->users()) {
            if (auto* layer = dynamic_cast<RenderAVLayer*>(user)) layers.push_back(layer);
        }
    }
}

RenderAVLayer* StickerManager::createSticker(Config* config, int64_t startFrame) {
    if (!mRoot || !config || (config->type() & Config::kTypeSticker) == 0 || !config->stickerConfig())
        return nullptr;
    {
        // The lock covers the loading only and ends with this block, because placeSticker takes
        // the same non-reentrant render lock once this method has returned.
        RootRenderLock lock(mRoot, "StickerManager::addSticker/insertSticker");
        if (!lock.held() || !loadStickerComps(config)) return nullptr;
    }
    StickerRenderData& data = *find(config->mainCompName());
    StickerConfig& rec = *config->stickerConfig();
    // A relative position is a percentage of the root's size: (50.0, 25.0) on a 1000 x 800 root
    // becomes (500, 200). The result overwrites the setting, so the flag in the record keeps a
    // second call for a loaded sticker from scaling the pixels again.
    if (!rec.mAbsolute && !data.positionInPixels) {
        const double W = mRoot->config() ? mRoot->config()->width() : mRoot->width(false);
        const double H = mRoot->config() ? mRoot->config()->height() : mRoot->height(false);
        rec.mPosition = Vec2(static_cast<float>(rec.mPosition.x() * (W / 100.0)),
                             static_cast<float>(rec.mPosition.y() * (H / 100.0)));
    }
    data.positionInPixels = true;
    rec.mStartFrame = startFrame;

    RenderAVLayer* layer = data.layer;
    const double rate = mRoot->frameRate();
    layer->setStartTime(TimeUnit(startFrame, rate));
    layer->setInPoint(TimeUnit(startFrame, rate));
    // A start past the root's end leaves the sticker with no time to show.
    const int64_t frames = static_cast<int64_t>(mRoot->frameCount()) - startFrame;
    // The sticker lasts to the root's end: a start at 250 of 300 frames leaves 50, a start at 320
    // gives 0 instead of -20.
    layer->setDuration(TimeUnit(frames > 0 ? frames : 0, rate));
    placeAtAnchor(data);
    layer->setEnabled(false);
    return layer;
}

// The layer turns and scales about its centre, so its position is that of the centre, worked out
// from where the chosen anchor point must land. For a 200 x 100 sticker at (30, 40), anchor 1
// gives (130, 90), which puts the top-left corner on (30, 40); anchor 9 gives (-70, -10), which
// puts the bottom-right corner there.
void StickerManager::placeAtAnchor(StickerRenderData& data) {
    StickerConfig& rec = *data.config->stickerConfig();
    const float w = static_cast<float>(data.config->width());
    const float h = static_cast<float>(data.config->height());
    rec.mAnchorOffset = anchorOffset(rec.mAnchor, w, h);
    data.layer->setAnchorAt(Vec3(w * 0.5f, h * 0.5f, 0), 0);
    data.layer->setPositionAt(Vec3(w * 0.5f - rec.mAnchorOffset.x() + rec.mPosition.x(),
                                   h * 0.5f - rec.mAnchorOffset.y() + rec.mPosition.y(), 0),
                              0);
}

// The common path of the add and insert calls. The placer runs with the render lock held, so it
// must not take that lock itself, and the layer is set up only once it is in the root.
template <class Placer>
std::string StickerManager::placeSticker(Config* config, int64_t startFrame, Placer&& put) {
    RenderAVLayer* layer = createSticker(config, startFrame);
    if (!layer) return {};
    // createSticker has refused a thread that is rendering.
    SemaphoreLock lock(*mRoot->renderLock());
    put(layer);
    layer->setup();
    return config->mainCompName();
}

std::string StickerManager::addSticker(Config* config, int64_t startFrame, bool atFront) {
    return placeSticker(config, startFrame, [&](RenderAVLayer* layer) {
        mRoot->addLayer(layer, atFront, LayerGroupType::Sticker);
    });
}

std::string StickerManager::insertSticker(Config* config, int64_t startFrame, int index) {
    return placeSticker(config, startFrame, [&](RenderAVLayer* layer) {
        // Without the clamp, -1 would turn into the largest uint64_t value in the cast.
        mRoot->insertLayer(layer, static_cast<uint64_t>(index < 0 ? 0 : index), LayerGroupType::Sticker);
    });
}

std::string StickerManager::insertStickerBefore(Config* config, int64_t startFrame,
                                                const std::string& reference) {
    // Checked before anything is loaded, so an unknown reference creates no sticker.
    StickerRenderData* ref = find(reference);
    if (!ref) return {};
    return placeSticker(config, startFrame,
                        [&](RenderAVLayer* layer) { mRoot->insertLayerBefore(layer, ref->layer); });
}

std::string StickerManager::insertStickerAfter(Config* config, int64_t startFrame,
                                               const std::string& reference) {
    // The pointer stays good while placeSticker adds another record, because the table holds
    // pointers to separately allocated records.
    StickerRenderData* ref = find(reference);
    if (!ref) return {};
    return placeSticker(config, startFrame,
                        [&](RenderAVLayer* layer) { mRoot->insertLayerAfter(layer, ref->layer); });
}

void StickerManager::swapStickers(const std::string& a, const std::string& b) {
    StickerRenderData* first = find(a);
    StickerRenderData* second = find(b);
    if (!first || !second) return;
    RootRenderLock lock(mRoot, "StickerManager::swapStickers");
    if (!lock.held()) return;
    mRoot->swapLayers(first->layer, second->layer);
}

// ---- state and transform ----

void StickerManager::restartSticker(const std::string& name) {
    if (StickerRenderData* data = find(name)) {
        StickerConfig& rec = *data->config->stickerConfig();
        rec.mLoopBudget = rec.mLoopNum;
        rec.mPaused = false;
    }
}

void StickerManager::pauseSticker(const std::string& name) {
    // The clock returns early while this is set, so the composition keeps its frame. The layer's
    // time runs on: a sticker paused at frame 10 and resumed at 40 continues with what belongs to
    // 40.
    if (StickerRenderData* data = find(name)) data->config->stickerConfig()->mPaused = true;
}

void StickerManager::resumeSticker(const std::string& name) {
    if (StickerRenderData* data = find(name)) data->config->stickerConfig()->mPaused = false;
}

bool StickerManager::isStickerPaused(const std::string& name) const {
    const StickerRenderData* data = find(name);
    return data && data->config->stickerConfig()->mPaused;
}

void StickerManager::resetStickerTransform(const std::string& name) {
    StickerRenderData* data = find(name);
    if (!data) return;
    data->layer->setRotationAt(Vec3(0, 0, 0), 0);
    data->layer->setScaleAt(Vec3(1, 1, 1), 0);
    // Position and anchor are worked out again from the settings, which the setters below never
    // write, so moves made by the host are undone.
    placeAtAnchor(*data);
}

void StickerManager::centerSticker(const std::string& name) {
    StickerRenderData* data = find(name);
    if (!data) return;
    const float W = static_cast<float>(mRoot->config() ? mRoot->config()->width() : mRoot->width(false));
    const float H = static_cast<float>(mRoot->config() ? mRoot->config()->height() : mRoot->height(false));
    // This centres the sticker as long as the layer's anchor is its own middle, as placeAtAnchor
    // leaves it.
    data->layer->setPositionAt(Vec3(W * 0.5f, H * 0.5f, 0), 0);
}

void StickerManager::setStickerVisible(const std::string& name, bool visible) {
    if (StickerRenderData* data = find(name)) data->layer->setEnabled(visible);
}

void StickerManager::setStickerPosition(const std::string& name, float x, float y) {
    if (StickerRenderData* data = find(name)) data->layer->setPositionAt(Vec3(x, y, 0), 0);
}

void StickerManager::setStickerAnchor(const std::string& name, float x, float y) {
    if (StickerRenderData* data = find(name)) data->layer->setAnchorAt(Vec3(x, y, 0), 0);
}

void StickerManager::setStickerRotation(const std::string& name, float degrees) {
    if (StickerRenderData* data = find(name)) data->layer->setRotationAt(Vec3(0, 0, degrees), 0);
}

void StickerManager::setStickerScale(const std::string& name, float x, float y) {
    // z stays 0 as hosts have always read it back.
    if (StickerRenderData* data = find(name)) data->layer->setScaleAt(Vec3(x, y, 0), 0);
}

Vec3 StickerManager::stickerPosition(const std::string& name) const {
    const StickerRenderData* data = find(name);
    return data ? data->layer->positionAt(0) : Vec3(0, 0, 0);
}

Vec3 StickerManager::stickerAnchor(const std::string& name) const {
    const StickerRenderData* data = find(name);
    return data ? data->layer->anchorAt(0) : Vec3(0, 0, 0);
}

Vec3 StickerManager::stickerRotation(const std::string& name) const {
    const StickerRenderData* data = find(name);
    return data ? data->layer->rotationAt(0) : Vec3(0, 0, 0);
}

Vec3 StickerManager::stickerScale(const std::string& name) const {
    const StickerRenderData* data = find(name);
    return data ? data->layer->scaleAt(0) : Vec3(0, 0, 0);
}

RenderAVLayer* StickerManager::stickerLayer(const std::string& name) const {
    const StickerRenderData* data = find(name);
    return data ? data->layer : nullptr;
}

// ---- removal ----

void StickerManager::removeSticker(const std::string& name) {
    StickerRenderData* data = find(name);
    if (!data) return;
    // Nothing is freed here, because updateWholeLoop calls this in the middle of a composition's
    // time update and goes on using that composition afterwards. The name stays in the table until
    // processRemovals runs.
    data->layer->setEnabled(false);
    mRemovalQueue.push_back(name);
}

void StickerManager::removeAllStickers() {
    for (const auto& entry : mStickers) {
        entry.second->layer->setEnabled(false);
        mRemovalQueue.push_back(entry.first);
    }
}

void StickerManager::processRemovals(bool all) {
    if (all) {
        for (const auto& entry : mStickers) destroySticker(entry.second);
        mStickers.clear();
        mRemovalQueue.clear();
    }
    while (!mRemovalQueue.empty()) {
        // Copied, since pop_front destroys the queued string.
        const std::string name = mRemovalQueue.front();
        mRemovalQueue.pop_front();
        const auto it = mStickers.find(name);
        // A name may be queued more than once before a pass; the later entries find nothing and
        // are skipped.
        if (it == mStickers.end()) continue;
        StickerRenderData* data = it->second;
        mStickers.erase(it);
        destroySticker(data);
    }
    // Sources that a replacement took out of a slot. They are kept as keys, not pointers, and
    // looked up again here, so one that no longer exists is passed over.
    for (const std::string& key : mReleasedSourceKeys) {
        if (AVSource* source = mRoot->findSource(key)) mRoot->releaseSource(source);
    }
    mReleasedSourceKeys.clear();
}

// Takes the layer out of the root before deleting it, then removes the compositions and sources,
// replacements included. The table is not touched: the caller must drop the entry that pointed to
// this record.
void StickerManager::destroySticker(StickerRenderData* data) {
    mRoot->removeLayer(data->layer);
    delete data->layer;
    for (RenderComp* comp : data->comps) mRoot->removeComp(comp->name(), true);
    for (const std::string& key : data->sourceKeys) mRoot->removeSource(key, true);
    delete data;
}

// ---- look-ups ----

StickerManager::StickerRenderData* StickerManager::find(const std::string& name) const {
    const auto it = mStickers.find(name);
    return it == mStickers.end() ? nullptr : it->second;
}

StickerManager::StickerRenderData* StickerManager::findByComp(const RenderComp* comp) const {
    if (!comp) return nullptr;
    StickerRenderData* data = find(comp->name());
    // A matching name is not enough; the pointer must match too, or another composition of that
    // name would drive the sticker's clock.
    return data && data->comp == comp ? data : nullptr;
}

std::string StickerManager::stickerAt(float x, float y) {
    RootRenderLock lock(mRoot, "StickerManager::stickerAt");
    if (!lock.held()) return {};
    const std::vector<int> range = mRoot->groupRange(LayerGroupType::Sticker);
    const std::vector<RenderLayer*> layers = mRoot->layers();
    // The range excludes its end and is walked backwards: {2, 5} tests layers 4, 3 and 2, and {5,
    // 5} tests none.
    for (int i = range[1] - 1; i >= range[0]; --i) {
        auto* layer = dynamic_cast<RenderAVLayer*>(layers[static_cast<size_t>(i)]);
        if (!layer || !layer->containsPoint(Vec2(x, y), false)) continue;
        // A layer in the group that belongs to no sticker matches nothing here, and the search
        // moves on to the layer below.
        for (const auto& entry : mStickers) {
            if (entry.second->layer->hasUuid(layer->uuid())) return entry.first;
        }
    }
    return {};
}

}  // namespace KYVideoEngine::Core
