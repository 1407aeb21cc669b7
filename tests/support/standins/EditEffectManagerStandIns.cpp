// The per-track effect managers as the tracks see them before the effect
// subsystem builds them: empty lists, nothing made, the input handed on.
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/Identifiers.h"
#include "Render/Edit/KYAnimationEffectManager.h"
#include "Render/Edit/KYEditManagerInternal.h"
#include "Render/Edit/KYEffectManagerRules.h"
#include "Render/Edit/KYTextBubbleManager.h"
#include "Render/Edit/KYTextTrackImpl.h"
#include "Render/Edit/KYVideoEffectManager.h"
#include "Render/Edit/ZuEditRender.h"
#include "Render/Graph/RenderManager.h"
#include "Render/text/TextBuilder.h"
#include "Render/text/TextSourceProvider.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Lets a track run with its effect managers while no effect exists: requests to add, find or
// remove an effect come back null or false, and the counts are 0. A video effect picture still
// travels from setInputTexture() through render() to outputTexture(), unchanged. Text is the part
// that does real work: textBuilder() makes a builder on demand, the first successful update()
// turns it into a source registered with the render manager, and the destructor takes that source
// out again. Each manager serializes as a complete object holding one empty array, for example
// {"t_anims":[]}, so the caller must be at a place where a JSON value may start.
void writeEmptyList(KYJsonWriter& writer, const char* listKey) {
    writer.StartObject();
    writer.Key(listKey);
    writer.StartArray();
    writer.EndArray();
    writer.EndObject();
}

}  // namespace

// The null result is the regular answer here, not a rare failure, so a caller has to test it
// before it sets anything on the effect.
KYVideoEffectImpl* KYVideoEffectManager::addEffect(const KYZUResource& /*videoEffectPackage*/,
                                                   int /*index*/) {
    return nullptr;
}

// ---- KYVideoEffectManager ----

KYVideoEffectManager::KYVideoEffectManager(KYRenderTrackImpl* track) : mTrack(track) {}

// The source manager is ignored because its list is empty as well. Only the new track is stored,
// so the copy belongs to that track and not to the source's.
KYVideoEffectManager::KYVideoEffectManager(KYRenderTrackImpl* track, const KYVideoEffectManager& /*source*/)
    : mTrack(track) {}

KYVideoEffectManager::~KYVideoEffectManager() = default;

KYVideoEffectImpl* KYVideoEffectManager::addEffectCopy(const KYVideoEffectImpl* /*source*/, int /*index*/) {
    return nullptr;
}

KYVideoEffectImpl* KYVideoEffectManager::addEffectFromJson(const rapidjson::Value& /*effectObject*/,
                                                           int /*index*/) {
    return nullptr;
}

// False means that no effect with this id was found, which holds for any id while the list is
// empty.
bool KYVideoEffectManager::removeEffect(const std::string& /*uuid*/) {
    return false;
}

KYVideoEffectImpl* KYVideoEffectManager::effect(const std::string& /*uuid*/) {
    return nullptr;
}

// Clearing matters even with nothing to add: a caller that reuses its vector would otherwise keep
// pointers from an earlier call.
void KYVideoEffectManager::effects(std::vector<KYVideoEffectImpl*>& out) {
    out.clear();
}

size_t KYVideoEffectManager::effectCount() {
    return 0;
}

void KYVideoEffectManager::refreshEffects() {}

void KYVideoEffectManager::onTrackSizeChanged() {}

void KYVideoEffectManager::prefetch(const TimeUnit& /*localTime*/, FrameRequestMap& /*requests*/) {}

// Only stores the texture. outputTexture() keeps returning the previous result until render() has
// run.
void KYVideoEffectManager::setInputTexture(GLTexture texture) {
    mInputTexture = texture;
}

// Hands the input on as the output, so the order for each frame is setInputTexture(), render(),
// outputTexture(). Without this assignment the track's picture would be lost at this stage.
void KYVideoEffectManager::render(const TimeUnit& /*localTime*/) {
    mOutputTexture = mInputTexture;
}

GLTexture KYVideoEffectManager::outputTexture() const {
    return mOutputTexture;
}

void KYVideoEffectManager::releaseGL() {}

// The saved effects are dropped on loading, so a toJson() after it writes an empty list whatever
// the loaded object held.
void KYVideoEffectManager::fromJson(const rapidjson::Value& /*managerObject*/) {}

void KYVideoEffectManager::toJson(KYJsonWriter& writer) {
    writeEmptyList(writer, kVideoEffectKeys.listKey);
}

KYAnimationEffectImpl* KYAnimationEffectManager::addEffect(const KYZUResource& /*animationPackage*/,
                                                           int /*index*/) {
    return nullptr;
}

// Unlike the video effect manager, this one copies no input to an output; the false result is all
// that the caller gets, at any time of the track.
bool KYAnimationEffectManager::render(const TimeUnit& /*localTime*/) {
    return false;
}

std::string KYAnimationEffectManager::sourceKey() {
    return mSourceKey;
}

void KYAnimationEffectManager::clearHostedLayers() {}

bool KYAnimationEffectManager::hasActiveEffect(double /*localSeconds*/) {
    return false;
}

// ---- KYAnimationEffectManager ----

KYAnimationEffectManager::KYAnimationEffectManager(KYRenderTrackImpl* track) : mTrack(track) {}

// As with the video effects, only the track is taken over, since the source has no animations to
// copy.
KYAnimationEffectManager::KYAnimationEffectManager(KYRenderTrackImpl* track,
                                                   const KYAnimationEffectManager& /*source*/)
    : mTrack(track) {}

KYAnimationEffectManager::~KYAnimationEffectManager() = default;

KYAnimationEffectImpl* KYAnimationEffectManager::addEffectCopy(const KYAnimationEffectImpl* /*source*/,
                                                               int /*index*/) {
    return nullptr;
}

KYAnimationEffectImpl* KYAnimationEffectManager::addEffectFromJson(const rapidjson::Value& /*effectObject*/,
                                                                   int /*index*/) {
    return nullptr;
}

bool KYAnimationEffectManager::removeEffect(const std::string& /*uuid*/) {
    return false;
}

bool KYAnimationEffectManager::removeEffect(const KYAnimationEffectImpl* /*effect*/) {
    return false;
}

KYAnimationEffectImpl* KYAnimationEffectManager::effect(const std::string& /*uuid*/) {
    return nullptr;
}

// Empties the caller's vector, so its size afterwards agrees with effectCount().
void KYAnimationEffectManager::effects(std::vector<KYAnimationEffectImpl*>& out) {
    out.clear();
}

size_t KYAnimationEffectManager::effectCount() {
    return 0;
}

void KYAnimationEffectManager::refreshEffects() {}

void KYAnimationEffectManager::onTrackSizeChanged() {}

void KYAnimationEffectManager::prefetch(const TimeUnit& /*localTime*/, FrameRequestMap& /*requests*/) {}

// The texture is kept, but render() does not read it.
void KYAnimationEffectManager::setInputTexture(GLTexture texture) {
    mInputTexture = texture;
}

void KYAnimationEffectManager::releaseGL() {}

void KYAnimationEffectManager::fromJson(const rapidjson::Value& /*managerObject*/) {}

void KYAnimationEffectManager::toJson(KYJsonWriter& writer) {
    writeEmptyList(writer, kAnimationEffectKeys.listKey);
}

// ---- KYTextBubbleManager ----

KYTextBubbleManager::KYTextBubbleManager(KYTextTrackImpl* track) : mTrack(track) {}

KYTextBubbleManager::KYTextBubbleManager(KYTextTrackImpl* track, const KYTextBubbleManager& /*source*/)
    : mTrack(track) {}

// Without bubbles, the manager owns the plain text only: its builder, and
// its source in the render root, made at the first frame (reported as the
// source being replaced).
KYTextBubbleManager::~KYTextBubbleManager() {
    // The key stays empty until update() has registered the source, so a manager that never
    // reached a frame skips this. Afterwards the stored render manager is used here, so it has to
    // outlive this object. The source goes first, while the provider it was registered with still
    // exists.
    if (mRenderManager && !mPlainSourceKey.empty()) mRenderManager->removeSource(mPlainSourceKey, true);
    // The provider was created from the builder, so it is deleted before the builder. Either
    // pointer may still be null, which delete accepts.
    delete mPlainTextProvider;
    delete mPlainTextBuilder;
}

void KYTextBubbleManager::setBubble(const KYZUResource& /*bubblePackage*/) {}
void KYTextBubbleManager::removeBubble() {}
bool KYTextBubbleManager::hasBubble() {
    return false;
}
KYTextBubblePackage* KYTextBubbleManager::bubblePackage() {
    return nullptr;
}
BubbleTemplateContext* KYTextBubbleManager::bubbleContext() {
    return nullptr;
}
// Creates the builder at the first request and returns the same one from then on, so text set
// before the first frame is in the builder that update() passes to the provider. The manager keeps
// ownership; callers must not delete it.
TextBuilder* KYTextBubbleManager::textBuilder() {
    if (!mPlainTextBuilder) mPlainTextBuilder = new TextBuilder(0);
    return mPlainTextBuilder;
}
// Null until update() has made the provider, in contrast to textBuilder(), which creates what it
// returns.
TextSourceProvider* KYTextBubbleManager::textProvider() {
    return mPlainTextProvider;
}
// Empty until update() has registered the source, so a layer can only be tied to the text after
// that.
std::string KYTextBubbleManager::sourceKey() {
    return mPlainSourceKey;
}
Rect KYTextBubbleManager::textBounds() {
    return Rect();
}
// Returns 1 for the call that registers the source and 0 otherwise. For example, a first call
// without a render manager gives 0, the next one with a render manager gives 1, and later ones
// give 0 again.
unsigned KYTextBubbleManager::update(const TimeUnit& /*localTime*/) {
    // An existing provider means the source is registered already; going on would replace the
    // provider pointer and register a second source.
    if (mPlainTextProvider) return 0;
    mRenderManager = mTrack->editManagerInternal()->renderManager();
    // Nothing has been created at this point, so a later call can try again once the edit manager
    // has a render manager.
    if (!mRenderManager) return 0;
    // Goes through textBuilder() and not the field, because nobody may have asked for the builder
    // yet.
    mPlainTextProvider = TextSourceProvider::createFromBuilder(textBuilder(), mRenderManager, false);
    // A fresh unique id goes into each registration, and the returned key is kept because the
    // destructor needs it to remove the source.
    mPlainSourceKey =
        mRenderManager->addTextProviderSource(mPlainTextProvider, generateUniqueId(), std::string());
    return 1;
}
void KYTextBubbleManager::releaseGL() {}
KYTextAnimationEffectImpl* KYTextBubbleManager::addTextAnimation(const KYZUResource& /*package*/,
                                                                 double /*duration*/, int /*index*/) {
    return nullptr;
}
KYTextAnimationEffectImpl* KYTextBubbleManager::addTextAnimationCopy(
    const KYTextAnimationEffectImpl* /*source*/, int /*index*/) {
    return nullptr;
}
KYTextAnimationEffectImpl* KYTextBubbleManager::addTextAnimationFromJson(const rapidjson::Value& /*object*/,
                                                                         int /*index*/) {
    return nullptr;
}
KYTextAnimationEffectImpl* KYTextBubbleManager::textAnimation(const std::string& /*uuid*/) {
    return nullptr;
}
void KYTextBubbleManager::textAnimations(std::vector<KYZUTextAnimationEffect*>& /*out*/) {}
size_t KYTextBubbleManager::textAnimationCount() {
    return 0;
}
bool KYTextBubbleManager::removeTextAnimation(const std::string& /*uuid*/) {
    return false;
}
void KYTextBubbleManager::refreshTextAnimations() {}
// The array is empty even after fromJson() was given animations, as that method reads nothing.
void KYTextBubbleManager::toJson(KYJsonWriter& writer) {
    writeEmptyList(writer, "t_anims");
}
void KYTextBubbleManager::fromJson(const rapidjson::Value& /*object*/) {}

}  // namespace KYEdit
