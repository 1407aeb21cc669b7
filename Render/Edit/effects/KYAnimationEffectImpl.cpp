/*
 * Lets a shared package loader run animation templates by forwarding loading, per-frame work and
 * release to it and answering the questions it asks back through the private hooks. While a
 * template loads, readTemplateKeys notes which asset takes the track's picture and bindInput
 * connects it. In each frame the manager hands over the picture, calls prepareRender and only then
 * asks isActiveAt, since the answer depends on the layer that the drawing thread holds. The host
 * composition pointer is atomic because it is replaced on the drawing thread while loads can start
 * on the editing thread.
 */
#include "Render/Edit/effects/KYAnimationEffectImpl.h"

#include <rapidjson/document.h>

#include "Render/Edit/effects/EffectTemplateContext.h"
#include "Render/Edit/effects/KYEffectInputBinding.h"
#include "Render/Edit/effects/KYEffectTemplateComp.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

// The loader keeps calling back into this object. It is the last member, so the texture, host
// pointer and key behind those hooks are constructed before it and destroyed after it.
KYAnimationEffectImpl::KYAnimationEffectImpl(KYRenderTrackImpl* track, RenderComp* host)
    : KYBaseEffectImpl(track, KYZUEffectTypeAnimation), mHostComp(host), mLoader(*this, *this) {}

// The copy takes over timing and speed but gets its own uuid from the base, and it is tied to the
// given track and host rather than to those of the source.
KYAnimationEffectImpl::KYAnimationEffectImpl(KYRenderTrackImpl* track, RenderComp* host,
                                             const KYAnimationEffectImpl* source)
    : KYZUBaseEffect(), KYBaseEffectImpl(track, *source), mHostComp(host), mLoader(*this, *this) {
    // The package is set again from its resource, so the copy makes its own load for its own host.
    // A source without a package gives a copy without one. The cast is needed because resource()
    // is not const.
    if (const KYZUResource* resource = const_cast<KYAnimationEffectImpl*>(source)->resource())
        setResource(KYZUResource(*resource), nullptr);
}

KYAnimationEffectImpl::KYAnimationEffectImpl(KYRenderTrackImpl* track, RenderComp* host,
                                             const rapidjson::Value& object)
    : KYAnimationEffectImpl(track, host) {
    // The delegated constructor has finished by now, so the loader and host are in place when
    // fromJson sets a package.
    fromJson(object);
}

KYAnimationEffectImpl::~KYAnimationEffectImpl() = default;

bool KYAnimationEffectImpl::setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) {
    if (!mLoader.setResource(package, error)) return false;
    refresh();
    return true;
}

const KYZUResource* KYAnimationEffectImpl::resource() {
    return mLoader.resource();
}

KYPackage* KYAnimationEffectImpl::package() {
    return mLoader.package();
}

// The layer is tested as well as the time because a package can be held before the drawing thread
// has taken up its template. The manager's render dereferences currentLayer() on the strength of
// this test.
bool KYAnimationEffectImpl::isActiveAt(double materialSeconds) {
    return package() && duration() > 0.0 && containsTime(materialSeconds) && currentLayer();
}

void KYAnimationEffectImpl::setInputTexture(GLTexture texture) {
    mInputTexture = texture;
}

void KYAnimationEffectImpl::prepareRender() {
    EffectTemplateContext* current = mLoader.prepareRender();
    // Done after the loader's prepareRender, so a template taken up in this frame already gets
    // this frame's picture. Templates without an input have a null inputSource and are skipped.
    if (current && current->inputSource) current->inputSource->setTexture(mInputTexture);
}

RenderAVLayer* KYAnimationEffectImpl::layer() {
    return mLoader.layer();
}

RenderComp* KYAnimationEffectImpl::mainComp() {
    return mLoader.mainComp();
}

void KYAnimationEffectImpl::prefetch(double materialSeconds, FrameRequestMap& requests) {
    // The frame rate comes from the track, so without one nothing can be requested.
    if (!mTrack) return;
    mLoader.prefetch(materialSeconds, mTrack->compFps(), requests);
}

void KYAnimationEffectImpl::releaseGL() {
    mLoader.releaseGL();
}

void KYAnimationEffectImpl::onTrackSizeChanged(RenderComp* newHost) {
    // Recorded first: a later load makes its layer in the new host.
    mHostComp.store(newHost);
    mLoader.onTrackSizeChanged();
}

// The base writes only its "base" member and opens no object, so the braces are written here and
// the result is {"base":{...},"anim":{...}}.
void KYAnimationEffectImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYBaseEffectImpl::toJson(writer);
    writer.Key("anim");
    writer.StartObject();
    mLoader.writePack(writer);
    writer.EndObject();
    writer.EndObject();
}

// Timing is read before the package is set. When the pack is absent or its resource is invalid,
// the timing still applies and the package is left as it was.
void KYAnimationEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    KYBaseEffectImpl::fromJson(effectObject);
    if (const rapidjson::Value* pack = KYPackageEffectLoader::packObject(effectObject, "anim")) {
        const KYZUResource resource = KYPackage::resourceFromJson(*pack, nullptr);
        if (resource.isValid()) setResource(resource, nullptr);
    }
}

// ---- what the shared loading asks of an animation ----

KYZUResourceType KYAnimationEffectImpl::packageResourceType() const {
    return KYZUResourceTypeAnimation;
}

const char* KYAnimationEffectImpl::templateErrorText() const {
    return "animation template error";
}

RenderComp* KYAnimationEffectImpl::makeMainComp(RenderManager& root, const std::string& name) {
    return new KYAnimationEffectComp(this, &root, name);
}

// bindInput gets no template JSON, so the key has to wait in a member between the two steps of a
// load.
void KYAnimationEffectImpl::readTemplateKeys(const rapidjson::Value& root, Config& config) {
    mLoadingInputKey = effectInputAssetKey(root, "/videoanim/asset", config);
}

// The input takes the asset's own width and height. If the template names no usable asset, nothing
// is bound and prepareRender passes no texture on.
void KYAnimationEffectImpl::bindInput(EffectTemplateContext& context, RenderManager& root,
                                      Config& /*config*/) {
    AVSource* asset = effectInputAsset(context, root, mLoadingInputKey);
    if (asset) bindTextureInput(context, root, asset, asset->width(false), asset->height(false));
    mLoadingInputKey.clear();
}

// Read anew on each call, so a load that follows a size change gets the host stored by
// onTrackSizeChanged.
RenderComp* KYAnimationEffectImpl::holdingComp() {
    return mHostComp.load();
}

}  // namespace KYEdit
