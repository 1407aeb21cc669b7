/*
 * Plays a filter package over a track at an adjustable strength. The loader owns the work of
 * loading the package and its template and calls back into the hooks at the end for the resource
 * type, the error text and the compositions. This class adds the strength, which decides whether
 * the filter is active and becomes the layer's opacity in prepareRender, and stores both strength
 * and package in JSON.
 */
#include "Render/Edit/effects/KYFilterEffectImpl.h"

#include <rapidjson/document.h>

#include <cmath>

#include "Render/Core/JsonReader.h"
#include "Render/Edit/effects/KYEffectTemplateComp.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderManager.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYFilterEffectImpl::KYFilterEffectImpl(KYRenderTrackImpl* track)
    : KYBaseEffectImpl(track, KYZUEffectTypeFilter), mLoader(*this, *this) {}

// The const_cast is there because the accessors are not const; source is only read. The package is
// set again through this effect's own loader, and a load error is not reported.
KYFilterEffectImpl::KYFilterEffectImpl(KYRenderTrackImpl* track, const KYFilterEffectImpl* source)
    : KYZUBaseEffect(), KYBaseEffectImpl(track, *source), mLoader(*this, *this) {
    auto* from = const_cast<KYFilterEffectImpl*>(source);
    setAlpha(from->alpha());
    if (const KYZUResource* resource = from->resource()) setResource(KYZUResource(*resource), nullptr);
}

KYFilterEffectImpl::KYFilterEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object)
    : KYFilterEffectImpl(track) {
    fromJson(object);
}

KYFilterEffectImpl::~KYFilterEffectImpl() = default;

float KYFilterEffectImpl::alpha() {
    return mAlpha.load(std::memory_order_relaxed);
}

// Keeps the strength within 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. NaN needs its own test,
// since it fails both comparisons and would be stored as it is.
void KYFilterEffectImpl::setAlpha(float alpha) {
    // No number is no strength.
    if (std::isnan(alpha) || alpha < 0.0f) {
        alpha = 0.0f;
    } else if (alpha > 1.0f) {
        alpha = 1.0f;
    }
    // Relaxed order is enough because the strength is a single value that publishes no other data.
    mAlpha.store(alpha, std::memory_order_relaxed);
}

bool KYFilterEffectImpl::setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) {
    if (!mLoader.setResource(package, error)) return false;
    // Reached only when the loader accepted the package; a refused one returns false without a
    // refresh.
    refresh();
    return true;
}

const KYZUResource* KYFilterEffectImpl::resource() {
    return mLoader.resource();
}

KYPackage* KYFilterEffectImpl::package() {
    return mLoader.package();
}

// A filter at strength 0 counts as outside its time, so isActiveAt and prefetch skip it too.
bool KYFilterEffectImpl::containsTime(const double& t) {
    return KYBaseEffectImpl::containsTime(t) && alpha() > 0.0f;
}

bool KYFilterEffectImpl::isActiveAt(double materialSeconds) {
    return package() && duration() > 0.0 && containsTime(materialSeconds) && currentLayer();
}

void KYFilterEffectImpl::prepareRender() {
    EffectTemplateContext* current = mLoader.prepareRender();
    // The strength is pushed at each prepare, so setAlpha need not touch the layer and a change
    // shows at the next prepare.
    if (current && current->layer) current->layer->setOpacityAt(alpha(), 0);
}

RenderAVLayer* KYFilterEffectImpl::layer() {
    return mLoader.layer();
}

RenderComp* KYFilterEffectImpl::mainComp() {
    return mLoader.mainComp();
}

void KYFilterEffectImpl::prefetch(double materialSeconds, FrameRequestMap& requests) {
    // The track is tested first because its frame rate is needed below.
    if (!mTrack || !isActiveAt(materialSeconds)) return;
    mLoader.prefetch(materialSeconds, mTrack->compFps(), requests);
}

void KYFilterEffectImpl::releaseGL() {
    mLoader.releaseGL();
}

void KYFilterEffectImpl::onTrackSizeChanged() {
    mLoader.onTrackSizeChanged();
}

void KYFilterEffectImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    // The base class writes a member into an object already open, so StartObject must come before
    // it.
    KYBaseEffectImpl::toJson(writer);
    writer.Key("filter");
    writer.StartObject();
    writer.Key("alpha");
    writer.Double(static_cast<double>(alpha()));
    mLoader.writePack(writer);
    writer.EndObject();
    writer.EndObject();
}

// Timing is read first, so it is in place when setResource calls refresh. Package and strength are
// independent: an invalid package is skipped and the strength is still read.
void KYFilterEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    KYBaseEffectImpl::fromJson(effectObject);
    if (const rapidjson::Value* pack = KYPackageEffectLoader::packObject(effectObject, "filter")) {
        const KYZUResource resource = KYPackage::resourceFromJson(*pack, nullptr);
        if (resource.isValid()) setResource(resource, nullptr);
    }
    // FindMember may only be called on an object, hence the type tests at both levels.
    if (!effectObject.IsObject()) return;
    const auto filter = effectObject.FindMember("filter");
    if (filter == effectObject.MemberEnd() || !filter->value.IsObject()) return;
    const auto strength = filter->value.FindMember("alpha");
    float alpha = 0.0f;
    // A missing or unreadable strength keeps the current one; a stored value passes through
    // setAlpha and is clamped.
    if (strength != filter->value.MemberEnd() && readJsonFloat(strength->value, alpha)) setAlpha(alpha);
}

// ---- what the shared loading asks of a filter ----

KYZUResourceType KYFilterEffectImpl::packageResourceType() const {
    return KYZUResourceTypeFilter;
}

const char* KYFilterEffectImpl::templateErrorText() const {
    return "filter template error";
}

// The composition keeps a plain pointer to this effect to read its timing, so it must not be given
// a time after the effect is gone.
RenderComp* KYFilterEffectImpl::makeMainComp(RenderManager& root, const std::string& name) {
    return new KYFilterEffectComp(this, &root, name);
}

RenderComp* KYFilterEffectImpl::holdingComp() {
    return mTrack ? mTrack->trackEffectComp() : nullptr;
}

}  // namespace KYEdit
