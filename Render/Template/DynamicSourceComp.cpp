/*
 * Fills one media slot and caches its picture. replaceFile() looks for a layer to carry the media,
 * points that layer's source at the file, notes whether the media moves and, unless the template
 * placed the layer itself or the style is 7, centres and scales it. The uuid of the blurred copy
 * ties successive replacements together: it lets the old copy be found and kept out of the search
 * for the media layer. render() then draws still media once and animated media on each call.
 */
#include "Render/Template/DynamicSourceComp.h"

#include <algorithm>
#include <utility>

#include "Render/Core/Identifiers.h"
#include "Render/Effects/SuperFrame.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/BlurredFill.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// A layer under the first key keeps the template's placement and only changes file; one under the
// second is fitted to the composition.
constexpr const char* kSourceImageKey = "_source_img_";
constexpr const char* kDynamicImageKey = "_dynamic_img_";
constexpr int32_t kStyleFrameEffect = 7;

RenderAVLayer* asAVLayer(RenderLayer* layer) {
    if (!layer || !(layer->flags() & RenderLayer::kFlagAudioVideo)) return nullptr;
    return dynamic_cast<RenderAVLayer*>(layer);
}

bool isAnimatedKind(const AVSource* source) {
    return source &&
           (source->mediaType() == AVSource::kMediaVideo || source->mediaType() == AVSource::kMediaGif);
}

// Matches a TimeUnit that still has frame 0 at the default rate, which is taken to mean that the
// caller chose no start.
bool isDefaultStart(const TimeUnit& start) {
    return start.frame() == 0 && start.rate() == TimeUnit::kDefaultRate;
}

}  // namespace

DynamicSourceComp::DynamicSourceComp(RenderManager* owner, std::string name)
    : DynamicComp(owner, std::move(name), kTypeSource) {}

DynamicSourceComp::DynamicSourceComp(RenderManager* owner, int width, int height, uint64_t frameCount,
                                     std::string name)
    : DynamicComp(owner, width, height, frameCount, std::move(name), kTypeSource) {}

// mCached is not taken over, so a copy starts at false and draws its own first picture.
DynamicSourceComp::DynamicSourceComp(const DynamicSourceComp& other)
    : DynamicComp(other),
      mStyle(other.mStyle),
      mAnimatedMedia(other.mAnimatedMedia),
      mBlurLayerUuid(other.mBlurLayerUuid) {}

DynamicSourceComp::DynamicSourceComp(const DynamicSourceComp& other, KeyMap& keyMap)
    : DynamicComp(other, keyMap),
      mStyle(other.mStyle),
      mAnimatedMedia(other.mAnimatedMedia),
      mBlurLayerUuid(other.mBlurLayerUuid) {}

DynamicSourceComp::~DynamicSourceComp() = default;

void DynamicSourceComp::load(const rapidjson::Value& value, Config* config) {
    DynamicComp::load(value, config);
}

// Without a destination there is no earlier output to reuse, so the flag is dropped first. Still
// media then set it and later calls return early until replaceFile() clears it; animated media
// never set it.
void DynamicSourceComp::render(GLTexture input, const TimeUnit& time) {
    if (!destination()) mCached = false;
    if (mCached) return;
    mCached = !mAnimatedMedia;
    DynamicComp::render(input, time);
}

// Follows the same key order as replaceFile(). A "_dynamic_img_" layer that is not an audio-video
// layer gives null; the first layer is tried only when that key is absent.
RenderAVLayer* DynamicSourceComp::mediaLayer() {
    if (RenderAVLayer* source = asAVLayer(findLayerByUiKey(kSourceImageKey))) return source;
    RenderLayer* layer = findLayerByUiKey(kDynamicImageKey);
    return asAVLayer(layer ? layer : firstTemplateLayer());
}

// Skips the blurred copy, which lies beneath the media layer and could otherwise be taken for it.
RenderLayer* DynamicSourceComp::firstTemplateLayer() const {
    for (RenderLayer* layer : layers()) {
        if (mBlurLayerUuid.empty() || !layer->hasUuid(mBlurLayerUuid)) return layer;
    }
    return nullptr;
}

RenderAVLayer* DynamicSourceComp::replaceFile(const ZuReplaceableAssetInfo& media, TimeUnit& start) {
    // Set before the layer search, because findFitLayer() logs this path when it fails.
    mMediaPath = media.mPath;
    mCached = false;
    mAnimatedMedia = false;

    // A layer that shows the media as the template placed it: only its
    // file changes.
    RenderAVLayer* layer = asAVLayer(findLayerByUiKey(kSourceImageKey));
    if (layer && layer->source()) {
        AVSource* source = layer->source();
        source->setFilePath(media.mPath);
        source->setAssetInfo(media);
        layer->setSource(source);
        takeAnimation(layer);
        return layer;
    }

    layer = findFitLayer();
    if (!layer) return nullptr;
    if (!putMedia(layer, media)) return nullptr;
    // Style 7 ends here: the layer's start time and transform, and the caller's start, stay as
    // they were.
    if (mStyle == kStyleFrameEffect) {
        takeAnimation(layer);
        return layer;
    }
    // Not null, since putMedia() returns true only when the layer has a source.
    AVSource* source = layer->source();
    if (!source->isValid()) return nullptr;

    // Written back through the reference, so the caller sees the start in use. At 25 frames per
    // second a default start becomes frame 0 at rate 25; other starts are kept.
    if (isDefaultStart(start)) start = TimeUnit(int64_t{0}, frameRate());
    layer->setStartTime(start);
    takeAnimation(layer);
    fit(layer);
    return layer;
}

RenderAVLayer* DynamicSourceComp::findFitLayer() {
    if (RenderLayer* keyed = findLayerByUiKey(kDynamicImageKey)) return asAVLayer(keyed);
    // Checked before the style, so an empty composition gets a plain layer even for style 7. The
    // layer runs from frame 0 for the whole frame count.
    if (layerCount() == 0) {
        auto* layer = new RenderAVLayer(this);
        const double rate = frameRate();
        layer->setStartTime(TimeUnit(int64_t{0}, rate));
        layer->setInPoint(TimeUnit(int64_t{0}, rate));
        layer->setDuration(TimeUnit(static_cast<int64_t>(frameCount()), rate));
        addLayer(layer, false, LayerGroupType::Content);
        return layer;
    }
    if (mStyle == kStyleFrameEffect) {
        RenderAVLayer* content = contentLayerOfFrame();
        if (!content) logError("Illegal source comp! Replace File:%s", mMediaPath.c_str());
        return content;
    }
    return asAVLayer(firstTemplateLayer());
}

// Goes on to the next solid layer when one has no frame effect or its content id finds no layer.
// The first id that does resolve decides the result, which is null if that layer is not
// audio-video.
RenderAVLayer* DynamicSourceComp::contentLayerOfFrame() {
    for (RenderLayer* layer : layers()) {
        if (!(layer->flags() & RenderLayer::kFlagSolidSource)) continue;
        auto* frame = dynamic_cast<SuperFrame*>(layer->findEffect("ZU_Super_Frame"));
        if (!frame) continue;
        if (RenderLayer* content = findLayer(frame->contentLayerId())) return asAVLayer(content);
    }
    return nullptr;
}

// An existing file source is changed in place. Otherwise the root manager makes a new one under a
// generated id, with the old source's frame rate or 0.0 if there was none; no root or an empty key
// means failure.
bool DynamicSourceComp::putMedia(RenderAVLayer* layer, const ZuReplaceableAssetInfo& media) {
    AVSource* old = layer->source();
    if (old && old->sourceType() == AVSource::kTypeFile) {
        old->setFilePath(media.mPath);
        old->setAssetInfo(media);
        layer->setSource(old);
        return true;
    }
    RenderManager* root = rootManager();
    if (!root) return false;
    const std::string key =
        root->addFileSource(media.mPath, generateUniqueId(), old ? old->frameRate() : 0.0, "");
    if (key.empty()) return false;
    layer->setSourceKey(key, true);
    AVSource* made = layer->source();
    if (!made) return false;
    made->setAssetInfo(media);
    return true;
}

void DynamicSourceComp::takeAnimation(RenderAVLayer* layer) {
    mAnimatedMedia = isAnimatedKind(layer->source());
}

void DynamicSourceComp::fit(RenderAVLayer* layer) {
    AVSource* source = layer->source();
    const auto cw = static_cast<float>(width(false));
    const auto ch = static_cast<float>(height(false));
    const auto sw = static_cast<float>(source->width(false));
    const auto sh = static_cast<float>(source->height(false));
    layer->setAnchorAt(Vec3(sw * 0.5f, sh * 0.5f, 0.0f), 0);
    layer->setPositionAt(Vec3(cw * 0.5f, ch * 0.5f, 0.0f), 0);
    // A source without a size has nothing to scale by.
    if (sw <= 0.0f || sh <= 0.0f) {
        removeBlurredBackground();
        return;
    }
    // A 1000 x 500 source in a 500 x 500 composition gives sx = 0.5 and sy = 1. Scaling by 0.5
    // shows it whole with bars; scaling by 1 covers the composition and crops the sides.
    const float sx = cw / sw;
    const float sy = ch / sh;
    const FillFit fill = fillFor(mStyle, sx, sy);
    if (fill.known) layer->setScaleAt(Vec3(fill.scale, fill.scale, 1.0f), 0);
    // One blurred copy beneath the media layer: the copy of an earlier
    // replacement goes first.
    removeBlurredBackground();
    // The larger ratio makes the copy cover the whole composition.
    if (fill.blurredCopy) mBlurLayerUuid = makeBlurredCopy(this, layer, std::max(sx, sy))->uuid();
}

void DynamicSourceComp::removeBlurredBackground() {
    if (mBlurLayerUuid.empty()) return;
    RenderLayer* previous = findLayer(mBlurLayerUuid);
    mBlurLayerUuid.clear();
    // Deleted only once the composition has let go of it; otherwise its layer list would keep a
    // dangling pointer.
    if (previous && removeLayer(previous)) delete previous;
}

}  // namespace KYVideoEngine::Core
