/*
 * Runs one video-effect package on a track's picture. The shared loader holds the package and its
 * render objects and asks this class for what is special to the kind: readTemplateKeys names the
 * input asset, bindInput uses that name up, and layerScale fits the finished layer by the mode
 * bindInput recorded. In each frame the caller hands in a picture with setInputTexture, then calls
 * prepareRender, which passes it to the template before the layer is drawn.
 */
#include "Render/Edit/effects/KYVideoEffectImpl.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <algorithm>

#include "Render/Core/Identifiers.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/effects/EffectTemplateContext.h"
#include "Render/Edit/effects/KYEffectInputBinding.h"
#include "Render/Edit/effects/KYEffectTemplateComp.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

constexpr int kAdaptToTrack = 1;
// The pixel format of an RGBA texture source.
constexpr int kRgba = 2;

// The integer at pointer of the object, or false when it holds none.
bool readInt(const rapidjson::Value& object, const char* pointer, int& out) {
    const rapidjson::Value* value = rapidjson::Pointer(pointer).Get(object);
    // A missing path or a number stored as 1.0 fails this test and leaves out untouched, so a
    // caller keeps the value it already had.
    if (!value || !value->IsInt()) return false;
    out = value->GetInt();
    return true;
}

}  // namespace

KYVideoEffectImpl::KYVideoEffectImpl(KYRenderTrackImpl* track)
    : KYBaseEffectImpl(track, KYZUEffectTypeVideoEffect), mLoader(*this, *this) {}

KYVideoEffectImpl::KYVideoEffectImpl(KYRenderTrackImpl* track, const KYVideoEffectImpl* source)
    : KYZUBaseEffect(), KYBaseEffectImpl(track, *source), mLoader(*this, *this) {
    // The copy loads the package again for its own track instead of sharing the source's render
    // objects.
    auto* from = const_cast<KYVideoEffectImpl*>(source);
    if (const KYZUResource* resource = from->resource()) setResource(KYZUResource(*resource), nullptr);
    // Stored after setResource, because loading can write the package's size_adapt into mSizeAdapt
    // and would replace the source's mode.
    mSizeAdapt.store(from->sizeAdapt());
}

KYVideoEffectImpl::KYVideoEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object)
    : KYVideoEffectImpl(track) {
    // The delegated constructor has finished by now, so mLoader is ready for the package that
    // fromJson may load.
    fromJson(object);
}

KYVideoEffectImpl::~KYVideoEffectImpl() = default;

bool KYVideoEffectImpl::setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) {
    // A refused package returns before refresh; one that is held but whose template failed to load
    // still gets it.
    if (!mLoader.setResource(package, error)) return false;
    refresh();
    return true;
}

const KYZUResource* KYVideoEffectImpl::resource() {
    return mLoader.resource();
}

KYPackage* KYVideoEffectImpl::package() {
    return mLoader.package();
}

bool KYVideoEffectImpl::isActiveAt(double materialSeconds) {
    return package() && duration() > 0.0 && containsTime(materialSeconds);
}

void KYVideoEffectImpl::setInputTexture(GLTexture texture) {
    mInputTexture = texture;
}

void KYVideoEffectImpl::prepareRender() {
    // The loader swaps first: the picture has to reach the input of the template drawn in this
    // frame, not of the one it replaces.
    EffectTemplateContext* current = mLoader.prepareRender();
    if (!current || !current->inputSource) return;
    current->inputSource->setTexture(mInputTexture);
    // The picture changed under the same time: the template draws again.
    if (current->mainComp) current->mainComp->setDirty(true);
}

RenderAVLayer* KYVideoEffectImpl::layer() {
    return mLoader.layer();
}

RenderComp* KYVideoEffectImpl::mainComp() {
    return mLoader.mainComp();
}

void KYVideoEffectImpl::prefetch(double materialSeconds, FrameRequestMap& requests) {
    if (!mTrack || !isActiveAt(materialSeconds)) return;
    mLoader.prefetch(materialSeconds, mTrack->compFps(), requests);
}

void KYVideoEffectImpl::releaseGL() {
    mLoader.releaseGL();
}

void KYVideoEffectImpl::onTrackSizeChanged() {
    mLoader.onTrackSizeChanged();
}

void KYVideoEffectImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYBaseEffectImpl::toJson(writer);
    writer.Key("v_eff");
    writer.StartObject();
    writer.Key("s_adapt");
    writer.Int(sizeAdapt());
    mLoader.writePack(writer);
    writer.EndObject();
    writer.EndObject();
}

void KYVideoEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    // The base members come first, so that a time_extend in the package, read during setResource
    // below, overrides the stored extend type.
    KYBaseEffectImpl::fromJson(effectObject);
    if (const rapidjson::Value* pack = KYPackageEffectLoader::packObject(effectObject, "v_eff")) {
        const KYZUResource resource = KYPackage::resourceFromJson(*pack, nullptr);
        if (resource.isValid()) setResource(resource, nullptr);
    }
    int stored = 0;
    // Read last so that the saved mode wins: with size_adapt 1 in the package and s_adapt 0 here,
    // sizeAdapt() ends as 0. Without a stored integer the mode set so far stays.
    if (effectObject.IsObject() && readInt(effectObject, "/v_eff/s_adapt", stored)) mSizeAdapt.store(stored);
}

// ---- what the shared loading asks of a video effect ----

KYZUResourceType KYVideoEffectImpl::packageResourceType() const {
    return KYZUResourceTypeVideoEffect;
}

const char* KYVideoEffectImpl::templateErrorText() const {
    return "video effect template error";
}

RenderComp* KYVideoEffectImpl::makeMainComp(RenderManager& root, const std::string& name) {
    return new KYVideoEffectComp(this, &root, name);
}

void KYVideoEffectImpl::readTemplateKeys(const rapidjson::Value& root, Config& config) {
    // Kept only until bindInput of the same load, which clears it.
    mLoadingInputKey = effectInputAssetKey(root, "/videoeff/asset", config);
    int value = 0;
    // The package's own time extension wins over what the effect had.
    if (readInt(root, "/videoeff/time_extend", value)) setExtendType(value);
    if (readInt(root, "/videoeff/size_adapt", value)) mSizeAdapt.store(value);
}

void KYVideoEffectImpl::bindInput(EffectTemplateContext& context, RenderManager& root, Config& config) {
    // Recorded before the early return below, so layerScale has the right mode even for a template
    // without an input asset.
    mLoadedSizeAdapt.store(sizeAdapt());
    AVSource* asset = effectInputAsset(context, root, mLoadingInputKey);
    mLoadingInputKey.clear();
    if (!asset) return;
    const float tw = mTrack ? static_cast<float>(mTrack->width()) : 0.0f;
    const float th = mTrack ? static_cast<float>(mTrack->height()) : 0.0f;
    const float pw = static_cast<float>(config.width());
    const float ph = static_cast<float>(config.height());
    // A track or package of no size has no aspect ratio to adapt to.
    const bool sized = tw > 0.0f && th > 0.0f && pw > 0.0f && ph > 0.0f;
    // Equal ratios need no fitting: a 1280x720 track with a 1920x1080 package takes the plain
    // input, while a 1080x1920 track (0.5625 against 1.778) is fitted.
    if (sizeAdapt() == kAdaptToTrack && sized && !fuzzyEqual(tw / th, pw / ph)) {
        bindFittedInput(context, root, asset, tw, th);
        return;
    }
    bindTextureInput(context, root, asset, asset->width(false), asset->height(false));
}

// Builds a chain: a texture source of the track's size, a layer showing it, a composition of the
// asset's size holding that layer, and a source for the composition that replaces the asset. If
// the texture source or the composition cannot be had, what was made is removed and the plain
// texture input is bound instead.
void KYVideoEffectImpl::bindFittedInput(EffectTemplateContext& context, RenderManager& root, AVSource* asset,
                                        float tw, float th) {
    const int aw = asset->width(false);
    const int ah = asset->height(false);
    // The texture is empty for now; prepareRender sets the real one in each frame. The size is the
    // track's, so the layer below is measured in track pixels.
    const std::string textureKey = root.addTextureSource(GLTexture(), kRgba, static_cast<int>(tw),
                                                         static_cast<int>(th), generateUniqueId());
    AVSource* input = textureKey.empty() ? nullptr : root.findSource(textureKey);
    if (!input || aw <= 0 || ah <= 0) {
        if (input) root.removeSource(textureKey, true);
        bindTextureInput(context, root, asset, aw, ah);
        return;
    }
    const std::string name = generateUniqueId();
    auto* fitting = new RenderComp(&root, aw, ah, 1, name);
    if (root.findComp(name) != fitting) {
        delete fitting;
        root.removeSource(textureKey, true);
        bindTextureInput(context, root, asset, aw, ah);
        return;
    }
    // One frame at rate 1 is enough, since the content changes through the texture and not through
    // time.
    fitting->setFrameRate(1.0);
    const std::string fittingKey = root.addCompSource(fitting, generateUniqueId(), std::string());

    // The whole track picture inside the asset's box, centred; the fitting
    // composition owns the layer.
    auto* layer = new RenderAVLayer(fitting);
    layer->setStartTime(TimeUnit(int64_t{0}, 1.0));
    layer->setInPoint(TimeUnit(int64_t{0}, 1.0));
    layer->setDuration(TimeUnit(int64_t{1}, 1.0));
    // The smaller ratio keeps the whole picture visible: 1080x1920 in a 1920x1080 asset gives
    // min(1.778, 0.5625) = 0.5625, a picture of 607.5x1080 with 656.25 free on either side.
    const float k = std::min(static_cast<float>(aw) / tw, static_cast<float>(ah) / th);
    layer->setAnchorAt(Vec3(tw * 0.5f, th * 0.5f, 0.0f), 0);
    layer->setPositionAt(Vec3(static_cast<float>(aw) * 0.5f, static_cast<float>(ah) * 0.5f, 0.0f), 0);
    layer->setScaleAt(Vec3(k, k, 1.0f), 0);
    layer->setSourceKey(textureKey, true);
    fitting->addLayer(layer, false, LayerGroupType::Content);

    if (AVSource* shown = root.findSource(fittingKey)) root.replaceSource(asset, shown);
    // The context gets the texture source, not the composition's, because prepareRender calls
    // setTexture on it.
    context.inputSource = input;
    context.sourceKeys.push_back(textureKey);
    context.compNames.push_back(name);
}

RenderComp* KYVideoEffectImpl::holdingComp() {
    // The same composition in which KYVideoEffectManager::render draws its passes.
    return mTrack ? mTrack->trackEffectComp() : nullptr;
}

// Both pw and ph divide, so they must not be zero. Outside the adapting mode each axis is
// stretched by itself: a 1920x1080 package on a 1080x1920 track gets 0.5625 across and 1.778 down.
Vec3 KYVideoEffectImpl::layerScale(float pw, float ph, float tw, float th) {
    if (mLoadedSizeAdapt.load() != kAdaptToTrack) return Vec3(tw / pw, th / ph, 1.0f);
    // The template covers the track layer's own picture.
    float lw = mTrack ? static_cast<float>(mTrack->RenderLayer::width(false)) : 0.0f;
    float lh = mTrack ? static_cast<float>(mTrack->RenderLayer::height(false)) : 0.0f;
    // Without a track, or while its layer has no size, the track size passed in stands for the
    // picture.
    if (lw <= 0.0f || lh <= 0.0f) {
        lw = tw;
        lh = th;
    }
    // The larger ratio covers the picture and undoes the fitting: for 1080x1920 over a 1920x1080
    // package k is 1.778, so a 607.5x1080 fitted picture comes back to 1080x1920 and the free
    // sides fall outside.
    const float k = std::max(lw / pw, lh / ph);
    return Vec3(k, k, 1.0f);
}

}  // namespace KYEdit
