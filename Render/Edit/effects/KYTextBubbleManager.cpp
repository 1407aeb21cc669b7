/*
 * Loads a bubble template into the render manager as a context, parks that context in mPending,
 * and makes it mCurrent when update next runs on the drawing thread. The same update gathers the
 * animator groups active at the frame's time and hands them to the text source in use, which is
 * the bubble's or the plain text's. mBubbleMutex guards the package, both contexts and the change
 * flag, while mAnimationMutex guards the animation list. Displaced pending contexts and removed
 * animations are freed by tasks posted to the edit manager, or at once when the track has none.
 */
#include "Render/Edit/effects/KYTextBubbleManager.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/effects/BubbleTemplateContext.h"
#include "Render/Edit/effects/KYEffectManagerRules.h"
#include "Render/Edit/effects/KYTextAnimationEffectImpl.h"
#include "Render/Edit/effects/ZuBubbleComp.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTextBubblePackage.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYTextTrackImpl.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"
#include "Render/text/animation/TextAnimatorGroup.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

KYRenderTrackImpl* baseOf(KYTextTrackImpl* track) {
    return track;
}

RenderManager* renderRootOf(KYTextTrackImpl* track) {
    KYEditManagerInternal* owner = track ? baseOf(track)->editManagerInternal() : nullptr;
    return owner ? owner->renderManager() : nullptr;
}

}  // namespace

// The render manager is looked up once, here. When the track has no edit manager at this point it
// stays null: loadBubble then returns null and createPlainText makes a layout without a source.
KYTextBubbleManager::KYTextBubbleManager(KYTextTrackImpl* track)
    : mRenderManager(renderRootOf(track)), mTrack(track) {}

KYTextBubbleManager::KYTextBubbleManager(KYTextTrackImpl* track, const KYTextBubbleManager& source)
    : KYTextBubbleManager(track) {
    // Locking the source's mutexes needs non-const access to them; the source's bubble and
    // animation list are only read.
    auto& from = const_cast<KYTextBubbleManager&>(source);
    std::shared_ptr<KYTextBubblePackage> bubble;
    {
        // The shared pointer is taken under the lock and the lock is let go before setBubble,
        // which loads a whole template. The package stays alive even if the source drops it
        // meanwhile.
        std::lock_guard<std::mutex> lock(from.mBubbleMutex);
        bubble = from.mBubblePackage;
    }
    if (bubble) setBubble(KYZUResource(bubble->resource()));
    // The source's list stays locked for the whole copy, so none of its animations can be removed
    // and deleted under the loop. addTextAnimationCopy locks this manager's own mutex, a different
    // one.
    std::lock_guard<std::mutex> lock(from.mAnimationMutex);
    for (KYTextAnimationEffectImpl* animation : from.mTextAnimations) addTextAnimationCopy(animation, -1);
}

KYTextBubbleManager::~KYTextBubbleManager() {
    // The text providers hold raw pointers to animator groups, so the plain text and both contexts
    // go before the animations that own those groups. Nothing is posted here: the manager has to
    // be destroyed where its sources and compositions may be freed.
    releasePlainText();
    releaseBubble(mRenderManager, mCurrent);
    releaseBubble(mRenderManager, mPending);
    mCurrent = mPending = nullptr;
    for (KYTextAnimationEffectImpl* animation : mTextAnimations) delete animation;
    mTextAnimations.clear();
    mBubblePackage.reset();
}

// ---- bubble ----

BubbleTemplateContext* KYTextBubbleManager::loadBubble(const std::shared_ptr<KYTextBubblePackage>& package) {
    // The checks that can give null all come before the first composition or source is registered,
    // so a failed load leaves nothing in the render manager to undo.
    Config* config = package ? package->config() : nullptr;
    if (!config || !config->isValid() || !mRenderManager) return nullptr;
    rapidjson::Document document;
    const bool parsed = parseJsonDocument(document, config->templateJson());
    const rapidjson::Value* named =
        parsed ? rapidjson::Pointer("/bubble/text_source").Get(document) : nullptr;
    if (!named || !named->IsString()) {
        logError("bubble template error: no text source in %s", config->templateFolder().c_str());
        return nullptr;
    }
    // Asset keys carry the config's name prefix and the template's text_source does not: with
    // prefix "p1_" and text_source "title" the asset looked for is "p1_title".
    const std::string textKey = config->namePrefix() + named->GetString();
    const AssetConfig* textAsset = nullptr;
    for (const AssetConfig* asset : config->assets()) {
        // The loop does not stop at a match, so of several text assets with the same key the last
        // one is taken.
        if (asset && asset->mType == AssetConfig::kText && asset->mKey == textKey) textAsset = asset;
    }
    if (!textAsset) {
        logError("bubble template error: no text asset %s", textKey.c_str());
        return nullptr;
    }

    auto* context = new BubbleTemplateContext;
    context->package = package;
    forEachNamedElement(document, "comps", [&](const std::string& name, const rapidjson::Value& element) {
        const bool isMain = name == config->mainCompName();
        // Only the main composition is a ZuBubbleComp, the kind that can follow the opacity of the
        // words; the cast further down relies on this same isMain test.
        RenderComp* comp =
            isMain ? new ZuBubbleComp(mRenderManager, name) : new RenderComp(mRenderManager, name);
        // Constructing a composition also enters it in the render manager, so looking the name up
        // tells whether this object is the one that was kept.
        if (mRenderManager->findComp(name) != comp) {
            // The registry kept an earlier composition of that name: nobody
            // else would own this one.
            delete comp;
            return;
        }
        if (isMain) context->mainComp = static_cast<ZuBubbleComp*>(comp);
        comp->load(element, config);
        // Only names this context registered are noted. releaseBubble removes compositions by
        // name, so a skipped one in this list would take away another owner's composition.
        context->compNames.push_back(name);
    });

    TextSourceProvider* provider = nullptr;
    std::string wordsKey;
    for (const AssetConfig* asset : config->assets()) {
        if (!asset) continue;
        if (asset == textAsset) {
            provider =
                TextSourceProvider::createFromFile(config->dataFilePath(asset->mTextAnim), mRenderManager, 0);
            // The context owns the provider while the render manager's source is given the bare
            // pointer, which is why releaseBubble removes the source before it resets the
            // provider.
            context->textProvider.reset(provider);
            wordsKey = mRenderManager->addTextProviderSource(provider, asset->mKey, asset->mJson);
            context->sourceKeys.push_back(wordsKey);
            continue;
        }
        context->sourceKeys.push_back(mRenderManager->addAssetSource(*asset, config));
    }
    // Setup waits for this second pass, when the template's compositions and sources have all been
    // registered.
    for (const std::string& name : context->compNames) {
        RenderComp* comp = mRenderManager->findComp(name);
        if (!comp) continue;
        // Bit 0 of attr decides for every composition of the template: attr 3 switches it on, attr
        // 2 switches it off.
        comp->setOITEnabled((config->attr() & 1) != 0);
        comp->setup();
    }
    // The sequence id keeps the keys of several loaded bubbles apart. Without a main composition
    // mainSourceKey stays empty.
    if (context->mainComp)
        context->mainSourceKey =
            mRenderManager->addCompSource(context->mainComp, "bubble_m_" + nextSequenceId(), std::string());
    // The bubble's other layers can follow the opacity of these words.
    if (context->mainComp) context->mainComp->setWords(mRenderManager->findSource(wordsKey), provider);
    // The layout is a copy of the provider's own, so the adapt setting is made on the copy. The
    // provider then points to the context's copy and must not outlive it.
    if (provider) {
        // The text shrinks to fit the text asset's box.
        context->textBuilder = std::make_unique<TextBuilder>(*provider->textBuilder());
        context->textBuilder->setAdapt(true, true);
        provider->setTextBuilder(context->textBuilder.get());
    }
    // The caller owns the context and has to end it through releaseBubble, since deleting it alone
    // would leave its sources and compositions registered.
    return context;
}

void KYTextBubbleManager::releaseBubble(RenderManager* renderManager, BubbleTemplateContext* context) {
    if (!context) return;
    // Without a render manager nothing can be unregistered, and only the context's own objects are
    // freed.
    if (renderManager) {
        // The track's layer may still show the main composition's source:
        // it lets go of it while the composition is there.
        renderManager->removeSource(context->mainSourceKey, true);
        for (const std::string& name : context->compNames) renderManager->removeComp(name, true);
        for (const std::string& key : context->sourceKeys) renderManager->removeSource(key, true);
    }
    // The provider uses the context's layout through a bare pointer, so it goes first.
    context->textProvider.reset();
    context->textBuilder.reset();
    delete context;
}

void KYTextBubbleManager::postRelease(BubbleTemplateContext* context) {
    if (!context) return;
    KYEditManagerInternal* owner = mTrack ? baseOf(mTrack)->editManagerInternal() : nullptr;
    // The context's sources and compositions may hold GL objects and sit in
    // the registry the drawing thread walks: they go on that thread.
    if (!owner) {
        releaseBubble(mRenderManager, context);
        return;
    }
    RenderManager* renderManager = mRenderManager;
    // The task captures the render manager and the context but not this, so it does not depend on
    // the bubble manager still existing when it runs.
    owner->postTask([renderManager, context] { releaseBubble(renderManager, context); });
}

int KYTextBubbleManager::setBubble(const KYZUResource& resource) {
    if (!resource.isValid()) return -1;
    KYEditManagerInternal* owner = mTrack ? baseOf(mTrack)->editManagerInternal() : nullptr;
    std::unique_ptr<KYPackage> created(KYPackage::create(resource, owner));
    // Until the release below, created and package both point to the same object. If the cast
    // gives null, created still owns the package and frees it on return; if it succeeds, created
    // must let go before this function ends or the object would be freed twice.
    std::shared_ptr<KYTextBubblePackage> package(dynamic_cast<KYTextBubblePackage*>(created.get()));
    if (!package) return -1;
    created.release();
    // The template is read and registered outside mBubbleMutex, so a slow load does not hold up a
    // frame that needs the lock.
    BubbleTemplateContext* context = loadBubble(package);
    if (!context) logError("bubble template error: %s", resource.resourcePath().c_str());
    // Read before the drawing thread can reach the new layout.
    const int alignment = context && context->textBuilder ? context->textBuilder->align() : -1;
    BubbleTemplateContext* replaced = nullptr;
    {
        std::lock_guard<std::mutex> lock(mBubbleMutex);
        // The package is kept even when its template did not load. hasBubble is then true, and
        // with mPending null the next update leaves mCurrent as it was.
        mBubblePackage = package;
        // A context still pending was never picked up by a frame, so it is displaced here.
        // mCurrent is left alone because the drawing thread may be using it; update retires it.
        replaced = mPending;
        mPending = context;
        mBubbleChanged = true;
    }
    postRelease(replaced);
    refreshTextAnimations();
    return alignment;
}

void KYTextBubbleManager::removeBubble() {
    BubbleTemplateContext* replaced = nullptr;
    {
        std::lock_guard<std::mutex> lock(mBubbleMutex);
        mBubblePackage.reset();
        replaced = mPending;
        mPending = nullptr;
        // With no package held, this flag makes the next update retire mCurrent. Until then
        // hasBubble is false while showsBubble may still be true.
        mBubbleChanged = true;
    }
    postRelease(replaced);
}

bool KYTextBubbleManager::hasBubble() {
    std::lock_guard<std::mutex> lock(mBubbleMutex);
    return mBubblePackage != nullptr;
}

bool KYTextBubbleManager::showsBubble() {
    std::lock_guard<std::mutex> lock(mBubbleMutex);
    return mCurrent != nullptr;
}

KYTextBubblePackage* KYTextBubbleManager::bubblePackage() {
    std::lock_guard<std::mutex> lock(mBubbleMutex);
    return mBubblePackage.get();
}

BubbleTemplateContext* KYTextBubbleManager::bubbleContext() {
    std::lock_guard<std::mutex> lock(mBubbleMutex);
    if (!mBubblePackage) return nullptr;
    // The editing side gets the newest bubble, even before a frame has drawn it. After
    // removeBubble the answer is null although mCurrent may still be on screen.
    return mPending ? mPending : mCurrent;
}

// The drawing side reads only the context in use: a pending one may be
// replaced and freed by the editing thread at any moment.
TextBuilder* KYTextBubbleManager::textBuilder() {
    {
        std::lock_guard<std::mutex> lock(mBubbleMutex);
        if (mCurrent && mCurrent->textBuilder) return mCurrent->textBuilder.get();
    }
    createPlainText();
    return mPlainTextBuilder.get();
}

TextSourceProvider* KYTextBubbleManager::textProvider() {
    {
        std::lock_guard<std::mutex> lock(mBubbleMutex);
        if (mCurrent && mCurrent->textProvider) return mCurrent->textProvider.get();
    }
    // Unlike textBuilder, this makes nothing: the result is null until createPlainText has run,
    // and stays null without a render manager.
    return mPlainTextProvider.get();
}

std::string KYTextBubbleManager::sourceKey() {
    {
        std::lock_guard<std::mutex> lock(mBubbleMutex);
        if (mCurrent) return mCurrent->mainSourceKey;
    }
    return mPlainSourceKey;
}

Rect KYTextBubbleManager::textBounds() {
    {
        std::lock_guard<std::mutex> lock(mBubbleMutex);
        // The size follows the package as soon as it is set: a pending 300 by 120 bubble gives (0,
        // 0, 300, 120) while the earlier one is still drawn. With no context loaded, the plain
        // text's bounds are used.
        BubbleTemplateContext* context = mBubblePackage ? (mPending ? mPending : mCurrent) : nullptr;
        if (context && context->package) {
            KYZUResource& resource = context->package->resource();
            return Rect(0.0f, 0.0f, static_cast<float>(resource.width()),
                        static_cast<float>(resource.height()));
        }
    }
    return mPlainTextProvider ? mPlainTextProvider->textBounds() : Rect();
}

void KYTextBubbleManager::releaseGL() {
    std::lock_guard<std::mutex> lock(mBubbleMutex);
    if (mCurrent && mCurrent->mainComp) mCurrent->mainComp->release();
}

void KYTextBubbleManager::createPlainText() {
    // The layout marks the plain text as made, so later calls return here, also when the first
    // call had no render manager and made no provider.
    if (mPlainTextBuilder) return;
    mPlainTextBuilder = std::make_unique<TextBuilder>(0);
    // Without a project there is nothing to draw into: the layout only.
    if (!mRenderManager) return;
    mPlainTextProvider.reset(
        TextSourceProvider::createFromBuilder(mPlainTextBuilder.get(), mRenderManager, 1));
    mPlainSourceKey = mRenderManager->addTextProviderSource(mPlainTextProvider.get(),
                                                            "p_text_" + nextSequenceId(), std::string());
}

void KYTextBubbleManager::releasePlainText() {
    if (!mPlainTextBuilder) return;
    // Taken down in the reverse order of createPlainText: the source uses the provider and the
    // provider uses the layout, each through a bare pointer.
    if (mRenderManager) mRenderManager->removeSource(mPlainSourceKey, true);
    mPlainSourceKey.clear();
    mPlainTextProvider.reset();
    mPlainTextBuilder.reset();
}

// ---- frame ----

unsigned KYTextBubbleManager::update(const TimeUnit& localTime) {
    const double material =
        mTrack ? baseOf(mTrack)->toMaterialTime(localTime.seconds()) : localTime.seconds();
    // This test comes before the swap below, so the plain text goes one update after a bubble
    // takes over. Its source is still registered during the frame in which the shown key changes.
    if (showsBubble()) releasePlainText();

    bool bubbleChanged = false;
    BubbleTemplateContext* finished = nullptr;
    {
        std::lock_guard<std::mutex> lock(mBubbleMutex);
        // The flag starts out true, so the first update reports bit 1 even for a track that never
        // had a bubble.
        bubbleChanged = mBubbleChanged;
        mBubbleChanged = false;
        if (bubbleChanged) {
            // No package means the bubble was removed and mCurrent retires without a successor. A
            // package with a pending context swaps the two. A package without one changes nothing,
            // so a bubble already in use goes on.
            if (!mBubblePackage) {
                finished = mCurrent;
                mCurrent = nullptr;
            } else if (mPending) {
                finished = mCurrent;
                mCurrent = mPending;
            }
            mPending = nullptr;
        }
    }
    // On the drawing thread already: the context goes at once.
    releaseBubble(mRenderManager, finished);
    // After a removal the plain text is made within the same update, so the provider fetched below
    // is not the retired bubble's.
    if (!showsBubble()) createPlainText();

    std::string signature;
    std::vector<TextAnimatorGroup*> groups;
    bool animated = false;
    // A replaced group counts as a change by itself, because the signature is built from effect
    // ids and reads the same when an effect merely gets a new group. A new bubble together with
    // new groups gives 1 | 2 = 3.
    unsigned flags = collectActiveGroups(material, signature, groups, animated) ? 2u : 0u;
    if (bubbleChanged) flags |= 1u;
    if (signature != mActiveSignature) flags |= 2u;
    TextSourceProvider* provider = textProvider();
    // A changed bubble alone also leads here, since its new provider has not been given the groups
    // yet.
    if (flags != 0) {
        mActiveSignature = signature;
        if (provider) provider->setAnimatorGroups(groups);
    }
    // The groups are evaluated at the track's material time.
    if (provider) provider->setTimeOverride(material);
    followWords(animated);
    return flags;
}

void KYTextBubbleManager::followWords(bool animated) {
    std::lock_guard<std::mutex> lock(mBubbleMutex);
    // A text animation brings the bubble in and takes it out with the
    // words; without one the bubble stands at its own opacity.
    ZuBubbleComp* comp = mCurrent ? mCurrent->mainComp : nullptr;
    if (!comp) return;
    // Read before it is overwritten: on the first frame without animations followed is still true
    // and marks the composition once more, and from the next frame on both are false.
    const bool followed = comp->followsWords();
    comp->setFollowsWords(animated);
    // The words may change at a frame whose composition source would not be
    // fetched again (an animation added or retimed on a paused frame): while
    // it follows them, and once as it stops, its time is set anew each frame.
    if (animated || followed) comp->setDirty(true);
}

bool KYTextBubbleManager::collectActiveGroups(double materialTime, std::string& signature,
                                              std::vector<TextAnimatorGroup*>& groups, bool& animated) {
    bool replaced = false;
    std::lock_guard<std::mutex> lock(mAnimationMutex);
    animated = !mTextAnimations.empty();
    for (KYTextAnimationEffectImpl* animation : mTextAnimations) {
        // Called for every animation, active or not, and before currentGroup, so a group set since
        // the last frame is already the one looked at here.
        if (animation->takePendingGroup()) replaced = true;
        TextAnimatorGroup* group = animation->currentGroup();
        if (!group || !group->isValid() || !group->isActiveAt(materialTime)) continue;
        // Active effects with ids a and b give "a|b|". When b ends the result is "a|", which
        // differs from mActiveSignature and makes update hand the groups over again.
        signature += animation->uuid() + "|";
        groups.push_back(group);
    }
    return replaced;
}

// ---- text animations ----

KYTextAnimationEffectImpl* KYTextBubbleManager::insertTextAnimation(KYTextAnimationEffectImpl* made,
                                                                    int index) {
    // Takes ownership of made: an invalid effect is deleted and null returned, otherwise the list
    // owns it and the caller gets a pointer to use, not to delete.
    if (!made) return nullptr;
    if (!made->isValid()) {
        delete made;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mAnimationMutex);
    auto at = mTextAnimations.begin();
    std::advance(at, static_cast<std::ptrdiff_t>(effectInsertPosition(index, mTextAnimations.size())));
    mTextAnimations.insert(at, made);
    return made;
}

KYTextAnimationEffectImpl* KYTextBubbleManager::addTextAnimation(const KYZUResource& package, double duration,
                                                                 int index) {
    auto* made = new KYTextAnimationEffectImpl(mTrack);
    // The result is not looked at here; insertTextAnimation's isValid test decides whether the
    // effect is kept.
    made->setResource(package, nullptr);
    made->setDuration(duration);
    return insertTextAnimation(made, index);
}

KYTextAnimationEffectImpl* KYTextBubbleManager::addTextAnimationCopy(const KYTextAnimationEffectImpl* source,
                                                                     int index) {
    if (!source) return nullptr;
    return insertTextAnimation(new KYTextAnimationEffectImpl(mTrack, *source), index);
}

KYTextAnimationEffectImpl* KYTextBubbleManager::addTextAnimationFromJson(const rapidjson::Value& object,
                                                                         int index) {
    return insertTextAnimation(new KYTextAnimationEffectImpl(mTrack, object), index);
}

KYTextAnimationEffectImpl* KYTextBubbleManager::textAnimation(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mAnimationMutex);
    for (KYTextAnimationEffectImpl* animation : mTextAnimations) {
        // The pointer outlives the lock but not the effect: once removeTextAnimation has been
        // called for this id, the effect may be deleted at any time.
        if (animation->uuid() == uuid) return animation;
    }
    return nullptr;
}

void KYTextBubbleManager::textAnimations(std::vector<KYZUTextAnimationEffect*>& out) {
    std::lock_guard<std::mutex> lock(mAnimationMutex);
    // Appends to out and leaves what it already holds.
    for (KYTextAnimationEffectImpl* animation : mTextAnimations) out.push_back(animation);
}

size_t KYTextBubbleManager::textAnimationCount() {
    std::lock_guard<std::mutex> lock(mAnimationMutex);
    return mTextAnimations.size();
}

void KYTextBubbleManager::dropGroupFromSources(TextAnimatorGroup* group) {
    TextSourceProvider* provider = textProvider();
    if (!provider || !group) return;
    std::vector<TextAnimatorGroup*> kept;
    for (TextAnimatorGroup* held : provider->animatorGroups()) {
        if (held != group) kept.push_back(held);
    }
    // A shorter list means the source did hold the group. Otherwise its list and the signature
    // stay untouched.
    if (kept.size() != provider->animatorGroups().size()) {
        provider->setAnimatorGroups(kept);
        // The next update hands the source its groups again.
        mActiveSignature.clear();
    }
}

bool KYTextBubbleManager::removeTextAnimation(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mAnimationMutex);
    for (auto it = mTextAnimations.begin(); it != mTextAnimations.end(); ++it) {
        if ((*it)->uuid() != uuid) continue;
        KYTextAnimationEffectImpl* removed = *it;
        // The iterator is invalid after this, which is fine as the function returns without
        // another step of the loop.
        mTextAnimations.erase(it);
        KYEditManagerInternal* owner = mTrack ? baseOf(mTrack)->editManagerInternal() : nullptr;
        // Runs before anything deletes the track (the queue keeps its order),
        // so the source in use lets go of the group before it goes.
        auto task = [this, removed] {
            dropGroupFromSources(removed->currentGroup());
            delete removed;
        };
        // Without an edit manager the task runs right here, with mAnimationMutex held, and takes
        // mBubbleMutex through textProvider. Code that holds mBubbleMutex must therefore never
        // take mAnimationMutex, or two threads could block each other.
        if (owner)
            owner->postTask(task);
        else
            task();
        return true;
    }
    return false;
}

void KYTextBubbleManager::refreshTextAnimations() {
    std::lock_guard<std::mutex> lock(mAnimationMutex);
    for (KYTextAnimationEffectImpl* animation : mTextAnimations) animation->refresh();
}

// ---- JSON ----

void KYTextBubbleManager::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    {
        std::lock_guard<std::mutex> lock(mBubbleMutex);
        // What is written is the package held, whether or not a frame has shown it. Without one
        // the "bubble" member is left out, while "t_anims" is written even when empty.
        if (mBubblePackage) {
            writer.Key("bubble");
            KYPackage::toJson(mBubblePackage.get(), writer);
        }
    }
    writer.Key("t_anims");
    writer.StartArray();
    {
        std::lock_guard<std::mutex> lock(mAnimationMutex);
        for (KYTextAnimationEffectImpl* animation : mTextAnimations) animation->toJson(writer);
    }
    writer.EndArray();
    writer.EndObject();
}

void KYTextBubbleManager::fromJson(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    KYEditManagerInternal* owner = mTrack ? baseOf(mTrack)->editManagerInternal() : nullptr;
    const rapidjson::Value* bubble = rapidjson::Pointer("/bubble").Get(object);
    // A missing bubble member leaves the present bubble in place, and the animations below are
    // added to those already in the list; nothing is cleared first.
    if (bubble && bubble->IsObject()) setBubble(KYPackage::resourceFromJson(*bubble, owner));
    const rapidjson::Value* animations = rapidjson::Pointer("/t_anims").Get(object);
    if (!animations || !animations->IsArray()) return;
    for (const rapidjson::Value& element : animations->GetArray()) addTextAnimationFromJson(element, -1);
}

}  // namespace KYEdit
