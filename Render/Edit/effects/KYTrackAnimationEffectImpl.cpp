// A track animation: the transform samples of a package ("transform" of its
// config.json, one per template frame), fitted to the track's width, and
// sampled at a template time into the transform of the layer the track
// hangs under. The package and both sample tracks are guarded by the
// effect's mutex: a new package loads on the editing thread while the
// drawing thread samples.
#include "Render/Edit/effects/KYTrackAnimationEffectImpl.h"

#include <rapidjson/document.h>

#include <cmath>
#include <numbers>

#include "Render/Core/EulerAngles.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/Quaternion.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/effects/KYPackageEffectLoader.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTrackAnimationPackage.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/TransformManager.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

using Keyframe = TransformManager::TransformData;

// A template time this close to a sample's frame takes that sample.
constexpr double kSampleSnap = 0.01;
// Rotations closer than this (degrees) are not interpolated.
constexpr float kRotationStep = 0.1f;

// With t 0.25, 40 and 80 give 40 * 0.75 + 80 * 0.25 = 50.
float lerp(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return Vec3(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.z(), b.z(), t));
}

// The sample goes to frame 0 of the target whatever the time, so each call overwrites the last and
// the target holds the transform of the moment, not an animation.
void writeKeyframe(TransformManager* target, float opacity, const Vec3& anchor, const Vec3& position,
                   const Vec3& scale, const Vec3& rotation) {
    target->setOpacityAt(opacity, 0);
    target->setAnchorAt(anchor, 0);
    target->setPositionAt(position, 0);
    target->setScaleAt(scale, 0);
    target->setRotationAt(rotation, 0);
}

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Numbers past float's range would carry infinities into the track's matrix.
bool isFiniteSample(const Keyframe& k) {
    // One infinite or NaN component rejects the whole sample, not just that component.
    return isFinite(k.anchor()) && isFinite(k.position()) && isFinite(k.scale()) && isFinite(k.rotation()) &&
           std::isfinite(k.opacity());
}

Vec3 interpolatedRotation(const Keyframe& a, const Keyframe& b, float t) {
    // Only z is compared and only z is returned, in degrees: scaleLocked has already set x and y
    // to 0. Within the step the later sample's rotation is used as it stands; 10 and 10.05 give
    // 10.05 for any t.
    if (std::fabs(a.rotation().z() - b.rotation().z()) <= kRotationStep) return b.rotation();
    const Quaternion q = Quaternion::slerp(a.rotationQuaternion(), b.rotationQuaternion(), t);
    EulerAngles angles;
    angles.setFromQuaternion(q);
    return Vec3(0.0f, 0.0f, angles.z() * 180.0f / std::numbers::pi_v<float>);
}

}  // namespace

KYTrackAnimationEffectImpl::KYTrackAnimationEffectImpl(KYRenderTrackImpl* track, const KYZUResource& package,
                                                       double duration)
    : KYBaseEffectImpl(track, KYZUEffectTypeTrackAnimation),
      mKeyframes(new TransformManager),
      mScaledKeyframes(new TransformManager) {
    // A package that setResource refuses does not stop the construction: the effect then has empty
    // sample tracks, and applyAt leaves its target alone.
    setDuration(duration);
    setResource(package, nullptr);
}

KYTrackAnimationEffectImpl::KYTrackAnimationEffectImpl(KYRenderTrackImpl* track,
                                                       const KYTrackAnimationEffectImpl& source)
    : KYZUBaseEffect(),
      KYZUTrackAnimationEffect(),
      KYBaseEffectImpl(track, source),
      mKeyframes(new TransformManager),
      mScaledKeyframes(new TransformManager) {
    KYZUResource resource;
    {
        auto& from = const_cast<KYTrackAnimationEffectImpl&>(source);
        // Only the resource is copied under the source's lock. The copy then loads a package of
        // its own from it, so the two effects share nothing and each can delete its package.
        std::lock_guard<std::mutex> lock(from.mMutex);
        if (from.mPackage) resource = from.mPackage->resource();
    }
    setResource(resource, nullptr);
}

KYTrackAnimationEffectImpl::KYTrackAnimationEffectImpl(KYRenderTrackImpl* track,
                                                       const rapidjson::Value& object)
    : KYBaseEffectImpl(track, KYZUEffectTypeTrackAnimation),
      mKeyframes(new TransformManager),
      mScaledKeyframes(new TransformManager) {
    fromJson(object);
}

KYTrackAnimationEffectImpl::~KYTrackAnimationEffectImpl() {
    delete mKeyframes;
    delete mScaledKeyframes;
    // The package is held by a bare pointer and owned here; setResource deletes the one it
    // replaces.
    delete mPackage;
}

bool KYTrackAnimationEffectImpl::setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) {
    // The new package is checked and created before the held one is touched, so on failure the
    // effect keeps its package and samples.
    if (!package.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    if (package.resourceType() != KYZUResourceTypeTrackAnimation) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    auto* made = dynamic_cast<KYTrackAnimationPackage*>(KYPackage::create(package, nullptr));
    if (!made) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    // The configuration is read here, before the drawing thread can see it.
    made->config();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Deleted under the mutex because applyAt and scaleLocked read the package while they hold
        // it.
        delete mPackage;
        mPackage = made;
    }
    // Called after the lock is let go: loadKeyframes takes the same mutex itself, and locking it
    // twice on one thread is not allowed.
    loadKeyframes();
    setErrorCode(error, KYZU_ERROR_NONE);
    return true;
}

const KYZUResource* KYTrackAnimationEffectImpl::resource() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage ? &mPackage->resource() : nullptr;
}

KYPackage* KYTrackAnimationEffectImpl::package() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage;
}

double KYTrackAnimationEffectImpl::packageDuration() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage ? mPackage->data().mDuration : 0.0;
}

TransformManager* KYTrackAnimationEffectImpl::keyframes() {
    // The pointer is set on construction and never changes; setSamples swaps the contents behind
    // it.
    return mKeyframes;
}

TransformManager* KYTrackAnimationEffectImpl::scaledKeyframes() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Samples loaded since the last fit are fitted first, so the caller does not get those of an
    // earlier load.
    if (mScaleDue) scaleLocked();
    return mScaledKeyframes;
}

void KYTrackAnimationEffectImpl::loadKeyframes() {
    std::string text;
    bool sized = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mPackage) return;
        // The text and the size test are copied out under the lock, so that the parsing below does
        // not make the drawing thread wait.
        if (Config* config = mPackage->config()) text = config->templateJson();
        sized = mPackage->data().mWidth > 0 && mPackage->data().mHeight > 0;
    }
    // A package of no size cannot be fitted to the track: it moves nothing.
    if (!sized) {
        logError("track animation template error");
        TransformManager none;
        setSamples(none, 0);
        return;
    }
    rapidjson::Document document;
    if (!parseJsonDocument(document, text) || !document.IsObject()) return;
    const auto found = document.FindMember("transform");
    if (found == document.MemberEnd() || !found->value.IsObject()) return;
    const rapidjson::Value* transform = &found->value;
    TransformManager samples;
    int64_t index = 0;
    for (const auto& member : transform->GetObject()) {
        // The start frame is only noted here and applied in setSamples, so "index" and "value" may
        // come in either order. Without an integer "index" it stays 0.
        if (jsonNameIs(member.name, "index") && member.value.IsInt64()) {
            index = member.value.GetInt64();
        } else if (jsonNameIs(member.name, "value") && member.value.IsArray()) {
            // Sample n belongs to template frame n; an element that is not
            // a keyframe object leaves its frame without a sample.
            samples.clear();
            int64_t frame = 0;
            for (const rapidjson::Value& element : member.value.GetArray()) {
                if (element.IsObject()) samples.setKeyframesAt(element, frame);
                // Counted for skipped elements too: in an array of object, null, object the
                // samples land on frames 0 and 2.
                ++frame;
            }
        }
    }
    setSamples(samples, index);
}

void KYTrackAnimationEffectImpl::setSamples(TransformManager& samples, int64_t firstFrame) {
    // Fitted on the drawing thread, which alone may ask the track its size
    // while frames draw.
    std::lock_guard<std::mutex> lock(mMutex);
    // The swap hands the old samples to the caller's local manager, and they go with it after the
    // lock is released. The caches still describe the old samples, so they are cleared straight
    // after.
    mKeyframes->keyframes().swap(samples.keyframes());
    mKeyframes->clearCaches();
    mKeyframes->setFrameOffset(firstFrame);
    mScaleDue = true;
}

void KYTrackAnimationEffectImpl::scaleKeyframes() {
    // Refits even when nothing is due. setSamples marks new samples as due, but a new track width
    // sets no such mark and reaches the fitted samples through a call like this one.
    std::lock_guard<std::mutex> lock(mMutex);
    scaleLocked();
}

void KYTrackAnimationEffectImpl::scaleLocked() {
    // Expects mMutex to be held by the caller. The fit starts from mKeyframes each time, never
    // from an earlier fit, so repeating it does not multiply the scale.
    mScaleDue = false;
    mScaledKeyframes->clear();
    mScaledKeyframes->setFrameOffset(mKeyframes->frameOffset());
    if (!mPackage) return;
    const int w = mPackage->data().mWidth;
    const int h = mPackage->data().mHeight;
    if (w <= 0 || h <= 0) return;
    // A track of no width keeps the samples' own scale.
    const int trackWidth = mTrack ? mTrack->RenderPass::width(false) : 0;
    // The width alone sets the factor, and it is used for y as well, which keeps the proportions:
    // a 1080 wide template on a 540 wide track gives 0.5.
    const float s = trackWidth > 0 ? static_cast<float>(trackWidth) / static_cast<float>(w) : 1.0f;
    const int aw = mPackage->assetWidth();
    const int ah = mPackage->assetHeight();
    const bool asset = aw > 0 && ah > 0;
    // Samples count from the top left corner, and these offsets move the origin to the centre: the
    // asset's for anchors, the template's for positions. Dividing by 2.0 keeps the half pixel of
    // odd sizes, so 1081 gives -540.5.
    const auto ax = static_cast<float>(-(asset ? aw : w) / 2.0);
    const auto ay = static_cast<float>(-(asset ? ah : h) / 2.0);
    const auto px = static_cast<float>(-w / 2.0);
    const auto py = static_cast<float>(-h / 2.0);
    for (const auto& [frame, sample] : mKeyframes->keyframes()) {
        // A skipped sample leaves a gap, and applyAt interpolates between its neighbours.
        if (!isFiniteSample(*sample)) continue;
        Keyframe* fitted = mScaledKeyframes->keyframeAt(frame);
        fitted->setAnchor(Vec3((sample->anchor().x() + ax) * s, (sample->anchor().y() + ay) * s, 0.0f));
        // With a width of 1080 and s 0.5, an x of 810 becomes (810 - 540) * 0.5 = 135. Only
        // distances take the factor; the sample's own scale is copied as it is.
        fitted->setPosition(Vec3((sample->position().x() + px) * s, (sample->position().y() + py) * s, 0.0f));
        fitted->setScale(Vec3(sample->scale().x(), sample->scale().y(), 1.0f));
        fitted->setRotation(Vec3(0.0f, 0.0f, sample->rotation().z()));
        fitted->setOpacity(sample->opacity());
    }
}

void KYTrackAnimationEffectImpl::applyAt(double templateSeconds, TransformManager* target) {
    if (!target) return;
    // Held until the target is written, because the samples used below are pointers into a map
    // that the next fit clears.
    std::lock_guard<std::mutex> lock(mMutex);
    if (mScaleDue) scaleLocked();
    const TransformManager::KeyframeMap& samples = mScaledKeyframes->keyframes();
    if (samples.empty() || !mPackage) return;
    Config* config = mPackage->config();
    const double fps = config ? config->fps() : 0.0;
    // The position in frames, counted from the first sample's frame: 0.5 seconds at 30 fps with an
    // offset of 5 gives 10. It may fall between two samples.
    const double r = templateSeconds * fps - static_cast<double>(mScaledKeyframes->frameOffset());
    if (!std::isfinite(r)) return;
    const auto first = samples.begin();
    const auto last = std::prev(samples.end());
    const Keyframe* taken = nullptr;
    auto found = samples.end();
    // Times outside the samples hold the first or the last one. This also keeps the search below
    // in bounds: r is then above the first key and at most the last, so found is a real entry and
    // has one before it.
    if (r <= static_cast<double>(first->first)) {
        taken = first->second;
    } else if (r > static_cast<double>(last->first)) {
        taken = last->second;
    } else {
        found = samples.lower_bound(static_cast<int64_t>(std::ceil(r)));
        // Only the sample ahead is snapped to: with samples at 0 and 10, r 9.995 takes the one at
        // 10, while r 0.005 is interpolated.
        if (std::fabs(r - static_cast<double>(found->first)) < kSampleSnap) taken = found->second;
    }
    if (taken) {
        writeKeyframe(target, taken->opacity(), taken->anchor(), taken->position(), taken->scale(),
                      taken->rotation());
        return;
    }
    const auto before = std::prev(found);
    const Keyframe& a = *before->second;
    const Keyframe& b = *found->second;
    // Divided by the real distance between the two samples, which may be more than one frame:
    // between 0 and 10, r 2.5 gives t 0.25.
    const auto t = static_cast<float>((r - static_cast<double>(before->first)) /
                                      static_cast<double>(found->first - before->first));
    writeKeyframe(target, lerp(a.opacity(), b.opacity(), t), lerp(a.anchor(), b.anchor(), t),
                  lerp(a.position(), b.position(), t), lerp(a.scale(), b.scale(), t),
                  interpolatedRotation(a, b, t));
}

void KYTrackAnimationEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    KYBaseEffectImpl::fromJson(effectObject);
    const rapidjson::Value* pack = KYPackageEffectLoader::packObject(effectObject, "t_anim");
    // Without a "pack" the package already held stays; the members read by the base class have
    // been taken over either way.
    if (!pack) return;
    const KYZUResource resource = KYPackage::resourceFromJson(*pack, nullptr);
    if (resource.isValid()) setResource(resource, nullptr);
}

void KYTrackAnimationEffectImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYBaseEffectImpl::toJson(writer);
    // Written even when no package is held, as an empty object.
    writer.Key("t_anim");
    writer.StartObject();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mPackage) {
            writer.Key("pack");
            KYPackage::toJson(mPackage, writer);
        }
    }
    writer.EndObject();
    writer.EndObject();
}

}  // namespace KYEdit
