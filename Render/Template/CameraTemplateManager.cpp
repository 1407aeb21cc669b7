/*
 * Shows the camera picture in the root, either as a plain preview layer or inside a template.
 * setTemplate() just records a request; update() carries it out by unloading the old template,
 * building the new one and refreshing the chroma keys. Loading creates the template's compositions
 * and sources, then points the layers that name the camera key at the live source and fits them to
 * their composition. What was created is filed under the main composition's name, which is how
 * unload() finds it again.
 */
#include "Render/Template/CameraTemplateManager.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "Render/Core/JsonReader.h"
#include "Render/Core/SemaphoreLock.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderAdjustmentLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/BaseVideoSourceProvider.h"
#include "Render/Template/BlurredFill.h"
#include "Render/Template/CameraChromaKey.h"
#include "Render/Template/CameraConfig.h"
#include "Render/Template/CameraMainComp.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Effectively for ever, in frames.
constexpr int64_t kPreviewFrames = 999999999;
// Used when the active template has no camera settings; it equals the default of
// CameraConfig::mFilling.
constexpr int32_t kDefaultFilling = 2;

}  // namespace

// The root is borrowed: it must not be null and must outlive the manager, whose destructor still
// removes layers and sources from it.
CameraTemplateManager::CameraTemplateManager(RenderManager* root) : mRoot(root) {}

CameraTemplateManager::~CameraTemplateManager() {
    SemaphoreLock lock(mLock);
    // Without this flag or a pending template, unload() would return at once and leave the
    // template in the root.
    mUnloadRequested = true;
    unload();
    removeRootLayer(mPreviewLayer);
    RenderAVLayer* faceTouch = mFaceTouchLayer;
    // This clears the local pointer alone, so the member is set to null by hand below.
    removeRootLayer(faceTouch);
    mFaceTouchLayer = nullptr;
    mFaceTouchEffect = nullptr;
    // The provider is the host's and need not outlive the manager that put
    // it into the root.
    if (!mCameraSourceKey.empty()) mRoot->removeSource(mCameraSourceKey, true);
}

// The layer leaves the root before it is deleted, so the root never holds a dead pointer. The
// caller's pointer is cleared through the reference, which makes a second call harmless.
void CameraTemplateManager::removeRootLayer(RenderAVLayer*& layer) {
    if (!layer) return;
    mRoot->removeLayer(layer);
    delete layer;
    layer = nullptr;
}

// ---- the camera ----

void CameraTemplateManager::setCameraProvider(BaseVideoSourceProvider* provider, bool showPreview) {
    // One camera at a time: a new provider takes the place of the last one,
    // and of its preview.
    removeRootLayer(mPreviewLayer);
    if (!mCameraSourceKey.empty()) mRoot->removeSource(mCameraSourceKey, true);
    // The key the root returns is the one to use from here on. A null provider gives an empty key,
    // so it takes the camera away, and the return below also keeps provider from being
    // dereferenced.
    mCameraSourceKey =
        provider ? mRoot->addFrameProviderSource(provider, kCameraSourceKey, 0.0) : std::string();
    if (!showPreview || mCameraSourceKey.empty()) return;

    const VideoSourceMetadata metadata = *provider->metadata();
    const float w = static_cast<float>(metadata.mWidth);
    const float h = static_cast<float>(metadata.mHeight);
    const float W = static_cast<float>(mRoot->width(false));
    const float H = static_cast<float>(mRoot->height(false));
    auto* layer = new RenderAVLayer(mRoot);
    layer->setSourceKey(mCameraSourceKey, true);
    const double rate = mRoot->frameRate();
    layer->setInPoint(TimeUnit(int64_t{0}, rate));
    layer->setDuration(TimeUnit(kPreviewFrames, rate));
    layer->setAnchorAt(Vec3(w / 2, h / 2, 0), 0);
    layer->setPositionAt(Vec3(W / 2, H / 2, 0), 0);
    if (w > 0 && h > 0) {
        // The larger ratio covers the root: a 1280x720 camera in a 720x1280 root has ratios 0.5625
        // and 1.78, so it is scaled by 1.78 and overflows at the sides.
        const float s = std::max(W / w, H / h);
        layer->setScaleAt(Vec3(s, s, 1), 0);
    }
    mRoot->addLayer(layer, true, LayerGroupType::CameraFeed);
    layer->setup();
    // Hidden while a template shows the camera.
    if (mTemplateLayer) layer->setEnabled(false);
    mPreviewLayer = layer;
}

// Each layer is fitted again after the switch, because the new source may have another size.
void CameraTemplateManager::setCameraSourceKey(const std::string& key) {
    for (const auto& entry : mCameraLayers) {
        for (RenderAVLayer* layer : entry.second) {
            layer->setSourceKey(key, true);
            setupCameraLayer(layer->parentComp(), layer);
        }
    }
}

// ---- choosing and showing a template ----

bool CameraTemplateManager::setTemplate(Config* config, std::function<void()> onShown) {
    // Under the lock: the next update, maybe on another thread, reads it.
    SemaphoreLock lock(mLock);
    mOnTemplateShown = std::move(onShown);
    if (mCameraSourceKey.empty()) {
        logError("no camera provider");
        return false;
    }
    // The type is a set of bits, of which the camera bit must be present. A null or unsuitable
    // config doubles as the way to take the current template down at the next update().
    if (!config || !config->isValid() || (config->type() & kTypeCamera) == 0) {
        mPendingConfig.reset();
        mUnloadRequested = true;
        return false;
    }
    // Keeps a copy, so the caller's Config may go away before update() uses it.
    mPendingConfig = std::make_unique<Config>(*config);
    return true;
}

// The order matters: activate() does nothing while a template layer exists, so unload() goes
// first, and the chroma steps need the camera layers of the new template. The onShown callback
// runs inside activate(), with mLock still held.
void CameraTemplateManager::update() {
    SemaphoreLock lock(mLock);
    unload();
    activate();
    if (mChromaEnabled) enableChromaKey();
    applyChromaSettings();
}

void CameraTemplateManager::unload() {
    // A pending template is reason enough to unload, since it replaces the one being shown.
    if (!mUnloadRequested && !mPendingConfig) return;
    mUnloadRequested = false;
    if (!mTemplateLayer) return;
    removeRootLayer(mTemplateLayer);
    // Detaching works through the camera layers, so it must happen before their compositions are
    // removed below.
    for (auto& entry : mChromaKeys) entry.second->detach();
    mChromaKeys.clear();
    // Just forgets the pointers; the copies belong to the compositions.
    mBlurredCopies.clear();
    const std::string name = mActiveConfig ? mActiveConfig->mainCompName() : std::string();
    for (RenderComp* comp : mTemplateComps[name]) mRoot->removeComp(comp->name(), true);
    mTemplateComps.erase(name);
    for (const std::string& key : mTemplateSources[name]) mRoot->removeSource(key, true);
    mTemplateSources.erase(name);
    mCameraLayers.erase(name);
    if (mPreviewLayer) mPreviewLayer->setEnabled(true);
    mActiveConfig.reset();
}

void CameraTemplateManager::activate() {
    // A pending template is used up here, so further updates leave the shown one alone.
    if (mTemplateLayer || !mPendingConfig) return;
    mActiveConfig = std::move(mPendingConfig);
    loadTemplate();

    auto* layer = new RenderAVLayer(mRoot);
    layer->setSourceKey(mActiveConfig->mainCompName(), true);
    const double rate = mRoot->frameRate();
    // The root's time is carried over in seconds and expressed at the root's rate. As both in
    // point and start time, it makes the template begin at the moment it appears.
    const TimeUnit now(mRoot->currentTime().seconds(), rate);
    layer->setInPoint(now);
    layer->setStartTime(now);
    layer->setDuration(TimeUnit(static_cast<int64_t>(mRoot->frameCount()), rate));
    if (mPreviewLayer)
        mRoot->insertLayerBefore(layer, mPreviewLayer);
    else
        mRoot->addLayer(layer, true, LayerGroupType::CameraFeed);
    layer->setup();
    mTemplateLayer = layer;
    if (mPreviewLayer) mPreviewLayer->setEnabled(false);
    if (mOnTemplateShown) {
        // Moved out and cleared before the call, so it runs once, and a callback stored during the
        // call is not wiped afterwards.
        const std::function<void()> shown = std::move(mOnTemplateShown);
        mOnTemplateShown = nullptr;
        shown();
    }
}

void CameraTemplateManager::loadTemplate() {
    Config& config = *mActiveConfig;
    const std::string name = config.mainCompName();
    std::vector<RenderComp*>& comps = mTemplateComps[name];
    std::vector<std::string>& sources = mTemplateSources[name];

    rapidjson::Document document;
    parseJsonDocument(document, config.templateJson());
    forEachNamedElement(document, "comps", [&](const std::string& compName, const rapidjson::Value& element) {
        const bool isMain = compName == name;
        RenderComp* comp =
            isMain ? new CameraMainComp(this, mRoot, compName) : new RenderComp(mRoot, compName);
        // The constructor can't report failure, so looking the name up shows whether this
        // composition was the one registered.
        if (mRoot->findComp(compName) != comp) {
            // Refused by the registry (the name is taken).
            delete comp;
            return;
        }
        if (isMain) {
            const std::string key = mRoot->addCompSource(comp, name, std::string());
            // Put in front of the asset keys, so unload() removes the main composition's source
            // before theirs.
            if (!key.empty()) sources.insert(sources.begin(), key);
        }
        comp->load(element, &config);
        comps.push_back(comp);
    });
    for (const std::string& key : mRoot->loadAssets(&config)) sources.push_back(key);

    if (const CameraConfig* camera = config.cameraConfig()) {
        for (RenderComp* comp : comps) {
            for (RenderLayer* candidate : comp->layers()) {
                auto* layer = dynamic_cast<RenderAVLayer*>(candidate);
                // Compared before the switch below, while the layer still carries the template's
                // own prefixed key.
                if (!layer || (layer->flags() & RenderLayer::kFlagAudioVideo) == 0 ||
                    layer->sourceKey() != camera->mCameraKey)
                    continue;
                layer->setSourceKey(mCameraSourceKey, true);
                setupCameraLayer(comp, layer);
                mCameraLayers[name].push_back(layer);
            }
        }
    }
    // Setup waits until the assets are loaded and the camera layers point at the live source.
    for (RenderComp* comp : comps) {
        comp->setOITEnabled(false);
        comp->setup();
    }
}

// ---- fitting the camera ----

void CameraTemplateManager::setupCameraLayer(RenderComp* comp, RenderAVLayer* layer) {
    AVSource* camera = layer->source();
    if (!comp || !camera) return;
    const float w = static_cast<float>(camera->width(false));
    const float h = static_cast<float>(camera->height(false));
    if (w <= 0 || h <= 0) {
        // A camera without a size can't be fitted: it shows as it is.
        return;
    }
    const CameraConfig* settings = mActiveConfig ? mActiveConfig->cameraConfig() : nullptr;
    const int32_t filling = settings ? settings->mFilling : kDefaultFilling;
    // A 640x480 camera in a 1280x720 composition gives sx = 2 and sy = 1.5. Filling 2 scales by
    // 1.5 to 960x720; filling 1 does the same and adds a blurred copy scaled by 2 to 1280x960.
    const float sx = static_cast<float>(comp->width(false)) / w;
    const float sy = static_cast<float>(comp->height(false)) / h;
    layer->setAnchorAt(Vec3(w / 2, h / 2, 0), 0);
    layer->setPositionAt(
        Vec3(static_cast<float>(comp->width(false)) / 2, static_cast<float>(comp->height(false)) / 2, 0), 0);
    const FillFit fill = fillFor(filling, sx, sy);
    if (!fill.known) return;
    layer->setScaleAt(Vec3(fill.scale, fill.scale, 1), 0);
    // Comes after the anchor and position are set, because the copy takes over their values at
    // frame 0.
    if (fill.blurredCopy) replaceBlurredCopy(comp, layer, std::max(sx, sy));
}

// One blurred copy per camera layer: a second fitting replaces the first,
// and the copy shows what the camera layer shows.
void CameraTemplateManager::replaceBlurredCopy(RenderComp* comp, RenderAVLayer* layer, float cover) {
    if (const auto it = mBlurredCopies.find(layer); it != mBlurredCopies.end()) {
        // The old copy must leave its composition before it is deleted, or the composition would
        // keep a dead pointer.
        if (RenderComp* holder = it->second->parentComp()) holder->removeLayer(it->second);
        delete it->second;
        mBlurredCopies.erase(it);
    }
    mBlurredCopies[layer] = makeBlurredCopy(comp, layer, cover);
}

// Null when the layer has no copy. The result is borrowed and ends with the next fitting that
// replaces it or with unload().
RenderAVLayer* CameraTemplateManager::blurredCopyOf(RenderAVLayer* cameraLayer) const {
    const auto it = mBlurredCopies.find(cameraLayer);
    return it == mBlurredCopies.end() ? nullptr : it->second;
}

}  // namespace KYVideoEngine::Core
