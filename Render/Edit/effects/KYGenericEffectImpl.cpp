/*
 * Holds the named attributes of a generic effect and carries edits from the editing thread to the
 * drawing thread. setAttribute stores a value in mAttributes and queues it in mPending;
 * renderEffect, called when drawing or prefetching, makes the render effect if needed and applies
 * the queue. The default entries define which names exist, so a kind's constructor loads them
 * before any value is set, copied or read from JSON.
 */
#include "Render/Edit/effects/KYGenericEffectImpl.h"

#include <rapidjson/document.h>

#include "Render/Core/Color.h"
#include "Render/Edit/values/KYValueConversions.h"
#include "Render/Graph/RenderEffect.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYGenericEffectImpl::KYGenericEffectImpl(KYRenderTrackImpl* track, int genericType)
    : KYBaseEffectImpl(track, KYZUEffectTypeGeneric), mGenericType(genericType) {}

KYGenericEffectImpl::KYGenericEffectImpl(KYRenderTrackImpl* track, const KYGenericEffectImpl& source)
    : KYZUBaseEffect(),
      KYZUGenericEffect(),
      KYBaseEffectImpl(track, source),
      mGenericType(source.mGenericType) {}

KYGenericEffectImpl::~KYGenericEffectImpl() {
    delete mRenderEffect;
}

int KYGenericEffectImpl::genericType() {
    return mGenericType;
}

void KYGenericEffectImpl::resetAttributes() {
    loadDefaultAttributes();
    // The loop runs over a copy because setAttribute writes to mAttributes. Setting each default
    // to itself changes nothing there but queues it for the render effect.
    const std::map<std::string, KYZUVariant> defaults = mAttributes;
    for (const auto& [name, value] : defaults) setAttribute(name, value);
}

void KYGenericEffectImpl::copyAttributesFrom(const KYGenericEffectImpl& source) {
    // Needed first: setAttribute refuses names that are not in the map, so without the defaults no
    // value would be copied.
    loadDefaultAttributes();
    for (const auto& [name, value] : source.mAttributes) setAttribute(name, value);
}

void KYGenericEffectImpl::readAttributes(const rapidjson::Value& effectObject) {
    loadDefaultAttributes();
    fromJson(effectObject);
}

// Returns false for a name the kind does not have, and then stores and queues nothing. Only the
// queue is locked, as mAttributes stays with the editing thread. Radius 5 followed by 8 before the
// next frame leaves one queued entry, 8.
bool KYGenericEffectImpl::setAttribute(const std::string& name, KYZUVariant value) {
    const auto it = mAttributes.find(name);
    if (it == mAttributes.end()) return false;
    it->second = value;
    std::lock_guard<std::mutex> lock(mRenderEffectMutex);
    mPending.insert_or_assign(name, value);
    return true;
}

bool KYGenericEffectImpl::setFloatAttribute(const std::string& name, float value) {
    return setAttribute(name, KYZUVariant(value));
}

bool KYGenericEffectImpl::setColorAttribute(const std::string& name, std::string colour) {
    return setAttribute(name, KYZUVariant(fromEngine(Color(colour))));
}

// Leaves out untouched when the name is unknown.
bool KYGenericEffectImpl::attribute(const std::string& name, KYZUVariant& out) {
    const auto it = mAttributes.find(name);
    if (it == mAttributes.end()) return false;
    out = it->second;
    return true;
}

const std::map<std::string, KYZUVariant>& KYGenericEffectImpl::attributes() {
    return mAttributes;
}

bool KYGenericEffectImpl::isValid() {
    return true;
}

KYPackage* KYGenericEffectImpl::package() {
    return nullptr;
}

RenderEffect* KYGenericEffectImpl::renderEffect() {
    // Held while the effect is made and the queue applied, so an edit from the other thread lands
    // wholly before or after. The mutex is not recursive: createRenderEffect and applyAttribute
    // must not call setAttribute or renderEffect.
    std::lock_guard<std::mutex> lock(mRenderEffectMutex);
    if (!mRenderEffect) {
        mRenderEffect = createRenderEffect(mTrack);
        if (mRenderEffect) mRenderEffect->setOffscreen(false);
    }
    // If creation gave null, the queue is kept and the next call tries again.
    if (mRenderEffect) {
        for (const auto& [name, value] : mPending) applyAttribute(name, value);
        mPending.clear();
    }
    return mRenderEffect;
}

void KYGenericEffectImpl::prefetchSources(const TimeUnit& time, FrameRequestMap& requests) {
    if (RenderEffect* effect = renderEffect()) effect->collectSourceFrames(time, requests);
}

void KYGenericEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    // The base members are read even when "gen" is missing or malformed; the attributes then keep
    // their present values. "g_type" is not read here, since the manager has already used it to
    // choose the class.
    KYBaseEffectImpl::fromJson(effectObject);
    if (!effectObject.IsObject()) return;
    const auto gen = effectObject.FindMember("gen");
    if (gen == effectObject.MemberEnd() || !gen->value.IsObject()) return;
    const auto attr = gen->value.FindMember("attr");
    if (attr == gen->value.MemberEnd() || !attr->value.IsObject()) return;
    for (const auto& member : attr->value.GetObject()) {
        if (!member.value.IsString()) continue;
        KYZUVariant value;
        value.setFromJsonString(std::string(member.value.GetString(), member.value.GetStringLength()));
        // A text that describes no value would push a null: the default
        // stays instead.
        if (value.isNull()) continue;
        // Names the kind does not know are dropped by setAttribute.
        setAttribute(std::string(member.name.GetString(), member.name.GetStringLength()), value);
    }
}

void KYGenericEffectImpl::toJson(KYJsonWriter& writer) {
    // The base call adds its members to the object opened here. A blur ends with
    // "gen":{"g_type":2,"attr":{"radius":"..."}}, where the value is a string because fromJson
    // skips anything else.
    writer.StartObject();
    KYBaseEffectImpl::toJson(writer);
    writer.Key("gen");
    writer.StartObject();
    writer.Key("g_type");
    writer.Int(mGenericType);
    writer.Key("attr");
    writer.StartObject();
    for (const auto& [name, value] : mAttributes) {
        writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        const std::string text = value.toJsonString();
        writeJsonString(writer, text);
    }
    writer.EndObject();
    writer.EndObject();
    writer.EndObject();
}

}  // namespace KYEdit
