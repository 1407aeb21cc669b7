/*
 * Builds a package's template into a context of compositions, sources and one layer, and hands
 * that context over to the drawing thread. setResource loads it, parks it as pending and raises a
 * flag; prepareRender sees the flag, makes the pending context current, fits its layer to the
 * track and releases the one before. The effect kind supplies what differs between effects, such
 * as the main composition and the composition that holds the layer. Templates are loaded and
 * released outside the mutex, which covers only the exchange and short uses of the held state.
 */
#include "Render/Edit/effects/KYPackageEffectLoader.h"

#include <rapidjson/document.h>

#include <utility>
#include <vector>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/effects/KYBaseEffectImpl.h"
#include "Render/Edit/packages/KYConfigBasedPackage.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYPackageEffectLoader::KYPackageEffectLoader(KYBaseEffectImpl& effect, KYPackageEffectKind& kind)
    : mEffect(effect), mKind(kind) {}

KYPackageEffectLoader::~KYPackageEffectLoader() {
    RenderManager* manager = root();
    releaseTemplate(mCurrent, manager);
    releaseTemplate(mPending, manager);
}

// Looked up through the track at each call and not kept; null when the effect has no track, which
// every caller has to allow for.
KYEditManagerInternal* KYPackageEffectLoader::project() const {
    KYRenderTrackImpl* track = mEffect.track();
    return track ? track->editManagerInternal() : nullptr;
}

RenderManager* KYPackageEffectLoader::root() const {
    KYEditManagerInternal* owner = project();
    return owner ? owner->renderManager() : nullptr;
}

// ---- the package ----

bool KYPackageEffectLoader::setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) {
    if (!package.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    if (package.resourceType() != mKind.packageResourceType()) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    // For a moment both pointers own the same object. If the cast fails, held is null and made
    // deletes the package on return; if it succeeds, made must let go before it leaves scope, or
    // the package would be deleted twice.
    std::unique_ptr<KYPackage> made(KYPackage::create(package, nullptr));
    std::unique_ptr<KYConfigBasedPackage> held(dynamic_cast<KYConfigBasedPackage*>(made.get()));
    if (!held) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    made.release();
    // Loaded before the mutex is taken, so a drawing thread asking for its context does not wait
    // for the parsing and the assets. The result may be null, and then it still takes the place of
    // an older pending context.
    EffectTemplateContext* loaded = loadTemplate(*held);
    EffectTemplateContext* replaced = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPackage = std::move(held);
        replaced = mPending;
        mPending = loaded;
    }
    // The replaced context was never drawn, but its objects live in the
    // render root that the drawing thread walks: it goes there too.
    postRelease(replaced);
    // Raised only after the exchange, so a drawing thread that sees the flag also finds the new
    // package. If that thread already took the new context because of an earlier flag, the next
    // frame finds nothing pending and changes nothing.
    mSwapPending.store(true, std::memory_order_release);
    setErrorCode(error, KYZU_ERROR_NONE);
    return true;
}

const KYZUResource* KYPackageEffectLoader::resource() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage ? &mPackage->resource() : nullptr;
}

KYPackage* KYPackageEffectLoader::package() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage.get();
}

// ---- loading ----

EffectTemplateContext* KYPackageEffectLoader::loadTemplate(KYConfigBasedPackage& package) {
    Config* config = package.config();
    RenderManager* manager = root();
    const KYZUResource& resource = package.resource();
    // A package of no size cannot be fitted to a track: it is refused like
    // an unusable configuration.
    if (!config || !config->isValid() || config->templateFolder().empty() || resource.width() <= 0 ||
        resource.height() <= 0 || !manager) {
        logError("%s", mKind.templateErrorText());
        return nullptr;
    }
    // From here on a context is always returned, even when the JSON does not parse or names no
    // main composition. It then has no layer, yet prepareRender still makes it current in place of
    // the previous one.
    auto* context = new EffectTemplateContext;
    rapidjson::Document document;
    const bool parsed = parseJsonDocument(document, config->templateJson()) && document.IsObject();
    if (parsed) {
        loadComps(*context, *manager, *config, document);
        mKind.readTemplateKeys(document, *config);
    }
    // The keys are kept so that releaseTemplate can remove from the root exactly the sources made
    // for this template.
    context->sourceKeys = manager->loadAssets(config);
    mKind.bindInput(*context, *manager, *config);
    if (context->mainComp) {
        makeLayer(*context, *manager, resource);
    } else {
        logWarn("%s: the template has no main composition \"%s\"", mKind.templateErrorText(),
                config->mainCompName().c_str());
    }
    // Set up last, once the assets, the kind's input and the template's layer exist. The
    // compositions are looked up by name again, and one that the root no longer has is passed
    // over.
    for (const std::string& name : context->compNames) {
        if (RenderComp* comp = manager->findComp(name)) {
            // Only the lowest bit of attr counts here: 5 turns it on, 4 leaves it off.
            comp->setOITEnabled((config->attr() & 1) != 0);
            comp->setup();
        }
    }
    return context;
}

// Entries that are not objects or have no text name are skipped, so one bad entry does not stop
// the rest. Names are recorded for releaseTemplate only after the root is known to hold that very
// composition.
void KYPackageEffectLoader::loadComps(EffectTemplateContext& context, RenderManager& root, Config& config,
                                      const rapidjson::Value& document) {
    const auto comps = document.FindMember("comps");
    if (comps == document.MemberEnd() || !comps->value.IsArray()) return;
    for (const auto& element : comps->value.GetArray()) {
        if (!element.IsObject()) continue;
        const auto member = element.FindMember("name");
        if (member == element.MemberEnd() || !member->value.IsString()) continue;
        // Built with the explicit length, so a name containing a null character is not cut short.
        const std::string name(member->value.GetString(), member->value.GetStringLength());
        const bool isMain = name == config.mainCompName();
        RenderComp* comp = isMain ? mKind.makeMainComp(root, name) : new RenderComp(&root, name);
        // The root keeps one composition per name: a repeated name would
        // leave this one unowned.
        if (root.findComp(name) != comp) {
            logWarn("Template composition \"%s\" is named twice; the first is kept", name.c_str());
            delete comp;
            continue;
        }
        comp->load(element, &config);
        context.compNames.push_back(comp->name());
        if (isMain) context.mainComp = comp;
    }
}

// Needs a main composition, which loadTemplate checks before the call. The package's size is
// copied into the context because fitLayer runs later and works from the context alone.
void KYPackageEffectLoader::makeLayer(EffectTemplateContext& context, RenderManager& root,
                                      const KYZUResource& resource) {
    context.packageWidth = static_cast<float>(resource.width());
    context.packageHeight = static_cast<float>(resource.height());
    // No parent and no placement yet: the layer joins a composition and is
    // fitted to the track on the drawing thread, when the context becomes
    // current, so that loading touches nothing the drawing thread walks or
    // writes (the track's size included).
    context.layer = std::make_unique<RenderAVLayer>(nullptr);
    // The main composition is wrapped as a source under a fresh id, so that a layer can show it
    // like any other source.
    context.mainSourceKey = root.addCompSource(context.mainComp, generateUniqueId(), std::string());
    context.layer->setFlags(
        RenderLayer::kFlagAudioVideo | RenderLayer::kFlagCompSource | RenderLayer::kFlagCollapse, true);
    context.layer->setSource(root.findSource(context.mainSourceKey));
    // Added to the asset keys so that releaseTemplate removes this source as well.
    if (!context.mainSourceKey.empty()) context.sourceKeys.push_back(context.mainSourceKey);
}

// Puts the package's centre on the track's centre. With the default layerScale, a 500 x 250
// package on a 1000 x 1000 track gets anchor (250, 125), position (500, 500) and scale (2, 4, 1).
void KYPackageEffectLoader::fitLayer(EffectTemplateContext& context) {
    KYRenderTrackImpl* track = mEffect.track();
    // The size the frame draws the track at, not a crop set since.
    const float tw = track ? static_cast<float>(track->frameWidth()) : 0.0f;
    const float th = track ? static_cast<float>(track->frameHeight()) : 0.0f;
    const float pw = context.packageWidth;
    const float ph = context.packageHeight;
    // A track of no size keeps the package at its own size.
    const bool sized = tw > 0.0f && th > 0.0f && pw > 0.0f && ph > 0.0f;
    TransformManager& transform = context.layer->transform();
    transform.setAnchorAt(Vec3(pw * 0.5f, ph * 0.5f, 0.0f), 0);
    transform.setPositionAt(Vec3(tw * 0.5f, th * 0.5f, 0.0f), 0);
    transform.setScaleAt(sized ? mKind.layerScale(pw, ph, tw, th) : Vec3(1.0f, 1.0f, 1.0f), 0);
}

void KYPackageEffectLoader::releaseTemplate(EffectTemplateContext* context, RenderManager* root) {
    if (!context) return;
    // The layer goes first because it refers to a source that the loops below remove from the
    // root.
    context->layer.reset();
    // Without a root there is nothing to take the names and keys out of, and only the layer and
    // the context are freed.
    if (root) {
        for (const std::string& name : context->compNames) root->removeComp(name, true);
        for (const std::string& key : context->sourceKeys) root->removeSource(key, true);
    }
    delete context;
}

void KYPackageEffectLoader::postRelease(EffectTemplateContext* context) {
    if (!context) return;
    KYEditManagerInternal* owner = project();
    if (!owner) {
        releaseTemplate(context, nullptr);
        return;
    }
    // The task captures the project and the context but not the loader, so it can still run after
    // the loader has been destroyed.
    owner->postTask([owner, context] { releaseTemplate(context, owner->renderManager()); });
}

// ---- per frame ----

EffectTemplateContext* KYPackageEffectLoader::prepareRender() {
    // The exchange clears the flag as it reads it, so a package set while this block runs raises
    // it again for the next frame. In frames without a new package the swap costs one atomic
    // operation.
    if (mSwapPending.exchange(false, std::memory_order_acq_rel)) {
        EffectTemplateContext* old = nullptr;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (!mPackage) {
                old = mCurrent;
                mCurrent = nullptr;
            } else if (mPending) {
                // With a package but no pending context, neither branch runs: old stays null and
                // the current context goes on being drawn.
                old = mCurrent;
                mCurrent = mPending;
                RenderComp* holding = mKind.holdingComp();
                if (mCurrent->layer && holding) {
                    // Bound again in its composition, the template's layers
                    // follow the layer's placement and opacity.
                    mCurrent->layer->setParentComp(holding);
                    fitLayer(*mCurrent);
                    // The source key is set after the layer has its parent and placement, in the
                    // same order as in onTrackSizeChanged.
                    mCurrent->layer->setSourceKey(mCurrent->mainSourceKey, true);
                }
            }
            mPending = nullptr;
        }
        // Released after the mutex is dropped, so callers on the editing thread do not wait while
        // compositions and sources are removed.
        releaseTemplate(old, root());
    }
    std::lock_guard<std::mutex> lock(mMutex);
    return mCurrent;
}

RenderAVLayer* KYPackageEffectLoader::layer() {
    std::lock_guard<std::mutex> lock(mMutex);
    // A pending context answers even when it has no layer: the result is then null, not the
    // current context's layer.
    if (mPending) return mPending->layer.get();
    return mCurrent ? mCurrent->layer.get() : nullptr;
}

RenderComp* KYPackageEffectLoader::mainComp() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mPending) return mPending->mainComp;
    return mCurrent ? mCurrent->mainComp : nullptr;
}

RenderAVLayer* KYPackageEffectLoader::currentLayer() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCurrent ? mCurrent->layer.get() : nullptr;
}

void KYPackageEffectLoader::prefetch(double materialSeconds, double rate, FrameRequestMap& requests) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mPackage || !mCurrent || !mCurrent->layer) return;
    RenderAVLayer& shown = *mCurrent->layer;
    // The layer is timed before its frames are collected, because the effect's start or duration
    // may have changed since the last call.
    timeEffectLayer(shown, mEffect, rate);
    shown.collectSourceFrames(TimeUnit(materialSeconds, rate), requests);
}

void KYPackageEffectLoader::releaseGL() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mCurrent && mCurrent->layer) mCurrent->layer->release();
}

// Repeats for the current layer the steps prepareRender takes at a swap: parent, fit, then source
// key. Nothing happens without a package, a layer or a holding composition.
void KYPackageEffectLoader::onTrackSizeChanged() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mPackage) return;
    RenderComp* holding = mKind.holdingComp();
    if (mCurrent && mCurrent->layer && holding) {
        RenderAVLayer& shown = *mCurrent->layer;
        shown.setParentComp(holding);
        fitLayer(*mCurrent);
        shown.setSourceKey(mCurrent->mainSourceKey, true);
    }
}

// ---- JSON ----

void KYPackageEffectLoader::writePack(KYJsonWriter& writer) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mPackage) return;
    writer.Key("pack");
    KYPackage::toJson(mPackage.get(), writer);
}

// For the key "t_anim" it finds the inner object of {"t_anim": {"pack": {}}}. The result points
// into effectObject and is valid only as long as that JSON value is; a missing or wrongly typed
// level gives null.
const rapidjson::Value* KYPackageEffectLoader::packObject(const rapidjson::Value& effectObject,
                                                          const char* kindKey) {
    if (!effectObject.IsObject()) return nullptr;
    const auto kind = effectObject.FindMember(kindKey);
    if (kind == effectObject.MemberEnd() || !kind->value.IsObject()) return nullptr;
    const auto pack = kind->value.FindMember("pack");
    if (pack == kind->value.MemberEnd() || !pack->value.IsObject()) return nullptr;
    return &pack->value;
}

// Start time and in point are equal, so the layer's content begins at its first moment: an effect
// from 2 s lasting 3 s gives start 2, in point 2 and duration 3.
void timeEffectLayer(RenderLayer& layer, KYBaseEffectImpl& effect, double rate) {
    const TimeUnit start(effect.effectiveStart(), rate);
    layer.setStartTime(start);
    layer.setInPoint(start);
    layer.setDuration(TimeUnit(effect.effectiveDuration(), rate));
}

}  // namespace KYEdit
