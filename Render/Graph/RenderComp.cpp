/*
 * Holds a list of layers with a size, a frame count, a rate and a current time, loads them from
 * JSON and copies them, with or without cloning the sources they show. A source can itself be a
 * composition, so many queries descend through the layers, and a CompWalkGuard for each kind of
 * walk ends the descent where a composition is met again. The layer list owns its layers, while
 * the camera list and the active camera only point into it; the default camera is owned
 * separately.
 */
#include "Render/Graph/RenderComp.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Render/Core/Identifiers.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Core/Version.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/PremultipliedOverPass.h"
#include "Render/GL/TextureReadback.h"
#include "Render/Graph/JsonAssetFile.h"
#include "Render/Graph/RenderAdjustmentLayer.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Graph/RenderNullLayer.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicComp.h"
#include "Render/Template/DynamicSourceComp.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Compositions are drawn into textures of their size; no GL 4 driver must
// give more than this, so larger sizes from files are cut to it. The drawing
// side clamps again to the driver's own limit.
constexpr int kMaxCompSize = 16384;

}  // namespace

RenderComp::RenderComp(RenderComp* parent, std::string name, bool flip, int targetTexture, int targetFbo)
    : RenderAVLayer(parent), mName(std::move(name)) {
    initRoot(flip, targetTexture, targetFbo);
}

RenderComp::RenderComp(RenderComp* parent, bool flip, int width, int height, uint64_t frameCount,
                       std::string name, int targetTexture, int targetFbo)
    : RenderAVLayer(parent), mName(std::move(name)) {
    setSize(width, height);
    setFrameCount(frameCount);
    initRoot(flip, targetTexture, targetFbo);
}

RenderComp::RenderComp(RenderComp* parent, std::string name) : RenderAVLayer(parent), mName(std::move(name)) {
    registerWithRoot();
}

RenderComp::RenderComp(RenderComp* parent, int width, int height, uint64_t frameCount, std::string name)
    : RenderAVLayer(parent), mName(std::move(name)) {
    registerWithRoot();
    setSize(width, height);
    setFrameCount(frameCount);
}

// LayerManager starts empty rather than copied, so the list holds just what copyLayers() adds. No
// key map is passed, so this copy clones no sources.
RenderComp::RenderComp(const RenderComp& other) : RenderAVLayer(other, false), LayerManager() {
    copySettings(other);
    copyLayers(other, false, nullptr);
    setup();
}

RenderComp::RenderComp(const RenderComp& other, KeyMap& keyMap) : RenderAVLayer(other, true), LayerManager() {
    copySettings(other);
    // The sources are cloned before the layers are copied, because copyLayers() looks up each
    // layer's source key in the map filled here.
    cloneSources(other, keyMap);
    copyLayers(other, true, &keyMap);
    setup();
}

RenderComp::~RenderComp() {
    deleteGLObjects();
    // The layers go while the composition is still whole: their
    // destructors may still ask it.
    deleteLayers();
    // The default camera is not in the layer list, so deleteLayers() does not reach it. It is null
    // if nobody asked for it.
    delete mDefaultCamera;
    mOutputPass.reset();
    mPeelCopyPass.reset();
}

// Makes a composition of kind 1 that has its own output pass. registerWithRoot() is the
// counterpart: kind 0, no output pass, but known to the root manager.
void RenderComp::initRoot(bool flip, int targetTexture, int targetFbo) {
    mCompKind = 1;
    mOutputPassEnabled = true;
    mOutputPass = std::make_unique<FullScreenRenderPass>(this, flip, targetTexture, targetFbo);
}

void RenderComp::setBackgroundColor(const Color& color) {
    mBackgroundColor = color;
    // The pass keeps a colour of its own, so a change is handed on to it. Compositions set up by
    // registerWithRoot() get no pass there and just store the colour.
    if (mOutputPass) mOutputPass->setBackgroundColor(color);
}

void RenderComp::registerWithRoot() {
    mCompKind = 0;
    mOutputPassEnabled = false;
    if (RenderManager* root = rootManager()) root->registerComp(this);
}

void RenderComp::copySettings(const RenderComp& other) {
    mCompKind = other.mCompKind;
    mFrameRate = other.mFrameRate;
    mBackgroundColor = other.mBackgroundColor;
    mProjection = other.mProjection;
    mOITEnabled = other.mOITEnabled;
    mOutputPassEnabled = other.mOutputPassEnabled;
    // The copy gets a fresh name before registerComp() sees it, so it does not go in under the
    // name of the original.
    mName = generateUniqueId();
    // A copy starts at frame 0, wherever the original stands.
    mCurrentTime = TimeUnit(int64_t{0}, other.effectiveFrameRate());
    mDirty = true;
    if (RenderManager* root = rootManager()) root->registerComp(this);
    setSize(other.width(false), other.height(false));
    setFrameCount(other.frameCount());
}

// The first matching bit decides, so the order matters: a type with both the adjustment and the
// audio-video bit makes an adjustment layer. The caller owns the result until it is added to the
// list. Null means that no bit names a known kind.
RenderLayer* RenderComp::makeLayer(int32_t type) {
    if (type & kFlagNull) return new RenderNullLayer(this);
    if (type & kFlagAdjustment) return new RenderAdjustmentLayer(this);
    if (type & kFlagCamera) return new RenderCameraLayer(this);
    if (type & kFlagAudioVideo) return new RenderAVLayer(this);
    return nullptr;
}

void RenderComp::copyLayers(const RenderComp& other, bool shareSources, const KeyMap* keyMap) {
    for (RenderLayer* layer : other.layers()) {
        const int32_t flags = layer->flags();
        RenderLayer* copy = nullptr;
        // A camera is also a null layer, so it is tested before the plain null case, which would
        // otherwise copy it without its projection. In each branch the cast checks the flags
        // against the real class; where they disagree, copy stays null and the layer is left out.
        if ((flags & kFlagNull) && (flags & kFlagCamera)) {
            if (auto* camera = dynamic_cast<RenderCameraLayer*>(layer)) {
                auto* cameraCopy = new RenderCameraLayer(*camera);
                // The list must point to the cameras of this composition, not to those of the
                // original.
                mCameras.push_back(cameraCopy);
                copy = cameraCopy;
            }
        } else if (flags & kFlagNull) {
            if (auto* null = dynamic_cast<RenderNullLayer*>(layer)) copy = new RenderNullLayer(*null);
        } else if (flags & kFlagAdjustment) {
            if (auto* adjustment = dynamic_cast<RenderAdjustmentLayer*>(layer))
                copy = new RenderAdjustmentLayer(*adjustment, shareSources);
        } else if (flags & kFlagAudioVideo) {
            if (auto* av = dynamic_cast<RenderAVLayer*>(layer)) copy = new RenderAVLayer(*av, shareSources);
        }
        if (!copy) continue;
        copy->setParentComp(this);
        addLayer(copy, false, LayerGroupType::Content);
        if (!keyMap) continue;
        if (auto* av = dynamic_cast<RenderAVLayer*>(copy)) {
            // The copied layer still carries the key of the original source. If the map turns "a"
            // into "b", the layer now shows "b"; a key without an entry stays as it is.
            const auto it = keyMap->find(av->sourceKey());
            if (it != keyMap->end()) av->setSourceKey(it->second, true);
        }
    }
}

void RenderComp::cloneSources(const RenderComp& other, KeyMap& keyMap) {
    RenderManager* root = rootManager();
    if (!root) return;
    for (RenderLayer* layer : other.layers()) {
        if (!(layer->flags() & kFlagAudioVideo)) continue;
        auto* av = dynamic_cast<RenderAVLayer*>(layer);
        if (!av) continue;
        const std::string key = av->sourceKey();
        // A key already in the map has its copy, made for an earlier layer or by a caller that
        // passed the same map.
        if (key.empty() || keyMap.count(key)) continue;
        AVSource* source = root->findSource(key);
        if (!source) continue;
        std::string newKey;
        if (source->sourceType() == AVSource::kTypeComp && source->comp()) {
            // A nested composition is cloned as a whole with the same map, then wrapped in a new
            // source under a fresh key. Other kinds of source are copied by key alone.
            RenderComp* clone = root->findComp(root->cloneComp(source->comp(), keyMap));
            if (clone) newKey = root->addCompSource(clone, generateUniqueId(), source->assetJson());
        } else {
            newKey = root->copySource(key);
        }
        // Every later layer showing the key takes the same copy.
        if (!newKey.empty()) keyMap[key] = newKey;
    }
}

void RenderComp::setup() {
    for (RenderLayer* layer : layers()) layer->setup();
}

// ---- loading ----

void RenderComp::load(const rapidjson::Value& value, Config* config) {
    // Each setting is read on its own: one that is missing or of the wrong type leaves the stored
    // value alone. The settings come before the layers because a new camera takes its viewport
    // from the composition's size when it is constructed.
    if (!value.IsObject()) return;
    if (const auto* fps = jsonMember(value, "fps"); fps && fps->IsNumber()) {
        const double rate = fps->IsInt() ? fps->GetInt() : fps->GetDouble();
        if (!fps->IsInt() && std::fabs(rate) > std::numeric_limits<float>::max()) {
            logWarn("RenderComp %s: \"fps\" %g is out of range, ignored", mName.c_str(), rate);
        } else if (!(rate >= 0.0)) {
            // The negated test would refuse a NaN as well. A rate of 0 passes and means that
            // frameRate() asks the root manager.
            logWarn("RenderComp %s: \"fps\" %g is negative, ignored", mName.c_str(), rate);
        } else {
            setFrameRate(rate);
        }
    }
    if (const auto* duration = jsonMember(value, "duration"); duration && duration->IsInt64()) {
        if (duration->GetInt64() < 0) {
            logWarn("RenderComp %s: \"duration\" %lld is negative, ignored", mName.c_str(),
                    static_cast<long long>(duration->GetInt64()));
        } else {
            // The value counts frames, not seconds: 90 at 30 frames per second lasts 3 seconds.
            setFrameCount(static_cast<uint64_t>(duration->GetInt64()));
        }
    }
    if (const auto* size = jsonMember(value, "size");
        size && size->IsArray() && size->Size() >= 2 && (*size)[0].IsInt() && (*size)[1].IsInt()) {
        int w = (*size)[0].GetInt();
        int h = (*size)[1].GetInt();
        if (w < 0 || h < 0) {
            logWarn("RenderComp %s: \"size\" %d x %d is negative, ignored", mName.c_str(), w, h);
        } else {
            if (w > kMaxCompSize || h > kMaxCompSize) {
                logWarn("RenderComp %s: \"size\" %d x %d is larger than %d, cut to it", mName.c_str(), w, h,
                        kMaxCompSize);
                // Each side is cut on its own, so the proportions can change: 20000 x 1000 becomes
                // 16384 x 1000.
                w = std::min(w, kMaxCompSize);
                h = std::min(h, kMaxCompSize);
            }
            setSize(w, h);
        }
    }
    // Camera references from before are dropped here, and loadLayers() fills the list again.
    mCameras.clear();
    mActiveCamera = nullptr;
    if (const auto* layers = jsonMember(value, "layers"); layers && layers->IsArray())
        loadLayers(*layers, config);
}

void RenderComp::loadLayers(const rapidjson::Value& layers, Config* config) {
    RenderManager* root = rootManager();
    const Config* rootConfig = root ? root->config() : nullptr;
    // Cameras of templates before 1.4.0 were authored with scales that mean
    // nothing to this camera model.
    const bool oldCameras = rootConfig && compareVersion(rootConfig->version(), "1.4.0", false) == -1;
    for (const auto& element : layers.GetArray()) {
        const auto* typeValue = jsonMember(element, "type");
        if (!typeValue || !typeValue->IsInt()) {
            logWarn("RenderComp %s: a layer without an integer \"type\" is skipped", mName.c_str());
            continue;
        }
        const int32_t type = typeValue->GetInt();
        RenderLayer* layer = makeLayer(type);
        if (!layer) {
            logWarn("RenderComp %s: layer type 0x%x names no layer kind, skipped", mName.c_str(), type);
            continue;
        }
        // The class of the new object decides, not the type bits, since makeLayer() picks just one
        // kind when several bits are set.
        if (auto* camera = dynamic_cast<RenderCameraLayer*>(layer)) mCameras.push_back(camera);
        // Only these two bits are taken over from the file; the bits that name the kind are left
        // to the layer's constructor. They are set before load() so that it can already see them.
        layer->setFlags(type & (kFlag3D | kFlagCollapse), true);
        layer->load(element, config);
        if ((type & kFlagCamera) && oldCameras) {
            // This has to follow load(), which brings in the keyframes. Only the scale is reset;
            // the other keyframe values stay as authored.
            for (auto& entry : layer->transform().keyframes()) entry.second->setScale(Vec3(1.0f, 1.0f, 1.0f));
        }
        addLayer(layer, false, LayerGroupType::Content);
    }
}

// ---- time and size ----

double RenderComp::frameRate() const {
    // rootManager() is not const, hence the cast; nothing is changed through it.
    RenderManager* root = const_cast<RenderComp*>(this)->rootManager();
    // A stored rate of 0 means that the composition has none of its own. The root manager is
    // itself a composition, and the last test keeps it from asking itself without end.
    if (mFrameRate != 0.0 || !root || static_cast<const RenderComp*>(root) == this) return mFrameRate;
    return root->frameRate();
}

double RenderComp::effectiveFrameRate() const {
    // Unlike frameRate(), this is always above 0, so times can be built with it and divided by it.
    const double rate = frameRate();
    return rate > 0.0 ? rate : TimeUnit::kDefaultRate;
}

void RenderComp::setFrameRate(double fps) {
    mFrameRate = fps;
    const double rate = effectiveFrameRate();
    // The moment in seconds is kept and the frame index changes: frame 30 at 30 frames per second
    // becomes frame 60 at 60.
    mCurrentTime = TimeUnit(mCurrentTime.seconds(), rate);
    for (RenderLayer* layer : layers()) {
        // The stored times take the new rate; the setters then see the
        // same seconds, so a layer kind that follows them is told.
        layer->setTimesAtRate(rate);
        layer->setStartTime(layer->startTime());
        layer->setInPoint(layer->inPoint());
        layer->setDuration(layer->duration());
    }
}

double RenderComp::durationSeconds() const {
    // The length is stored in frames, so the seconds follow the rate: 300 frames last 10 seconds
    // at 30 and 5 seconds at 60. Without a known rate the answer is 0.
    const double rate = frameRate();
    return rate > 0.0 ? static_cast<double>(mFrameCount) / rate : 0.0;
}

void RenderComp::setDuration(const TimeUnit& time) {
    const int32_t frames = secondsToFrame(time.seconds(), effectiveFrameRate(), true);
    // A negative result is turned into 0 before the cast, which would otherwise wrap it to a huge
    // count.
    mFrameCount = frames > 0 ? static_cast<uint64_t>(frames) : 0;
}

void RenderComp::setSize(int width, int height) {
    setWidth(width);
    setHeight(height);
    // The projection is built from the scaled size and puts the origin in the centre: 1920 x 1080
    // spans -960 to 960 across. The vertical bounds are passed in the opposite order to the
    // horizontal ones, which flips the y axis.
    const float w = static_cast<float>(this->width(true));
    const float h = static_cast<float>(this->height(true));
    mProjection.setToOrtho(-w / 2, w / 2, h / 2, -h / 2, -1, 100);
}

TimeUnit RenderComp::currentTime() const {
    return mCurrentTime;
}

// Returns false when the time had to be moved into range, though a time is stored in that case
// too. With 100 frames, frame 99 is taken as it is, while frame 100 is stored as 99 and returns
// false.
bool RenderComp::setCurrentTime(const TimeUnit& time) {
    const double rate = effectiveFrameRate();
    // Negative times are handled first: cast to unsigned below, a negative frame would look huge
    // and land on the last frame instead of the first.
    if (time.seconds() < 0.0) {
        mCurrentTime = TimeUnit(int64_t{0}, rate);
        return false;
    }
    // The frame index stored in the time is compared: callers pass times at
    // this composition's rate.
    if (static_cast<uint64_t>(time.frame()) >= mFrameCount) {
        // Subtracting 1 from an unsigned count of 0 would wrap, so an empty composition stays at
        // frame 0.
        const int64_t last = mFrameCount == 0 ? 0 : static_cast<int64_t>(mFrameCount - 1);
        mCurrentTime = TimeUnit(last, rate);
        return false;
    }
    mCurrentTime = TimeUnit(time.seconds(), rate);
    return true;
}

bool RenderComp::isDynamic() const {
    return false;
}

// ---- list hooks and state ----

void RenderComp::onLayerAdded(RenderLayer* layer) {
    // Setting the parent is also what gives an adjustment layer without a source the size of this
    // composition.
    layer->setParentComp(this);
    mDirty = true;
}

void RenderComp::onLayerRemoved(RenderLayer* layer) {
    mDirty = true;
    // Cameras are only referenced: one that leaves the list leaves them.
    mCameras.erase(std::remove(mCameras.begin(), mCameras.end(), layer), mCameras.end());
    // activeCamera() then falls back to the default camera instead of returning a layer that has
    // left.
    if (mActiveCamera == layer) mActiveCamera = nullptr;
}

bool RenderComp::isDirty() const {
    // The composition's own flag is enough, so the nested ones are searched only when it is clear.
    if (mDirty) return true;
    const CompWalkGuard walk(*this, CompWalk::Dirty);
    // False is right for a composition met again, because the outer call on it is still looking
    // through its layers.
    if (!walk) return false;
    for (RenderLayer* layer : layers()) {
        if (!(layer->flags() & kFlagAudioVideo)) continue;
        auto* av = dynamic_cast<RenderAVLayer*>(layer);
        AVSource* source = av ? av->source() : nullptr;
        if (source && source->sourceType() == AVSource::kTypeComp && source->comp() &&
            source->comp()->isDirty())
            return true;
    }
    return false;
}

bool RenderComp::isAnimated() const {
    // A layer's source may show this composition again.
    const CompWalkGuard walk(*this, CompWalk::Animated);
    if (!walk) return false;
    for (RenderLayer* layer : layers()) {
        if (layer->isAnimated()) return true;
    }
    return false;
}

// ---- cameras ----

RenderCameraLayer* RenderComp::activeCamera() {
    // When the layer showing this composition is collapsed, the camera comes from the composition
    // that holds that layer. The call repeats upwards until a host is not collapsed. If the guard
    // refuses the walk, this composition's own camera is used.
    if (mHostLayer && mHostLayer->isCollapsed() && mHostLayer->parentComp() &&
        mHostLayer->parentComp() != this) {
        // Two compositions may each be collapsed into the other.
        const CompWalkGuard walk(*this, CompWalk::HostCamera);
        if (walk) return mHostLayer->parentComp()->activeCamera();
    }
    return mActiveCamera ? mActiveCamera : defaultCamera();
}

// The camera is made on first use and kept. Its viewport and position come from the size at that
// moment.
RenderCameraLayer* RenderComp::defaultCamera() {
    if (mDefaultCamera) return mDefaultCamera;
    mDefaultCamera = new RenderCameraLayer(this);
    const int w = width(false);
    const int h = height(false);
    // No rebuild is needed yet, since setFocalLength() below makes one. The viewport must be set
    // before it, as both focal length steps read it.
    mDefaultCamera->setViewportSize(w, h, false);
    // The focal length at which the viewport width spans 39.6 degrees. For a width of 1920 this is
    // 960 / tan(19.8 degrees), about 2667.
    const float focal =
        0.5f * static_cast<float>(mDefaultCamera->viewportWidth()) / std::tan(degToRad(39.6f) / 2.0f);
    mDefaultCamera->setFocalLength(focal, true);
    // The eye sits over the centre, one focal length in front of the plane z = 0, so that plane
    // fills the viewport exactly. For 1920 x 1080 the position is about (960, 540, -2667).
    mDefaultCamera->setTransformAt(
        Vec3(0.0f, 0.0f, 0.0f),
        Vec3(static_cast<float>(w) / 2, static_cast<float>(h) / 2, -mDefaultCamera->focalLength()),
        Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 1.0f), 0);
    return mDefaultCamera;
}

// ---- lookups ----

RenderLayer* RenderComp::findLayerByUiKey(const std::string& key) const {
    // An empty key would match the first layer that has no key. The search stays in this list and
    // does not enter nested compositions.
    if (key.empty()) return nullptr;
    for (RenderLayer* layer : layers()) {
        if (layer->uiKey() == key) return layer;
    }
    return nullptr;
}

void RenderComp::findByUiKey(const std::string& key, bool prefix, bool recursive,
                             std::vector<RenderLayer*>& out) const {
    // As a prefix, an empty key would match every layer.
    if (key.empty()) return;
    // Only the recursive search can come back here.
    const std::optional<CompWalkGuard> walk =
        recursive ? std::optional<CompWalkGuard>(std::in_place, *this, CompWalk::UiKeys) : std::nullopt;
    if (walk && !*walk) return;
    for (RenderLayer* layer : layers()) {
        const std::string uiKey = layer->uiKey();
        // With the prefix "text", "text_1" matches and "te" does not, because compare() stops at
        // the end of a shorter string. A layer goes into the result before the matches found
        // inside its source.
        if (prefix ? uiKey.compare(0, key.size(), key) == 0 : uiKey == key) out.push_back(layer);
        if (!recursive || !(layer->flags() & kFlagAudioVideo)) continue;
        auto* av = dynamic_cast<RenderAVLayer*>(layer);
        AVSource* source = av ? av->source() : nullptr;
        if (source && source->sourceType() == AVSource::kTypeComp && source->comp())
            source->comp()->findByUiKey(key, prefix, recursive, out);
    }
}

void RenderComp::findLayersByUiKey(const std::string& key, std::vector<RenderLayer*>& out) const {
    findByUiKey(key, false, true, out);
}

void RenderComp::findLayersByUiKeyPrefix(const std::string& key, std::vector<RenderLayer*>& out) const {
    findByUiKey(key, true, false, out);
}

void RenderComp::findLayersByUiKeyPrefixRecursive(const std::string& key,
                                                  std::vector<RenderLayer*>& out) const {
    findByUiKey(key, true, true, out);
}

RenderLayer* RenderComp::nextVisibleLayer(RenderLayer* after) const {
    if (!after) return nullptr;
    const std::vector<RenderLayer*> list = layers();
    const std::string uuid = after->uuid();
    // The layer is found by its id, not by its address, so another object with the same id marks
    // the place as well.
    auto it = std::find_if(list.begin(), list.end(), [&](RenderLayer* l) { return l->uuid() == uuid; });
    if (it == list.end()) return nullptr;
    for (++it; it != list.end(); ++it) {
        if ((*it)->isEnabled() && (*it)->isRenderable() && (*it)->isActive()) return *it;
    }
    return nullptr;
}

// ---- collecting ----

void RenderComp::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    // The guard is taken here because a layer's collectSourceFrames() may lead to a composition
    // that is already being walked.
    const CompWalkGuard walk(*this, CompWalk::FrameRequests);
    if (!walk) return;
    for (RenderLayer* layer : layers()) {
        if (!layer->isEnabled() || !layer->isActiveAt(time) || !layer->isRenderable()) continue;
        if (!(layer->flags() & kFlagAudioVideo)) continue;
        if (auto* av = dynamic_cast<RenderAVLayer*>(layer)) av->collectSourceFrames(time, requests);
    }
}

void RenderComp::collectDynamicSourceComps(std::vector<DynamicSourceComp*>& comps,
                                           std::vector<RenderAVLayer*>& layers) {
    // The two results run in parallel: layers[i] is the first layer found that shows comps[i].
    // Both must therefore be extended together.
    const CompWalkGuard walk(*this, CompWalk::DynamicSources);
    if (!walk) return;
    for (RenderLayer* layer : this->layers()) {
        if (!(layer->flags() & kFlagAudioVideo)) continue;
        auto* av = dynamic_cast<RenderAVLayer*>(layer);
        AVSource* source = av ? av->source() : nullptr;
        RenderComp* inner = source && source->sourceType() == AVSource::kTypeComp ? source->comp() : nullptr;
        if (!inner) continue;
        auto* dynamic = inner->isDynamic() ? dynamic_cast<DynamicComp*>(inner) : nullptr;
        // The type check is what makes the static_cast below valid. A composition of this type is
        // listed and not searched further; any other is walked for those inside it.
        if (dynamic && dynamic->dynamicType() == DynamicComp::kTypeSource) {
            auto* sourceComp = static_cast<DynamicSourceComp*>(dynamic);
            // Compositions are told apart by name, so one shown by several layers is listed once,
            // with the first of them.
            const bool listed = std::any_of(comps.begin(), comps.end(), [&](DynamicSourceComp* c) {
                return c->name() == sourceComp->name();
            });
            if (!listed) {
                comps.push_back(sourceComp);
                layers.push_back(av);
            }
        } else {
            inner->collectDynamicSourceComps(comps, layers);
        }
    }
}

void RenderComp::collectAudioSegments(std::map<std::string, std::vector<AudioSegment>>& out,
                                      const AudioSegment& window) {
    const CompWalkGuard walk(*this, CompWalk::AudioSegments);
    if (!walk) return;
    // The point on the outer timeline where time 0 of this composition falls. A window that starts
    // at 5 with an offset of 2 gives 3.
    const double shift = window.mInPoint - window.mOffset;
    for (RenderLayer* layer : layers()) {
        if (!(layer->flags() & kFlagAudioVideo)) continue;
        auto* av = dynamic_cast<RenderAVLayer*>(layer);
        AVSource* source = av ? av->source() : nullptr;
        if (!source) continue;
        const double start = layer->startTime().seconds();
        const double in = layer->inPoint().seconds();
        const double duration = layer->duration().seconds();
        const double begin = start + shift;
        // The layer's range is moved to the outer timeline and cut to the window. With a shift of
        // 3 and a window from 5 to 10, a layer with start 1, in point 4 and duration 4 begins at 4
        // and is heard from 7 to 10, so its offset is 3.
        const double segmentIn = std::max(in + shift, window.mInPoint);
        const double segmentOut = std::min(in + duration + shift, window.mOutPoint);
        // Drops pieces of 0.01 seconds or less, which includes layers wholly outside the window,
        // where the difference is negative.
        if (!(segmentOut - segmentIn > 0.01)) continue;
        AudioSegment segment(segmentIn, segmentOut, segmentIn - begin);
        const ZuReplaceableAssetInfo* info = source->assetInfo();
        segment.mClipStart = info->mClipStart;
        segment.mClipEnd = info->mClipEnd;
        segment.mLoop = info->isLoop();
        // Sound is kept only for layers played at their own speed.
        const bool ownSpeed = !layer->timeRemapper() && std::fabs(layer->stretch() - 1.0) <= 1e-6;
        // A layer with changed speed still gets its segment, but with volume 0.
        segment.mVolume = ownSpeed ? info->mVolume : 0.0f;
        // Segments are grouped by source key, so a source shown by several layers has several
        // entries.
        out[source->key()].push_back(segment);
        // The cut segment becomes the window of the nested composition, so its sounds cannot reach
        // beyond the layer that shows it, and its offset gives the shift there.
        if (source->sourceType() == AVSource::kTypeComp && source->comp())
            source->comp()->collectAudioSegments(out, segment);
    }
}

}  // namespace KYVideoEngine::Core
