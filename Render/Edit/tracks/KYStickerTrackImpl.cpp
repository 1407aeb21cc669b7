/*
 * Shows a sticker package as a layer by building its compositions and sources in the render root.
 * The constructors, cloning and JSON reading all go through setResource, which stores the package
 * under mMutex and marks a swap. prepareFrame then does the drawing thread's part in a fixed
 * order: swap the template, set its loop flag, apply replacements, point the layer at the source.
 * What a template made is recorded by name and key in its StickerTemplate, and releaseTemplate
 * takes it down from that record.
 */
#include "Render/Edit/tracks/KYStickerTrackImpl.h"

#include <rapidjson/document.h>

#include <utility>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYStickerPackage.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

constexpr double kDefaultStickerSeconds = 3.0;
constexpr char kTemplateError[] = "sticker template error";

// The configuration a template can be built from, or null.
Config* templateConfig(KYStickerPackage* package) {
    Config* config = package ? package->config() : nullptr;
    if (!config || !config->isValid() || config->templateFolder().empty()) return nullptr;
    return config;
}

}  // namespace

KYStickerTrackImpl::KYStickerTrackImpl(KYCompositeImpl* composite, const KYZUResource& sticker,
                                       double duration)
    : KYRenderTrackImpl(composite, KYZUTrackTypeSticker) {
    setLoop(true);
    // A refused resource leaves the track without a package, and isValid() then returns false.
    setResource(sticker, duration, nullptr);
}

KYStickerTrackImpl::KYStickerTrackImpl(KYCompositeImpl* composite, const KYStickerTrackImpl& other)
    : KYRenderTrackImpl(composite, other) {
    auto& source = const_cast<KYStickerTrackImpl&>(other);
    KYZUResource resource;
    {
        // Held while the resource is copied, so that a setResource on the source track cannot free
        // the package meanwhile.
        std::lock_guard<std::mutex> lock(source.mMutex);
        if (source.mPackage) resource = source.mPackage->resource();
    }
    // The copy shares no template with the source: it makes its own package here and builds its
    // own template at its first frame. If the source had no package, the resource should be
    // refused and the copy stays without one.
    setResource(resource, source.storedDuration(), nullptr);
    setLoop(true);
}

KYStickerTrackImpl::KYStickerTrackImpl(KYCompositeImpl* composite, const rapidjson::Value& track)
    : KYRenderTrackImpl(composite, KYZUTrackTypeSticker) {
    setLoop(true);
    fromJson(track);
}

KYStickerTrackImpl::~KYStickerTrackImpl() {
    // The layer lets go of the source before releaseTemplate removes it from the root, and the
    // packages go last because the template uses their configuration.
    if (!sourceKey().empty()) clearSource();
    releaseTemplate(mCurrent);
    // After a finished swap both pointers name the same package, which must be deleted once.
    if (mShownPackage != mPackage) delete mShownPackage;
    delete mPackage;
}

RenderManager* KYStickerTrackImpl::renderRoot() const {
    return editManagerInternal()->renderManager();
}

KYRenderTrackImpl* KYStickerTrackImpl::clone() {
    return new KYStickerTrackImpl(compositeImpl(), *this);
}

// ---- the interface ----

const KYZUResource* KYStickerTrackImpl::resource() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Points into the package, so it holds only until that package is freed: by a later
    // setResource if it was never shown, otherwise by the swap that replaces it.
    return mPackage ? &mPackage->resource() : nullptr;
}

bool KYStickerTrackImpl::isValid() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage != nullptr;
}

double KYStickerTrackImpl::resourceDuration() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage ? mPackage->resource().duration() : 0.0;
}

bool KYStickerTrackImpl::setResource(const KYZUResource& resource, double duration, KYZU_ERROR_CODE* error) {
    if (!resource.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    if (resource.resourceType() != KYZUResourceTypeSticker) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    // Past the two checks the resource is taken whatever comes of it. If no sticker package can be
    // made, mPackage becomes null and the next frame takes the shown template down.
    KYPackage* made = KYPackage::create(resource, editManagerInternal());
    auto* package = dynamic_cast<KYStickerPackage*>(made);
    if (!package) delete made;
    // Reading the configuration needs no GL: a package whose template
    // cannot be built is told at once; building waits for the next frame.
    if (!templateConfig(package)) logError("%s", kTemplateError);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Only a package that is not shown is freed here; the shown one is still used by its
        // template and is left to the swap. With A shown and B then C set before the next frame, B
        // is freed here and A in applyPendingTemplate.
        if (mPackage != mShownPackage) delete mPackage;
        mPackage = package;
        mSwapPending = true;
    }
    // Anything up to 1e-6 counts as no duration: 0.0000005 gives 3 s, 0.5 stays 0.5.
    KYRenderTrackImpl::setDuration(duration <= 1e-6 ? kDefaultStickerSeconds : duration);
    setErrorCode(error, KYZU_ERROR_NONE);
    return true;
}

// Only the last call before a frame takes effect, and an empty json cancels a replacement still
// waiting.
void KYStickerTrackImpl::setReplaceConfig(const std::string& json, TextImageCallback callback) {
    std::lock_guard<std::mutex> lock(mMutex);
    mReplaceConfig = json;
    mReplaceCallback = std::move(callback);
}

std::vector<std::string> KYStickerTrackImpl::assetDescriptions() {
    std::vector<std::string> out;
    std::lock_guard<std::mutex> lock(mMutex);
    Config* config = mPackage ? mPackage->config() : nullptr;
    if (!config) return out;
    for (const AssetConfig* asset : config->assets()) {
        rapidjson::Document entry;
        // HasMember may be called on an object only, so text that is not a JSON object is passed
        // over.
        if (!parseJsonDocument(entry, asset->mJson) || !entry.IsObject()) continue;
        if (entry.HasMember("size")) out.push_back(asset->mJson);
    }
    return out;
}

// Null until applyPendingTemplate has built a first template.
RenderComp* KYStickerTrackImpl::activeMainComp() {
    return mCurrent ? mCurrent->mainComp : nullptr;
}

// ---- templates (drawing thread) ----

StickerTemplate* KYStickerTrackImpl::loadTemplate(KYStickerPackage* package) {
    // Runs with mMutex held by applyPendingTemplate, so the package cannot be replaced while it is
    // read.
    Config* config = templateConfig(package);
    RenderManager* root = renderRoot();
    if (!config || !root) return nullptr;
    // Everything made from here on is entered in the record, so a failure can be undone with one
    // releaseTemplate.
    auto* record = new StickerTemplate;
    rapidjson::Document document;
    parseJsonDocument(document, config->templateJson());
    forEachNamedElement(document, "comps", [&](const std::string& name, const rapidjson::Value& element) {
        auto* comp = new RenderComp(root, name);
        if (root->findComp(name) != comp) {
            // The registry refused it (the name is taken): nobody would own it.
            delete comp;
            return;
        }
        comp->load(element, config);
        record->compNames.push_back(name);
        if (name == config->mainCompName() && !record->mainComp) record->mainComp = comp;
    });
    record->sourceKeys = root->loadAssets(config);
    if (record->mainComp) {
        const std::string key = root->addCompSource(record->mainComp, generateUniqueId(), std::string());
        if (!key.empty()) record->sourceKeys.push_back(key);
        record->mainSource = key.empty() ? nullptr : root->findSource(key);
    }
    // A second pass, so that each setup() runs when the compositions, the assets and the main
    // source are all in the root.
    for (const std::string& name : record->compNames) {
        if (RenderComp* comp = root->findComp(name)) {
            // Bit 0 of attr decides: 3 switches it on, 2 does not.
            comp->setOITEnabled((config->attr() & 1) != 0);
            comp->setup();
        }
    }
    if (!record->mainSource) {
        // Without its main composition the template would show nothing.
        releaseTemplate(record);
        return nullptr;
    }
    return record;
}

// Takes the pointer by reference and nulls it, so a second call does nothing. Without a render
// root only the record itself is freed.
void KYStickerTrackImpl::releaseTemplate(StickerTemplate*& record) {
    if (!record) return;
    if (RenderManager* root = renderRoot()) {
        for (const std::string& name : record->compNames) root->removeComp(name, true);
        for (const std::string& key : record->sourceKeys) root->removeSource(key, true);
    }
    delete record;
    record = nullptr;
}

void KYStickerTrackImpl::applyPendingTemplate() {
    // Held for the whole build: setResource waits, and so cannot free mPackage while its template
    // is being loaded.
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mSwapPending) return;
    // Cleared before the build, so a template that fails is not tried again at every frame.
    mSwapPending = false;
    if (!mPackage) {
        if (!sourceKey().empty()) clearSource();
        releaseTemplate(mCurrent);
        delete mShownPackage;
        mShownPackage = nullptr;
        return;
    }
    // Built before the old one is released, so a failure costs nothing that is on screen.
    StickerTemplate* loaded = loadTemplate(mPackage);
    // An unusable configuration was already logged by setResource; only a failure of the build
    // itself is logged here.
    if (!loaded) {
        // The shown template, if any, stays.
        if (templateConfig(mPackage)) logError("%s", kTemplateError);
        return;
    }
    // Same order as in the destructor: layer, template, then the package whose configuration the
    // template used.
    if (!sourceKey().empty()) clearSource();
    releaseTemplate(mCurrent);
    if (mShownPackage != mPackage) delete mShownPackage;
    mShownPackage = mPackage;
    mCurrent = loaded;
}

void KYStickerTrackImpl::applyLoopMode() {
    if (!mCurrent || !mCurrent->mainSource) return;
    const int32_t loop = isLoop() ? 1 : 0;
    if (mCurrent->mainSource->assetInfo()->mLoop == loop) return;
    // The whole info is copied and set back, so the other fields keep their values. The test above
    // keeps this to frames where the flag really changed.
    ZuReplaceableAssetInfo info = *mCurrent->mainSource->assetInfo();
    info.mLoop = loop;
    mCurrent->mainSource->setAssetInfo(info);
}

void KYStickerTrackImpl::applyReplaceConfig() {
    std::string json;
    TextImageCallback callback;
    Config* config = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Without a template the replacement stays waiting until one is shown.
        if (mReplaceConfig.empty() || !mCurrent) return;
        json = std::move(mReplaceConfig);
        // A moved-from string may hold anything, and the test for empty above relies on this one
        // being empty so that each json is applied once.
        mReplaceConfig.clear();
        callback = mReplaceCallback;
        // The shown package, not mPackage, which may already be a newer one whose template is not
        // built.
        config = mShownPackage ? mShownPackage->config() : nullptr;
    }
    // Works outside the lock, so a callback that calls setReplaceConfig does not block on mMutex.
    ReplaceConfigApplier applier(mCurrent->mainComp, mCurrent->sourceKeys, config, std::move(callback));
    applier.apply(json);
    // What the applier made is released with the template.
    for (const std::string& key : applier.createdSourceKeys()) mCurrent->sourceKeys.push_back(key);
    for (const std::string& name : applier.createdCompNames()) mCurrent->compNames.push_back(name);
}

void KYStickerTrackImpl::prepareFrame(const TimeUnit& compTime) {
    takeDownShownAnimation();
    // Comes before the next three steps, which all work on mCurrent, so a new template has its
    // loop flag, replacements and source key in the frame it first appears.
    applyPendingTemplate();
    applyLoopMode();
    applyReplaceConfig();
    if (AVSource* shown = currentSource()) setSourceKey(shown->key(), true);
    RenderAVLayer::update(compTime);
    KYRenderTrackImpl::prepareFrame(compTime);
}

void KYStickerTrackImpl::collectSourceFrames(const TimeUnit& compTime, FrameRequestMap& requests) {
    AVSource* shown = currentSource();
    if (!shown) return;
    // The source is asked in layer time, while the base class gets the composition time unchanged.
    shown->collectFrameRequests(this, compToLayerTime(compTime), requests);
    KYRenderTrackImpl::collectSourceFrames(compTime, requests);
}

AVSource* KYStickerTrackImpl::currentSource() {
    return mCurrent ? mCurrent->mainSource : nullptr;
}

// ---- JSON ----

void KYStickerTrackImpl::writeStickerJson(KYJsonWriter& writer) {
    writer.Key("sticker");
    writer.StartObject();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Without a package "sticker" is written as an empty object, which readStickerJson
        // ignores.
        if (mPackage) {
            writer.Key("pack");
            KYPackage::toJson(mPackage, writer);
        }
    }
    writer.EndObject();
}

void KYStickerTrackImpl::readStickerJson(const rapidjson::Value& track) {
    if (!track.IsObject()) return;
    const auto sticker = track.FindMember("sticker");
    if (sticker == track.MemberEnd() || !sticker->value.IsObject()) return;
    const auto pack = sticker->value.FindMember("pack");
    if (pack == sticker->value.MemberEnd() || !pack->value.IsObject()) return;
    const KYZUResource resource = KYPackage::resourceFromJson(pack->value, editManagerInternal());
    // Uses the duration the track holds at this moment, so the track's own duration has to be read
    // before this.
    setResource(resource, storedDuration(), nullptr);
}

}  // namespace KYEdit
