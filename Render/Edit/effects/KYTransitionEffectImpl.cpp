// The transition between a media track and the next track of its group.
// A new package's template is loaded into the render graph on the editing
// thread and handed to the drawing thread as a pending context, which the
// next frame makes current; every release of render objects runs on the
// drawing thread (a replaced pending context through the edit manager's
// task queue). The layer that shows the template is made at the first frame
// the transition is drawn, inside the composite's composition.
#include "Render/Edit/effects/KYTransitionEffectImpl.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <cmath>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/effects/KYPackageEffectLoader.h"
#include "Render/Edit/effects/TransitionTemplateContext.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTransitionPackage.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

constexpr int32_t kShowsCompositionFlags = 0x21001;
// Below this a duration is no duration: the progress would divide by it.
constexpr double kShortestDuration = 1e-6;

// Null when the track or its edit manager is missing, so callers test one pointer instead of the
// whole chain.
RenderManager* renderManagerOf(KYRenderTrackImpl* track) {
    if (!track) return nullptr;
    KYEditManagerInternal* owner = track->editManagerInternal();
    return owner ? owner->renderManager() : nullptr;
}

std::string templateString(const rapidjson::Value& root, const char* pointer) {
    const rapidjson::Value* value = rapidjson::Pointer(pointer).Get(root);
    // A missing member and one that is not a string both give an empty string, which loadTemplate
    // takes as no name given.
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength())
                                      : std::string();
}

// The texture source that takes the place of the asset under key; null when
// there is no such asset.
AVSource* replaceByTextureSource(RenderManager* root, const std::string& key) {
    AVSource* asset = root->findSource(key);
    if (!asset) return nullptr;
    // The new source starts with an empty texture but has the asset's size. prepareRender gives it
    // the clip's picture before each draw.
    const std::string made =
        root->addTextureSource(GLTexture(), 2, asset->width(false), asset->height(false), generateUniqueId());
    AVSource* texture = root->findSource(made);
    if (!texture) return nullptr;
    // The root puts the texture source in the asset's place, so the template needs no change to
    // show a clip there.
    root->replaceSource(asset, texture);
    return texture;
}

// A free function that needs only the root and the context, so a queued release can run after the
// effect itself is gone.
void releaseContext(RenderManager* root, TransitionTemplateContext* context) {
    if (!context) return;
    // The layer and the composition source that show the main composition go
    // before the compositions they point at.
    delete context->layer;
    if (root) {
        if (!context->mainSourceKey.empty()) root->removeSource(context->mainSourceKey, true);
        for (const std::string& name : context->compNames) root->removeComp(name, true);
        for (const std::string& key : context->sourceKeys) root->removeSource(key, true);
    }
    delete context;
}

}  // namespace

KYTransitionEffectImpl::KYTransitionEffectImpl(KYRenderTrackImpl* track)
    : KYBaseEffectImpl(track, KYZUEffectTypeTransition) {
    setFollowType(2);
    setExtendType(2);
}

KYTransitionEffectImpl::KYTransitionEffectImpl(KYRenderTrackImpl* track, const KYTransitionEffectImpl& source)
    : KYZUBaseEffect(), KYBaseEffectImpl(track, source) {
    // Only the resource is taken from the source, under the source's lock. The lock is dropped
    // before setResource loads a template of this effect's own, so the two effects share no
    // context and the source is not blocked during the load.
    KYZUResource resource;
    {
        auto& from = const_cast<KYTransitionEffectImpl&>(source);
        std::lock_guard<std::mutex> lock(from.mMutex);
        if (from.mPackage) resource = from.mPackage->resource();
    }
    setResource(resource, nullptr);
}

KYTransitionEffectImpl::KYTransitionEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object)
    : KYBaseEffectImpl(track, KYZUEffectTypeTransition) {
    fromJson(object);
}

// Both contexts are released at once, not queued, so the destructor belongs on the drawing thread.
// The track must still exist, because the render manager is reached through it.
KYTransitionEffectImpl::~KYTransitionEffectImpl() {
    releaseTemplate(mCurrent);
    releaseTemplate(mPending);
}

// The resource and the package are checked before anything is changed, so a refused call leaves
// the old package and both contexts as they were.
bool KYTransitionEffectImpl::setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) {
    if (!package.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    if (package.resourceType() != KYZUResourceTypeTransition) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    std::shared_ptr<KYTransitionPackage> made(
        dynamic_cast<KYTransitionPackage*>(KYPackage::create(package, nullptr)));
    if (!made) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    // Loaded before the mutex is taken, so a frame being drawn does not wait for the template.
    TransitionTemplateContext* context = loadTemplate(made);
    TransitionTemplateContext* replaced = nullptr;
    {
        // Package, pending context and flag change under one lock, so swapContexts cannot pair a
        // new package with an old pending context. If A and then B are set between two frames, B
        // replaces A as pending, A is queued for release and only B is drawn.
        std::lock_guard<std::mutex> lock(mMutex);
        mPackage = std::move(made);
        replaced = mPending;
        mPending = context;
        mSwapPending.store(true, std::memory_order_release);
    }
    releaseLater(replaced);
    refresh();
    setErrorCode(error, KYZU_ERROR_NONE);
    return true;
}

const KYZUResource* KYTransitionEffectImpl::resource() {
    std::lock_guard<std::mutex> lock(mMutex);
    // The pointer leads into the held package and the lock ends on return, so callers must not
    // keep it past the next setResource or unload.
    return mPackage ? &mPackage->resource() : nullptr;
}

KYPackage* KYTransitionEffectImpl::package() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage.get();
}

void KYTransitionEffectImpl::unload() {
    TransitionTemplateContext* replaced = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPackage.reset();
        replaced = mPending;
        mPending = nullptr;
        // The flag with no package held is the sign for swapContexts to drop the current context
        // too.
        mSwapPending.store(true, std::memory_order_release);
    }
    releaseLater(replaced);
    // With a zero duration renderTransition and prefetch pass over the template even before the
    // swap has run.
    setDuration(0.0);
    // A track without a transition is not drawn through it any more: the
    // next draw lets go of what it showed.
    if (KYEditManagerInternal* owner = mTrack ? mTrack->editManagerInternal() : nullptr) {
        // The effect may be deleted before the task runs. The weak pointer tells whether it still
        // exists, and this is touched only if it does.
        owner->postTask([alive = std::weak_ptr<const bool>(mAlive), this] {
            if (alive.lock()) swapContexts();
        });
    }
}

void KYTransitionEffectImpl::setFirstTexture(GLTexture texture) {
    // Only stored here; it reaches the template in prepareRender, so both textures must be set
    // before renderTransition is called for the frame.
    mFirstTexture = texture;
}

void KYTransitionEffectImpl::setSecondTexture(GLTexture texture) {
    mSecondTexture = texture;
}

void KYTransitionEffectImpl::prepareRender() {
    // The swap comes first so that the textures go into the context about to be drawn, not into
    // the one being released.
    swapContexts();
    // Only this thread changes the current context.
    if (!mCurrent) return;
    // A source is null when the template names no asset for that clip or the asset was not found.
    if (mCurrent->firstSource) mCurrent->firstSource->setTexture(mFirstTexture);
    if (mCurrent->secondSource) mCurrent->secondSource->setTexture(mSecondTexture);
}

void KYTransitionEffectImpl::swapContexts() {
    // Frames with nothing new leave here without taking the mutex. The exchange clears the flag
    // before the lock, so a change that comes in between sets it again and is looked at on the
    // next call.
    if (!mSwapPending.exchange(false, std::memory_order_acq_rel)) return;
    TransitionTemplateContext* released = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // No package means the current context goes; a pending one takes its place; a package with
        // nothing pending keeps the current one. The last case also arises when the previous call
        // already took the pending context of a change whose flag was set in between.
        if (!mPackage) {
            released = mCurrent;
            mCurrent = nullptr;
        } else if (mPending) {
            released = mCurrent;
            mCurrent = mPending;
        }
        mPending = nullptr;
    }
    // Released after the lock has ended, so the editing thread does not wait for render objects to
    // be deleted.
    releaseTemplate(released);
}

void KYTransitionEffectImpl::renderTransition(const TimeUnit& compositeTime, RenderComp* comp) {
    prepareRender();
    if (!comp) return;
    const double d = duration();
    TransitionTemplateContext* context = mCurrent;
    // Without a template to show, the composition renders empty: the two
    // clips' place stays transparent rather than showing an older picture.
    if (context && d > kShortestDuration && (context->layer || buildLayer(*context, comp))) {
        placeLayer(*context, comp);
        const double s = compositeTime.seconds();
        const double c = context->mainComp->durationSeconds();
        // Progress runs from 0 at d seconds before the track's out point to 1 at it. With out
        // point 10, d 2 and s 9 it is 1 - 1 / 2 = 0.5.
        const double progress = 1.0 - (outPointSeconds() - s) / d;
        // The layer is shifted so that the template stands at c * progress now. With c 4 and
        // progress 0.5 at s 9, start is 7 and the layer is 2 seconds into the template. Doing this
        // each frame plays the whole template within d, whatever its own length.
        const TimeUnit start(s - c * progress, comp->frameRate());
        context->layer->setStartTime(start);
        context->layer->setInPoint(start);
        comp->addLayer(context->layer, false, LayerGroupType::Content);
    }
    // The qualified name calls RenderComp's own render, bypassing any override in the
    // composition's class.
    comp->RenderComp::render(GLTexture(), compositeTime);
    // The composition only borrows the layer for this frame. The context keeps it for the next one
    // and deletes it on release.
    comp->clearLayers();
}

void KYTransitionEffectImpl::prefetch(const TimeUnit& compositeTime, FrameRequestMap& requests) {
    // Held to the end: a context leaves mPending or mCurrent only under this mutex, so
    // swapContexts cannot release the one in use here.
    std::lock_guard<std::mutex> lock(mMutex);
    // The pending context is preferred because the next frame will make it current, so its frames
    // are the ones needed.
    TransitionTemplateContext* context = mPending ? mPending : mCurrent;
    RenderComp* main = context ? context->mainComp : nullptr;
    const double d = duration();
    if (!main || d <= kShortestDuration) return;
    // The same mapping as in renderTransition: with d 2, out point 10, time 9.5 and a main
    // composition of 4 seconds, x is 1.5 / 2 * 4 = 3.
    const double x = ((d - (outPointSeconds() - compositeTime.seconds())) / d) * main->durationSeconds();
    main->collectSourceFrames(TimeUnit(x, main->frameRate()), requests);
}

RenderComp* KYTransitionEffectImpl::mainComp() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Prefers the pending template as prefetch does, so a new package's composition is reported
    // before its first frame is drawn.
    if (mPending) return mPending->mainComp;
    return mCurrent ? mCurrent->mainComp : nullptr;
}

void KYTransitionEffectImpl::releaseGL() {
    if (mCurrent && mCurrent->layer) mCurrent->layer->release();
}

RenderAVLayer* KYTransitionEffectImpl::layer() {
    // Null until renderTransition has built the layer, and again after a swap until the new
    // context is first drawn.
    return mCurrent ? mCurrent->layer : nullptr;
}

void KYTransitionEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    // The common fields are read first, so they are in place when setResource refreshes the
    // effect.
    KYBaseEffectImpl::fromJson(effectObject);
    const rapidjson::Value* pack = KYPackageEffectLoader::packObject(effectObject, "tran");
    if (!pack) return;
    const KYZUResource resource = KYPackage::resourceFromJson(*pack, nullptr);
    // A missing or invalid package leaves the effect with the one it had.
    if (resource.isValid()) setResource(resource, nullptr);
}

void KYTransitionEffectImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYBaseEffectImpl::toJson(writer);
    // The "tran" object is written even when empty; "pack" appears in it only while a package is
    // held, and fromJson accepts either form.
    writer.Key("tran");
    writer.StartObject();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mPackage) {
            writer.Key("pack");
            KYPackage::toJson(mPackage.get(), writer);
        }
    }
    writer.EndObject();
    writer.EndObject();
}

TransitionTemplateContext* KYTransitionEffectImpl::loadTemplate(
    const std::shared_ptr<KYTransitionPackage>& package) {
    Config* config = package ? package->config() : nullptr;
    RenderManager* root = renderManagerOf(mTrack);
    // A template of no size would stretch by an infinite factor.
    if (!root || !config || !config->isValid() || config->templateFolder().empty() || config->width() <= 0 ||
        config->height() <= 0) {
        logError("transition template error");
        return nullptr;
    }
    auto* context = new TransitionTemplateContext;
    // The context shares ownership of the package because placeLayer reads its config, and the
    // current context can still be drawn after mPackage has been replaced.
    context->package = package;
    rapidjson::Document document;
    std::string firstKey;
    std::string secondKey;
    if (parseJsonDocument(document, config->templateJson()) && document.IsObject()) {
        const auto comps = document.FindMember("comps");
        if (comps != document.MemberEnd() && comps->value.IsArray()) {
            for (const rapidjson::Value& element : comps->value.GetArray()) {
                if (!element.IsObject()) continue;
                const auto member = element.FindMember("name");
                if (member == element.MemberEnd() || !member->value.IsString()) continue;
                const std::string name(member->value.GetString(), member->value.GetStringLength());
                auto* comp = new RenderComp(root, name);
                // The root keeps one composition per name: a repeated name
                // would leave this one unowned.
                if (root->findComp(name) != comp) {
                    logWarn("Transition template composition \"%s\" is named twice; the first is kept",
                            name.c_str());
                    // The duplicate is deleted before its name is recorded, so releaseContext
                    // removes the kept composition once.
                    delete comp;
                    continue;
                }
                // A composition that names no rate of its own runs at the
                // template's, not at the project's.
                comp->setFrameRate(config->fps());
                comp->load(element, config);
                // Recorded so that releaseContext can remove the composition from the root by
                // name.
                context->compNames.push_back(comp->name());
                if (comp->name() == config->mainCompName()) context->mainComp = comp;
            }
        }
        const std::string first = templateString(document, "/transition/first");
        const std::string second = templateString(document, "/transition/second");
        // Loaded assets are keyed with the config's prefix, so the template's plain name needs it
        // too: prefix "p_" and name "a" give "p_a". An empty name leaves the key empty and no
        // asset is replaced for that clip.
        if (!first.empty()) firstKey = config->namePrefix() + first;
        if (!second.empty()) secondKey = config->namePrefix() + second;
    }
    context->sourceKeys = root->loadAssets(config);
    for (const std::string& key : context->sourceKeys) {
        // If the template names one asset for both clips, it becomes the first source and the
        // second stays null.
        if (!firstKey.empty() && key == firstKey) {
            context->firstSource = replaceByTextureSource(root, key);
        } else if (!secondKey.empty() && key == secondKey) {
            context->secondSource = replaceByTextureSource(root, key);
        }
    }
    // Set-up waits until every composition is loaded and the two clip assets are replaced, so that
    // it meets the sources that will be drawn.
    for (const std::string& name : context->compNames) {
        RenderComp* comp = root->findComp(name);
        if (!comp) continue;
        // Only the lowest bit of the attribute counts: 3 turns this on, 2 leaves it off.
        comp->setOITEnabled((config->attr() & 1) != 0);
        comp->setup();
    }
    if (!context->mainComp) logWarn("transition template without its main composition shows nothing");
    // Returned even without a main composition, since it records what must be released later.
    // buildLayer then fails and prefetch asks for nothing.
    return context;
}

void KYTransitionEffectImpl::releaseTemplate(TransitionTemplateContext* context) {
    releaseContext(renderManagerOf(mTrack), context);
}

// For contexts taken out on the editing thread. Without an edit manager there is no queue, so the
// release happens at once.
void KYTransitionEffectImpl::releaseLater(TransitionTemplateContext* context) {
    if (!context) return;
    KYEditManagerInternal* owner = mTrack ? mTrack->editManagerInternal() : nullptr;
    if (!owner) {
        releaseTemplate(context);
        return;
    }
    RenderManager* root = owner->renderManager();
    // Captures the root and the context but not this, so the release does not depend on the effect
    // still being there.
    owner->postTask([root, context] { releaseContext(root, context); });
}

bool KYTransitionEffectImpl::buildLayer(TransitionTemplateContext& context, RenderComp* comp) {
    RenderManager* root = renderManagerOf(mTrack);
    if (!context.mainComp || !root) return false;
    context.mainSourceKey = root->addCompSource(context.mainComp, generateUniqueId(), std::string());
    // The layer is still null here, so the next frame tries again.
    if (context.mainSourceKey.empty()) return false;
    context.layer = new RenderAVLayer(comp);
    context.layer->setFlags(kShowsCompositionFlags, true);
    context.layer->setSourceKey(context.mainSourceKey, true);
    // The layer lasts as long as the main composition, so the start time set each frame keeps the
    // template's whole length in range.
    context.layer->setDuration(TimeUnit(context.mainComp->durationSeconds(), comp->frameRate()));
    return true;
}

void KYTransitionEffectImpl::placeLayer(TransitionTemplateContext& context, RenderComp* comp) {
    const int cw = comp->width(false);
    const int ch = comp->height(false);
    // Placing is skipped while the composition and its size are unchanged, which is the usual
    // frame.
    if (context.placedIn == comp && context.placedWidth == cw && context.placedHeight == ch) return;
    // The template is stretched over the whole composite picture; a resized
    // project places it afresh.
    Config* config = context.package->config();
    const float tw = static_cast<float>(config->width());
    const float th = static_cast<float>(config->height());
    if (context.placedIn != comp) context.layer->setParentComp(comp);
    context.layer->setAnchorAt(Vec3(tw * 0.5f, th * 0.5f, 0.0f), 0);
    context.layer->setPositionAt(Vec3(static_cast<float>(cw) * 0.5f, static_cast<float>(ch) * 0.5f, 0.0f), 0);
    // The template's centre is put on the picture's centre and scaled per axis. A 100 x 200
    // template in a 200 x 300 picture has anchor (50, 100), position (100, 150) and scale (2,
    // 1.5), so its left edge falls at 100 - 50 * 2 = 0. loadTemplate refuses sizes of zero or
    // less, which keeps these divisions finite.
    context.layer->setScaleAt(Vec3(static_cast<float>(cw) / tw, static_cast<float>(ch) / th, 1.0f), 0);
    context.placedIn = comp;
    context.placedWidth = cw;
    context.placedHeight = ch;
}

double KYTransitionEffectImpl::outPointSeconds() {
    // The transition ends at its track's out point, from which renderTransition and prefetch count
    // back.
    return mTrack ? mTrack->outPoint().seconds() : 0.0;
}

}  // namespace KYEdit
