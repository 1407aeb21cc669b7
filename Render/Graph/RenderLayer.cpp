/*
 * Takes a layer from template JSON to a drawn texture: load() fills its identity, times, placement
 * and effect chain, the time methods turn composition time into local and then source time, and
 * applyEffects() runs the chain whose result outputTexture() hands out. While the chain runs, the
 * layer and its effects share the content box, the pass size and the two local matrices; the pixel
 * matrix leads and the GL one is derived from it. The placement and effect-list setters mark the
 * parent composition dirty. The layer owns the effects in its list and deletes them with itself.
 */
#include "Render/Graph/RenderLayer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Core/TimeRemapper.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/JsonAssetFile.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

Mat4 translation(float x, float y, float z) {
    Mat4 m;
    m.setToTranslation(x, y, z);
    return m;
}

// The composition frames of a layer that its remap table keeps, and its local
// frame at each; remapRate stands in for a composition without a rate.
TimeRemapper::LayerWindow remapWindow(const RenderLayer& layer, double remapRate) {
    // Without a composition there are 0 frames, so both ends of the window clamp to 0. The count
    // is unsigned and is capped first, so that the cast can't turn it negative.
    const RenderComp* comp = layer.parentComp();
    const int64_t frames = comp ? static_cast<int64_t>(std::min<uint64_t>(comp->frameCount(), INT64_MAX)) : 0;
    const double compRate = comp ? comp->frameRate() : 0.0;
    const double rate = compRate > 0.0 ? compRate : remapRate;
    TimeRemapper::LayerWindow window;
    // In a composition of 100 frames, an in point at -5 and an out point at 120 give the window 0
    // to 100.
    window.inFrame = std::clamp<int64_t>(layer.inPoint().frame(), 0, frames);
    window.outFrame = std::clamp<int64_t>(layer.outPoint().frame(), 0, frames);
    window.reversed = layer.isReversed();
    // The layer is captured by reference, so the window must not outlive it; the rate is copied.
    window.localFrame = [&layer, rate](int64_t compFrame) {
        return layer.toLocalTime(TimeUnit(compFrame, rate)).frame();
    };
    return window;
}

// An integer element of "range"; false for anything else.
bool rangeElement(const rapidjson::Value& range, rapidjson::SizeType i, int64_t& out) {
    // A number written with a fraction, such as 3.0, is refused too, and out then keeps its value.
    if (!range[i].IsInt64()) return false;
    out = range[i].GetInt64();
    return true;
}

}  // namespace

RenderLayer::RenderLayer(RenderComp* parent, int32_t flags, bool offscreen)
    : RenderPass(parent, offscreen, 0, 0),
      mUuid("add_new_layer_" + nextSequenceId()),
      mParentComp(parent),
      mFlags(flags) {
    // The setters of these times change the seconds and keep the rate, so the rate given here
    // stays until setTimesAtRate or loadRange replaces it.
    const double rate = compFrameRate();
    mStartTime = TimeUnit(int64_t{0}, rate);
    mInPoint = mStartTime;
    mDuration = mStartTime;
}

// The copy points at the same parent composition as the source. The opacity scale, the content box
// and the cached parent lookup are not taken over and start at their defaults.
RenderLayer::RenderLayer(const RenderLayer& other)
    : RenderPass(other),
      mUuid(other.mUuid),
      mUiKey(other.mUiKey),
      mUiExtra(other.mUiExtra),
      mStartTime(other.mStartTime),
      mInPoint(other.mInPoint),
      mDuration(other.mDuration),
      mEnabled(other.mEnabled),
      // Stretch, remapper and local matrices travel with the copy, so a
      // copied reversed, stretched or remapped layer plays as the original.
      mStretch(other.mStretch),
      mTimeRemapper(other.mTimeRemapper ? std::make_unique<TimeRemapper>(*other.mTimeRemapper) : nullptr),
      mParentUuid(other.mParentUuid),
      mLinkCompName(other.mLinkCompName),
      mLinkUuid(other.mLinkUuid),
      mParentComp(other.mParentComp),
      mFlags(other.mFlags),
      mResampleMode(other.mResampleMode),
      mCameraMarker(other.mCameraMarker),
      mGLLocalMatrix(other.mGLLocalMatrix),
      mPixelLocalMatrix(other.mPixelLocalMatrix),
      mTransform(other.mTransform) {
    // Cloning comes last, when the members the effects may ask their new owner for are set. The
    // object is still only a RenderLayer at this point: virtual calls on it don't reach a derived
    // class yet.
    for (RenderEffect* effect : other.mEffects) {
        if (RenderEffect* copy = effect->clone(this)) mEffects.push_back(copy);
    }
}

RenderLayer::~RenderLayer() {
    // An effect taken out with removeEffect(effect, false) is no longer in the list and so is not
    // deleted here.
    for (RenderEffect* effect : mEffects) delete effect;
}

// ---- pass slots ----

void RenderLayer::draw(GLTexture input, const TimeUnit& time) {
    applyEffects(input, time);
}

void RenderLayer::setup() {
    for (RenderEffect* effect : mEffects) effect->setup();
}

void RenderLayer::release() {
    mTransform.clearCaches();
    for (RenderEffect* effect : mEffects) effect->release();
    RenderPass::release();
}

void RenderLayer::update(const TimeUnit& time) {
    RenderPass::update(time);
    const Vec2i& base = mBounds.mBaseSize;
    if (!mEffects.empty()) {
        // A base without area leaves the pass size as it was.
        if (base.x() >= 1 && base.y() >= 1) {
            setWidth(base.x());
            setHeight(base.y());
        }
    } else if (!base.isZero() && mBounds.mSize.isZero()) {
        mBounds.reset();
    }
}

GLTexture RenderLayer::outputTexture() const {
    // Walks from the end because effects that are not applicable were skipped by the chain, and
    // their outputs do not hold this layer's picture.
    for (auto it = mEffects.rbegin(); it != mEffects.rend(); ++it) {
        if ((*it)->isApplicable()) return (*it)->outputTexture();
    }
    return RenderPass::outputTexture();
}

bool RenderLayer::isAnimated() const {
    for (const RenderEffect* effect : mEffects) {
        if (effect->isAnimated()) return true;
    }
    // A single keyframe gives the same transform at every time, so it takes two to animate.
    return mTransform.keyframes().size() > 1;
}

// ---- loading ----

void RenderLayer::load(const rapidjson::Value& value, Config* config) {
    // The order of the reads matters: the stretch and the range must be in place before the remap
    // table, whose window is built from them. Paths to data files need a config; without one, a
    // transform or remap given by name is left out.
    if (!value.IsObject()) return;
    // Components that are absent or not numbers stay 0.
    Vec3 anchorOffset(0.0f, 0.0f, 0.0f);
    if (const auto* offset = jsonMember(value, "anchor_offset"); offset && offset->IsArray()) {
        for (rapidjson::SizeType i = 0; i < offset->Size() && i < 3; ++i) {
            if (isJsonFloat((*offset)[i]))
                anchorOffset.setComponent(static_cast<int>(i), (*offset)[i].GetFloat());
        }
        // Set before the transform is read; the same offset is applied again at the end, once the
        // keyframes are loaded.
        mTransform.setAnchorOffset(anchorOffset);
    }
    if (const auto* v = jsonMember(value, "uuid"); v && v->IsString() && mUuid != v->GetString()) {
        mUuid = v->GetString();
        // Lookups of this uuid in the list that holds the layer change.
        if (mParentComp) mParentComp->noteLayersChanged();
    }
    if (const auto* v = jsonMember(value, "ui_key"); v && v->IsString()) mUiKey = v->GetString();
    if (const auto* v = jsonMember(value, "ui_extra"); v && v->IsString()) mUiExtra = v->GetString();
    if (const auto* v = jsonMember(value, "resample"); v && v->IsInt()) mResampleMode = v->GetInt();
    if (const auto* v = jsonMember(value, "parent"); v && v->IsString()) mParentUuid = v->GetString();
    if (const auto* v = jsonMember(value, "enabled"); v && v->IsBool()) mEnabled = v->GetBool();
    if (const auto* v = jsonMember(value, "stretch"); v && v->IsNumber()) mStretch = v->GetDouble();
    if (const auto* v = jsonMember(value, "range"); v && v->IsArray()) loadRange(*v);
    if (const auto* v = jsonMember(value, "transform")) {
        if (v->IsObject()) {
            mTransform.load(*v);
        } else if (v->IsString() && config) {
            mTransform.loadFile(config->dataFilePath(v->GetString()));
        }
    }
    if (const auto* v = jsonMember(value, "remap")) loadRemap(*v, config);
    // All 16 elements must be numbers; a single wrong one drops the whole matrix and keeps the
    // present one.
    if (const auto* v = jsonMember(value, "local"); v && v->IsArray() && v->Size() == 16) {
        float values[16];
        bool numbers = true;
        for (rapidjson::SizeType i = 0; i < 16 && numbers; ++i) {
            numbers = isJsonFloat((*v)[i]);
            if (numbers) values[i] = (*v)[i].GetFloat();
        }
        if (numbers) setLocalMatrix(Mat4(values, true));
    }
    if (const auto* v = jsonMember(value, "effects"); v && v->IsArray()) loadEffects(*v, config);
    // Runs without an "anchor_offset" as well, then with a zero vector.
    mTransform.applyAnchorOffset(anchorOffset);
}

// Everything is checked before the first field is written, so a refused range leaves start, in
// point and duration together as they were. The rate is the composition's, else the fourth
// element, else the root's.
void RenderLayer::loadRange(const rapidjson::Value& range) {
    const rapidjson::SizeType count = range.Size();
    int64_t start = 0, in = 0, length = 0;
    if (count < 2 || !rangeElement(range, 0, start) || !rangeElement(range, 1, in) ||
        (count > 2 && !rangeElement(range, 2, length))) {
        logWarn("RenderLayer %s: \"range\" is not an array of at least two integers, ignored", mUuid.c_str());
        return;
    }
    double fps = mParentComp ? mParentComp->frameRate() : 0.0;
    // The fourth element names the rate only where the composition has none.
    if (fps == 0.0 && count == 4 && range[3].IsNumber())
        fps = range[3].IsInt() ? range[3].GetInt() : range[3].GetDouble();
    if (fps == 0.0) {
        RenderManager* manager = root();
        fps = manager ? manager->frameRate() : 0.0;
    }
    // Written as a negation so that a NaN rate is refused along with zero and negative ones.
    if (!(fps > 0.0)) {
        logWarn("RenderLayer %s: no frame rate to read \"range\" at, ignored", mUuid.c_str());
        return;
    }
    // Two elements mean start and length, with the in point at the start. At 25 frames a second,
    // [10, 50] starts and enters at 0.4 s and lasts 2 s; [10, 20, 50] starts at 0.4 s but enters
    // at 0.8 s.
    if (count == 2) {
        length = in;
        in = start;
    }
    mStartTime.setFrame(start, fps);
    mInPoint.setFrame(in, fps);
    mDuration.setFrame(length, fps);
}

// A number holds one source time and a string names a JSON file. Any other form, or a file that
// can't be read as an object, leaves the present remapper in place, since the new one is made only
// after the document is read.
void RenderLayer::loadRemap(const rapidjson::Value& remap, Config* config) {
    const double rate = compFrameRate();
    if (remap.IsNumber()) {
        // A held frame: every local time shows that source time.
        mTimeRemapper = std::make_unique<TimeRemapper>(rate);
        mTimeRemapper->setFrameTable({remap.GetDouble()}, 0);
        return;
    }
    if (!remap.IsString() || !config) return;
    rapidjson::Document document;
    if (!readJsonAssetFile(config->dataFilePath(remap.GetString()), document) || !document.IsObject()) return;
    mTimeRemapper = std::make_unique<TimeRemapper>(rate);
    const TimeRemapper::LayerWindow window = remapWindow(*this, rate);
    mTimeRemapper->load(document, &window);
}

void RenderLayer::loadEffects(const rapidjson::Value& effects, Config* config) {
    for (const auto& element : effects.GetArray()) {
        const auto* name = jsonMember(element, "name");
        if (!name || !name->IsString()) continue;
        // An unregistered name gives null and is skipped, and the rest of the chain still loads.
        // The effect is loaded before it joins the list.
        RenderEffect* effect = RenderEffect::create(name->GetString(), this);
        if (!effect) continue;
        effect->load(element, config);
        addEffect(effect);
    }
}

// ---- layer slots ----

bool RenderLayer::isRenderable() const {
    return (mFlags & kFlagNull) == 0;
}

void RenderLayer::prepareFrame(const TimeUnit& /*compTime*/) {}

void RenderLayer::setStartTime(const TimeUnit& time) {
    mStartTime.setSeconds(time.seconds());
}

void RenderLayer::setInPoint(const TimeUnit& time) {
    mInPoint.setSeconds(time.seconds());
}

void RenderLayer::setDuration(const TimeUnit& time) {
    mDuration.setSeconds(time.seconds());
}

void RenderLayer::shiftTime(const TimeUnit& offset) {
    // Goes through the virtual getters and setters, so a derived layer that overrides them sees
    // the move.
    setStartTime(startTime() + offset);
    setInPoint(inPoint() + offset);
}

TimeUnit RenderLayer::currentTime() const {
    return mParentComp ? toLocalTime(mParentComp->currentTime()) : TimeUnit();
}

bool RenderLayer::isActive() const {
    return mParentComp && isActiveAt(mParentComp->currentTime());
}

GLFrameBufferManager* RenderLayer::frameBufferManager() {
    return mParentComp ? mParentComp->frameBufferManager() : nullptr;
}

// The parent pointer and the pass's owner change together; null clears both.
void RenderLayer::setParentComp(RenderComp* comp) {
    // A composition adds its layers again every frame: the same parent is
    // not written again, so that an editing thread may read it meanwhile.
    if (mParentComp != comp) {
        mParentComp = comp;
        setOwner(comp);
    }
    if (comp) comp->setDirty(true);
}

RenderManager* RenderLayer::rootManager() {
    return mParentComp ? mParentComp->rootManager() : nullptr;
}

int RenderLayer::scaleToPreview(int size) const {
    RenderManager* manager = root();
    RenderSettings* settings = manager ? manager->renderSettings() : nullptr;
    // Without a root or its render settings the size stays unscaled.
    return settings ? settings->scaleInt(size) : size;
}

// ---- identity ----

void RenderLayer::setLink(const std::string& compName, const std::string& layerUuid) {
    mLinkCompName = compName;
    mLinkUuid = layerUuid;
}

void RenderLayer::setEnabled(bool enabled) {
    mEnabled = enabled;
    markDirty();
}

void RenderLayer::setFlags(int32_t flags, bool add) {
    // With add, bits can only be set; to clear one, pass the whole word without it and add as
    // false.
    mFlags = add ? (mFlags | flags) : flags;
}

void RenderLayer::markDirty() {
    if (mParentComp) mParentComp->setDirty(true);
}

RenderLayer* RenderLayer::parentLayer() const {
    if (mParentUuid.empty() || !mParentComp) return nullptr;
    ParentLookup& last = mParentLookup;
    // The lookup is repeated only when the composition, its revision or the parent uuid differs
    // from the last time. A null result is kept too, so a parent that doesn't exist costs one
    // search per revision.
    if (last.comp != mParentComp || last.revision != mParentComp->revision() || last.uuid != mParentUuid) {
        last.comp = mParentComp;
        last.revision = mParentComp->revision();
        last.uuid = mParentUuid;
        last.layer = mParentComp->findLayer(mParentUuid);
    }
    return last.layer;
}

RenderLayer* RenderLayer::linkedLayer() const {
    if (mLinkCompName.empty()) return nullptr;
    RenderManager* manager = root();
    if (!manager) return nullptr;
    // The root is itself a composition and is compared by name first; other names go to its
    // registry.
    RenderComp* comp = manager->name() == mLinkCompName ? manager : manager->findComp(mLinkCompName);
    return comp ? comp->findLayer(mLinkUuid) : nullptr;
}

// ---- time ----

double RenderLayer::compFrameRate() const {
    const double rate = mParentComp ? mParentComp->frameRate() : 0.0;
    // A rate that is zero, negative or NaN gives way to the default, so times are not built at a
    // rate of 0.
    return rate > 0.0 ? rate : TimeUnit::kDefaultRate;
}

int64_t RenderLayer::currentFrame() const {
    return mParentComp ? mParentComp->currentTime().frame() : 0;
}

void RenderLayer::setTimeRemapper(const TimeRemapper* remapper) {
    // The copy is made before the old remapper is destroyed, so passing the layer's own remapper
    // works.
    mTimeRemapper = remapper ? std::make_unique<TimeRemapper>(*remapper) : nullptr;
}

void RenderLayer::setTimesAtRate(double rate) {
    // Zero, negative and NaN rates are ignored. Frame 30 at a rate of 30 is 1 s and becomes frame
    // 60 at a rate of 60.
    if (!(rate > 0.0)) return;
    mStartTime = TimeUnit(mStartTime.seconds(), rate);
    mInPoint = TimeUnit(mInPoint.seconds(), rate);
    mDuration = TimeUnit(mDuration.seconds(), rate);
}

TimeUnit RenderLayer::toLocalTime(const TimeUnit& compTime) const {
    // A NaN stretch counts as negative.
    const double sign = mStretch >= 0.0 ? 1.0 : -1.0;
    return TimeUnit((compTime.seconds() - mStartTime.seconds()) * sign, compFrameRate());
}

TimeUnit RenderLayer::applyTimeRemap(const TimeUnit& localTime) const {
    // A remapper takes the place of the stretch's size altogether. Without one, a stretch of 2
    // plays at half speed: with the start at 1 s, composition time 5 s is local 4 s and source 2
    // s. A stretch of 0 has no finite result, and isActiveAt reports such a layer inactive.
    const double seconds =
        mTimeRemapper ? mTimeRemapper->map(localTime.seconds()) : localTime.seconds() / std::fabs(mStretch);
    return TimeUnit(seconds, compFrameRate());
}

TimeUnit RenderLayer::compToLayerTime(const TimeUnit& compTime) const {
    return applyTimeRemap(toLocalTime(compTime));
}

TimeUnit RenderLayer::layerToCompTime(const TimeUnit& localTime) const {
    // The inverse of toLocalTime alone: neither the remap nor the stretch's size is undone, so the
    // argument must be a local time and not a source time. With the start at 2 s and a reversed
    // layer, local 0.5 s gives 1.5 s.
    const double sign = mStretch >= 0.0 ? 1.0 : -1.0;
    return TimeUnit(localTime.seconds() * sign + mStartTime.seconds(), compFrameRate());
}

bool RenderLayer::isActiveAt(const TimeUnit& compTime) const {
    if (fuzzyEqual(static_cast<float>(mStretch), 0.0f)) return false;
    // A negative duration puts the out point before the in point, so the ends are sorted: an in
    // point of 5 s with a duration of -2 s is active from 3 s to 5 s.
    const double a = mInPoint.seconds();
    const double b = a + mDuration.seconds();
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    return timeGreaterOrEqual(compTime.seconds(), lo, true) && timeLess(compTime.seconds(), hi, true);
}

bool RenderLayer::hasSourceContentAt(const TimeUnit& compTime) const {
    if (!(mFlags & kFlagAudioVideo)) return true;
    // The cast away from const is there only to call source(). A layer whose source is missing
    // counts as having content.
    const auto* av = dynamic_cast<const RenderAVLayer*>(this);
    AVSource* source = av ? const_cast<RenderAVLayer*>(av)->source() : nullptr;
    if (!source) return true;
    const int32_t type = source->sourceType();
    const int32_t media = source->mediaType();
    const bool timed = (type == AVSource::kTypeFile &&
                        (media == AVSource::kMediaVideo || media == AVSource::kMediaImageSequence ||
                         media == AVSource::kMediaGif || media == AVSource::kMediaVideoSequence)) ||
                       type == AVSource::kTypeComp || type == AVSource::kTypeProvider;
    if (!timed) return true;
    const double start = mStartTime.seconds();
    // The content of a reversed layer lies before its start: with a start of 10 s and a source of
    // 4 s it spans 6 s to 10 s.
    const double end = start + source->duration().seconds() * (isReversed() ? -1.0 : 1.0);
    const double lo = std::min(start, end);
    const double hi = std::max(start, end);
    return timeGreaterOrEqual(compTime.seconds(), lo, true) && timeLess(compTime.seconds(), hi, true);
}

// ---- placement ----

void RenderLayer::setLocalMatrix(const Mat4& m) {
    // The pixel matrix is the one to set; the GL form depends on the owner's size and is worked
    // out from it, with a size of 0 by 0 when there is no owner.
    mPixelLocalMatrix = m;
    RenderLayer* ownerLayer = owner();
    const float w = ownerLayer ? static_cast<float>(ownerLayer->width(false)) : 0.0f;
    const float h = ownerLayer ? static_cast<float>(ownerLayer->height(false)) : 0.0f;
    mGLLocalMatrix = pixelToGLMatrix(m, w, h);
    markDirty();
}

void RenderLayer::setAnchorAt(const Vec3& anchor, int64_t frame) {
    mTransform.setAnchorAt(anchor, frame);
    markDirty();
}

void RenderLayer::setPositionAt(const Vec3& position, int64_t frame) {
    mTransform.setPositionAt(position, frame);
    markDirty();
}

void RenderLayer::setScaleAt(const Vec3& scale, int64_t frame) {
    mTransform.setScaleAt(scale, frame);
    markDirty();
}

void RenderLayer::setRotationAt(const Vec3& degrees, int64_t frame) {
    mTransform.setRotationAt(degrees, frame);
    markDirty();
}

void RenderLayer::setOpacityAt(float opacity, int64_t frame) {
    mTransform.setOpacityAt(opacity, frame);
    markDirty();
}

void RenderLayer::setTransformAt(const Vec3& anchor, const Vec3& position, const Vec3& rotation,
                                 const Vec3& scale, int64_t frame) {
    // The keyframe's opacity is not among the values written.
    TransformManager::TransformData* keyframe = mTransform.keyframeAt(frame);
    keyframe->setAnchor(anchor);
    keyframe->setPosition(position);
    keyframe->setRotation(rotation);
    keyframe->setScale(scale);
    markDirty();
}

float RenderLayer::opacityAt(int64_t frame) const {
    // The link's transform track is read directly, so the link's own opacity scale and its own
    // link don't enter, and layers linked in a circle can't recurse. A keyed 0.8 with a scale of
    // 0.5 and a linked 0.5 gives 0.2.
    const float own = mTransform.opacityAt(frame) * mOpacityScale;
    const RenderLayer* link = linkedLayer();
    return link ? own * link->transform().opacityAt(frame) : own;
}

void RenderLayer::setOpacityScale(float scale) {
    // The comparison is false for NaN, which therefore becomes 0.
    const float clamped = scale > 0.0f ? std::min(scale, 1.0f) : 0.0f;
    // An owner may set the same value every frame without making the composition dirty.
    if (clamped == mOpacityScale) return;
    mOpacityScale = clamped;
    markDirty();
}

float RenderLayer::opacity() const {
    return opacityAt(currentFrame());
}

void RenderLayer::setTransformJson(const rapidjson::Value& value, bool atCurrentFrame) {
    if (atCurrentFrame) {
        mTransform.setKeyframesAt(value, currentTime().frame());
    } else {
        mTransform.load(value);
    }
    markDirty();
}

// ---- effects ----

void RenderLayer::addEffect(RenderEffect* effect) {
    // The layer takes ownership. An effect already in the list is refused, as a second entry would
    // be deleted twice.
    if (!effect || std::find(mEffects.begin(), mEffects.end(), effect) != mEffects.end()) return;
    mEffects.push_back(effect);
    markDirty();
}

void RenderLayer::insertEffect(RenderEffect* effect, size_t index) {
    if (!effect || std::find(mEffects.begin(), mEffects.end(), effect) != mEffects.end()) return;
    // An index past the end appends instead of reaching outside the list.
    if (index > mEffects.size()) {
        mEffects.push_back(effect);
    } else {
        mEffects.insert(mEffects.begin() + static_cast<std::ptrdiff_t>(index), effect);
    }
    markDirty();
}

// With destroy false the caller owns the effect from here on. An effect that isn't in this layer's
// list is left untouched, even with destroy.
void RenderLayer::removeEffect(RenderEffect* effect, bool destroy) {
    const auto it = std::find(mEffects.begin(), mEffects.end(), effect);
    if (it == mEffects.end()) return;
    mEffects.erase(it);
    if (destroy) delete effect;
    markDirty();
}

size_t RenderLayer::applicableEffectCount() const {
    return static_cast<size_t>(std::count_if(mEffects.begin(), mEffects.end(),
                                             [](const RenderEffect* e) { return e->isApplicable(); }));
}

RenderEffect* RenderLayer::effectAt(size_t index) const {
    return index < mEffects.size() ? mEffects[index] : nullptr;
}

RenderEffect* RenderLayer::findEffect(const std::string& matchName) const {
    // The first match in chain order wins, whether or not it is applicable.
    for (RenderEffect* effect : mEffects) {
        if (effect->matchName() == matchName) return effect;
    }
    return nullptr;
}

void RenderLayer::syncGLLocalMatrix() {
    // At the owner's size, as setLocalMatrix does: the same matrix for the
    // pure shifts of effects, and right for local matrices that turn or
    // scale as well.
    RenderLayer* ownerLayer = owner();
    const float w = ownerLayer ? static_cast<float>(ownerLayer->width(false)) : 0.0f;
    const float h = ownerLayer ? static_cast<float>(ownerLayer->height(false)) : 0.0f;
    mGLLocalMatrix = pixelToGLMatrix(mPixelLocalMatrix, w, h);
}

bool RenderLayer::firstEffectReadsFlippedInput() const {
    for (const RenderEffect* effect : mEffects) {
        if (effect->isApplicable()) return effect->readsFlippedInput();
    }
    return false;
}

void RenderLayer::applyEffects(GLTexture input, const TimeUnit& time) {
    // Leaves the GL state alone when there is nothing to run.
    if (applicableEffectCount() == 0) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    gl->glDisable(GL_DEPTH_TEST);
    if (isCollapsed() || isAdjustment()) {
        runEffectsAtCompSize(input, time);
    } else {
        // The input argument is not used on this path; the chain starts from inputTexture().
        runEffectsOnContent(time);
    }
}

bool RenderLayer::applyEffectsIntoTarget(GLTexture input, const TimeUnit& time) {
    // False has two meanings. Refused here or for want of GL, the chain has not run at all;
    // returned from the chain below, every applicable effect has rendered and outputTexture() is
    // current for a normal composite.
    if (!isAdjustment() || applicableEffectCount() == 0) return false;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    gl->glDisable(GL_DEPTH_TEST);
    return runEffectsAtCompSize(input, time, true);
}

bool RenderLayer::runEffectsAtCompSize(GLTexture input, const TimeUnit& time, bool lastIntoTarget) {
    // Both sizes are kept: the stored one, which may leave the size to the owner, and the resolved
    // one. The stored pair goes back into the pass at the end, so a layer that takes its owner's
    // size still does so afterwards.
    const int ownW = ownWidth(), ownH = ownHeight();
    const Vec2i own(width(false), height(false));
    const Vec2i comp = mParentComp ? Vec2i(mParentComp->width(false), mParentComp->height(false)) : own;
    setWidth(comp.x());
    setHeight(comp.y());
    // Effects size their outputs from the content box, so it has to hold the composition's size
    // before the first one renders.
    mBounds.init(comp);
    mBounds.setBaseSize(comp);
    RenderEffect* last = nullptr;
    if (lastIntoTarget) {
        for (RenderEffect* effect : mEffects) {
            // The last applicable effect need not be the last in the list, so it is looked up
            // before the loop.
            if (effect->isApplicable()) last = effect;
        }
    }
    GLTexture current = input;
    bool intoTarget = false;
    for (RenderEffect* effect : mEffects) {
        if (!effect->isApplicable()) continue;
        // When drawIntoTarget returns false it has drawn nothing, and the effect renders into its
        // own destination like the others.
        if (effect == last && effect->drawIntoTarget(current, time)) {
            intoTarget = true;
            break;
        }
        effect->render(current, time);
        current = effect->outputTexture();
    }
    setWidth(ownW);
    setHeight(ownH);
    mBounds.init(own);
    mBounds.setBaseSize(own);
    return intoTarget;
}

void RenderLayer::runEffectsOnContent(const TimeUnit& time) {
    // The shifts of the previous frame go back first.
    mPixelLocalMatrix = mPixelLocalMatrix * translation(mBounds.mOrigin.x(), mBounds.mOrigin.y(), 0.0f);
    syncGLLocalMatrix();
    mBounds.reset();
    setWidth(mBounds.mBaseSize.x());
    setHeight(mBounds.mBaseSize.y());
    GLTexture current = inputTexture();
    for (RenderEffect* effect : mEffects) {
        if (!effect->isApplicable()) continue;
        // Cleared for each effect, so that the margin of an earlier one can't be counted again.
        mBounds.mOffset = Vec2(0.0f, 0.0f);
        effect->render(current, time);
        current = effect->outputTexture();
        // An effect reports a margin by changing the box while it renders. Grown by 10 on each
        // side, a 100 by 50 box becomes 120 by 70 with an offset of 10, 10, and the shift of -10,
        // -10 keeps the original picture in its place. Multiplied on the right, the shift acts in
        // the layer's own pixels, before its turn or scale.
        if (mBounds.mSize != mBounds.mPreviousSize) {
            // The enlarged picture starts further up and left.
            mPixelLocalMatrix =
                mPixelLocalMatrix * translation(-mBounds.mOffset.x(), -mBounds.mOffset.y(), 0.0f);
            syncGLLocalMatrix();
            // Makes the next effect's size compare with this one's result and not with the base.
            mBounds.mPreviousSize = mBounds.mSize;
        }
    }
    // The pass ends at the enlarged size, which fits the shifted matrix.
    setWidth(mBounds.mSize.x());
    setHeight(mBounds.mSize.y());
}

// Follows the steps of runEffectsOnContent on a copy of the box and without rendering: the last
// frame's shift is taken off first, then each effect's margin is put on.
LayerBounds RenderLayer::expandedBounds(const TimeUnit& time, Mat4& outMatrix) {
    outMatrix = mPixelLocalMatrix * translation(mBounds.mOrigin.x(), mBounds.mOrigin.y(), 0.0f);
    LayerBounds bounds = mBounds;
    bounds.reset();
    for (RenderEffect* effect : mEffects) {
        if (!effect->isApplicable()) continue;
        // The return value isn't needed, as the change of size tells whether to shift. Each effect
        // starts from the box the ones before it left.
        effect->expandBounds(bounds, time.frame());
        if (bounds.mSize != bounds.mPreviousSize) {
            outMatrix = outMatrix * translation(-bounds.mOffset.x(), -bounds.mOffset.y(), 0.0f);
            bounds.mPreviousSize = bounds.mSize;
        }
    }
    return bounds;
}

}  // namespace KYVideoEngine::Core
