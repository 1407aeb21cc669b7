/*
 * Drives one visual track as a render layer: its time window, its placement, and the effect stages
 * that turn its picture into what is shown. Window edits reach the layer at once, while placement
 * edits wait behind a mutex and a dirty flag until applyTransform takes them. For a frame,
 * prepareFrame publishes the size, drops objects made for an old size, runs the effect chain,
 * applies keyframes and writes the transform last. The effect composition and the sources are made
 * on first use and registered with the render manager, which is why they are removed through it by
 * name or key.
 */
#include "Render/Edit/tracks/KYRenderTrackImpl.h"

#include <cmath>
#include <utility>

#include "Render/Core/Affine.h"
#include "Render/Core/EulerAngles.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/effects/KYAnimationEffectManager.h"
#include "Render/Edit/effects/KYFilterEffectManager.h"
#include "Render/Edit/effects/KYGenericEffectManager.h"
#include "Render/Edit/effects/KYTrackAnimationEffectManager.h"
#include "Render/Edit/effects/KYVideoEffectManager.h"
#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/values/KYValueConversions.h"
#include "Render/GL/EmptyTexture.h"
#include "Render/GL/GLLimits.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderNullLayer.h"
#include "Render/Media/AVSource.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Values within this of the current one leave the placement untouched.
constexpr float kPlacementTolerance = 0.001f;

// The comparison is against the stored value, so small steps still add up: from 0.5, a request for
// 0.5005 is dropped, but a later one for 0.5015 is taken.
bool nearlyEqual(float a, float b) {
    return std::fabs(a - b) <= kPlacementTolerance;
}

// Deletes at once, so it suits teardown; while frames are running, postTrackTextureRemoval defers
// the deletion instead. The handle is emptied even without a GL suite, and a second call then does
// nothing.
void deleteTexture(GLTexture& texture) {
    if (texture.isEmpty()) return;
    const GLuint name = texture.id();
    if (OpenGLSuite* gl = openGLSuite()) gl->glDeleteTextures(1, &name);
    texture = GLTexture();
}

}  // namespace

// The composite is dereferenced here and throughout the class, so it must be non-null and outlive
// the track.
KYRenderTrackImpl::KYRenderTrackImpl(KYCompositeImpl* composite, int trackType)
    : RenderAVLayer(composite->renderComp()),
      mTrackType(trackType),
      mComposite(composite),
      mId("track_" + generateUniqueId()) {
    // Placement positions the centre of the picture, so half the composite's size centres a new
    // track: 1080 by 1920 gives (540, 960).
    mPlacement.position =
        Vec2(static_cast<float>(composite->width()) * 0.5f, static_cast<float>(composite->height()) * 0.5f);
}

// Copies into a possibly different composite. The track gets its own id, and the group id is not
// carried over.
KYRenderTrackImpl::KYRenderTrackImpl(KYCompositeImpl* composite, const KYRenderTrackImpl& other)
    : KYRenderTrackImpl(composite, other.mTrackType) {
    {
        // Only the other track's placement is contended; the new one is not yet visible to anyone.
        // The lock ends with the block, before effects and keyframes are copied.
        std::lock_guard<std::mutex> lock(const_cast<KYRenderTrackImpl&>(other).mPlacementMutex);
        mPlacement = other.mPlacement;
    }
    mLoop = other.mLoop.load();
    mEnabled = other.mEnabled.load();
    // Speed is 1 inside the base: the stored values carry over unchanged.
    KYRenderTrackImpl::setSourceStart(other.mStoredSourceStart);
    // Must follow setSourceStart, because setOffset adds to the layer's current start. Stored
    // values 6 and 4 give an in point of 10, the same visible start the original has at its own
    // speed.
    KYRenderTrackImpl::setOffset(other.mStoredOffset);
    KYRenderTrackImpl::setDuration(other.mStoredDuration);
    copyEffectsFrom(other);
    copyKeyframesFrom(other);
}

// Effect managers go first, then the composition and sources they could draw with, then the
// texture and the track animation. Everything here happens immediately rather than through posted
// tasks.
KYRenderTrackImpl::~KYRenderTrackImpl() {
    // The composite keeps its layer list from frame to frame: the track
    // leaves it before it goes.
    if (RenderComp* parent = parentComp()) parent->removeLayer(this);
    if (!sourceKey().empty()) clearSource();
    delete mFilterManager;
    delete mAnimationManager;
    delete mVideoEffectManager;
    delete mGenericManager;
    // Can be null, in which case the pointers below are cleared without any removal call.
    RenderManager* root = mComposite->editManagerInternal()->renderManager();
    if (mTrackEffectComp) {
        mTrackEffectComp->clearLayers();
        if (root) root->removeComp(mTrackEffectComp->name(), true);
        mTrackEffectComp = nullptr;
    }
    // The addresses are iterated, not the values, so that the fields themselves end up null.
    for (AVSource** source : {&mAnimCompSource, &mTextureSource}) {
        if (*source && root) root->removeSource((*source)->key(), true);
        *source = nullptr;
    }
    deleteTexture(mTrackTexture);
    if (mTrackAnimationManager) {
        if (RenderComp* parent = parentComp()) {
            parent->removeLayer(mTrackAnimationManager->transformParentLayer());
            parent->removeLayer(mTrackAnimationManager->transformLayer());
        }
        delete mTrackAnimationManager;
    }
    for (KYKeyframeManagerImpl*& manager : mKeyframes) {
        delete manager;
        manager = nullptr;
    }
}

// ---- KYZUTrack ----

bool KYRenderTrackImpl::isEnabled() {
    return mEnabled;
}

void KYRenderTrackImpl::setEnabled(bool enabled) {
    mEnabled = enabled;
}

bool KYRenderTrackImpl::isLoop() {
    return mLoop;
}

void KYRenderTrackImpl::setLoop(bool loop) {
    mLoop = loop;
}

// Moves the visible start and keeps the trimmed part of the material. Stored offsets are in
// material seconds, hence the division: with speed 2 and a stored offset of 4, a start of 10 puts
// the layer's start at 8 and its in point at 10, and stores 6.
void KYRenderTrackImpl::setStartTime(double seconds) {
    const double fps = compFps();
    const double v = speed();
    mStoredSourceStart = seconds - mStoredOffset;
    setStartTime(TimeUnit(seconds - mStoredOffset / v, fps));
    setInPoint(TimeUnit(seconds, fps));
}

// Places the point where the material's zero falls on the timeline; the visible start follows from
// the offset. At speed 2 with a stored offset of 4, passing 8 gives an in point of 10 and stores
// 10 - 4 = 6, matching setStartTime(10).
void KYRenderTrackImpl::setSourceStart(double seconds) {
    const double fps = compFps();
    const double v = speed();
    const double in = seconds + mStoredOffset / v;
    // At another speed the stored start is the visible start less the stored
    // offset, as setStartTime keeps it: what reads back to this window.
    mStoredSourceStart = v == 1.0 ? seconds : in - mStoredOffset;
    setStartTime(TimeUnit(seconds, fps));
    setInPoint(TimeUnit(in, fps));
}

// Takes timeline seconds and stores material seconds. The layer's start stays put, so a larger
// offset moves the visible start later: start 8 and offset 2 give an in point of 10, and at speed
// 2 the stored offset is 4.
void KYRenderTrackImpl::setOffset(double seconds) {
    const double v = speed();
    const double in = sourceStart() + seconds;
    mStoredOffset = seconds * v;
    if (v != 1.0) mStoredSourceStart = in - mStoredOffset;
    setInPoint(TimeUnit(in, compFps()));
}

// Rebuilds the layer's window from the stored material values at the current speed, keeping the
// visible start fixed. With a visible start of 10, stored offset 4 and stored duration 6, speed 2
// gives layer start 8 and length 3, while speed 1 gives start 6 and length 6.
void KYRenderTrackImpl::applyStoredWindow() {
    const double fps = compFps();
    const double v = speed();
    // Read before any layer time is written, since it is the one value the rebuild has to
    // preserve.
    const double in = startTime();
    setStartTime(TimeUnit(in - mStoredOffset / v, fps));
    setInPoint(TimeUnit(in, fps));
    setDuration(TimeUnit(mStoredDuration / v, fps));
}

// Given in timeline seconds, stored in material seconds: 3 seconds at speed 2 are kept as 6, from
// which applyStoredWindow derives the length for a new speed.
void KYRenderTrackImpl::setDuration(double seconds) {
    mStoredDuration = seconds * speed();
    setDuration(TimeUnit(seconds, compFps()));
}

double KYRenderTrackImpl::sourceStart() {
    return RenderLayer::startTime().seconds();
}

double KYRenderTrackImpl::startTime() {
    return RenderLayer::inPoint().seconds();
}

// Derived from the layer rather than from mStoredOffset, so it is in timeline seconds and equals
// the stored offset only at speed 1.
double KYRenderTrackImpl::offset() {
    return startTime() - sourceStart();
}

double KYRenderTrackImpl::duration() {
    return RenderLayer::duration().seconds();
}

bool KYRenderTrackImpl::containsTime(double seconds) {
    return isActiveAt(TimeUnit(seconds, compFps()));
}

KYZUTrackType KYRenderTrackImpl::type() {
    return static_cast<KYZUTrackType>(mTrackType);
}

std::string KYRenderTrackImpl::uuid() {
    return mId;
}

std::string KYRenderTrackImpl::groupId() {
    return mGroupId;
}

KYZUComposite* KYRenderTrackImpl::composite() {
    return mComposite;
}

// ---- placement ----

KYRenderTrackImpl::Placement KYRenderTrackImpl::placementCopy() {
    // Held just for the copy. The mutex is not recursive, so code that already holds it must not
    // call this or any getter or setter built on it.
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    return mPlacement;
}

KYZUVec2 KYRenderTrackImpl::position() {
    return fromEngine(placementCopy().position);
}

KYZUVec2 KYRenderTrackImpl::scale() {
    return fromEngine(placementCopy().scale);
}

float KYRenderTrackImpl::rotation() {
    return placementCopy().rotation;
}

float KYRenderTrackImpl::opacity() {
    return placementCopy().opacity;
}

// Maps coordinates measured from the picture's centre into the composite. Flips are not part of
// it.
KYZUAffine KYRenderTrackImpl::affine() {
    const Placement placement = placementCopy();
    Affine made;
    made.setTransform(Vec2(0.0f, 0.0f), placement.position, placement.scale, placement.rotation);
    return fromEngine(made);
}

// Like the other placement setters, this only records the value and marks it dirty; the layer sees
// it at the next applyTransform.
void KYRenderTrackImpl::setOpacity(float opacity) {
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    if (nearlyEqual(opacity, mPlacement.opacity)) return;
    mPlacement.opacity = opacity;
    mPlacement.dirty = true;
}

void KYRenderTrackImpl::setPosition(float x, float y) {
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    if (nearlyEqual(x, mPlacement.position.x()) && nearlyEqual(y, mPlacement.position.y())) return;
    mPlacement.position = Vec2(x, y);
    mPlacement.dirty = true;
}

void KYRenderTrackImpl::setScale(float x, float y) {
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    if (nearlyEqual(x, mPlacement.scale.x()) && nearlyEqual(y, mPlacement.scale.y())) return;
    mPlacement.scale = Vec2(x, y);
    mPlacement.dirty = true;
}

// Replaces the values exactly, without the tolerance check of the ordinary setters, and always
// marks the placement dirty. Flips stay as they were.
void KYRenderTrackImpl::takeStoredPlacement(float x, float y, float scaleX, float scaleY, float rotation,
                                            float opacity) {
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    mPlacement.position = Vec2(x, y);
    mPlacement.scale = Vec2(scaleX, scaleY);
    mPlacement.rotation = rotation;
    mPlacement.opacity = opacity;
    mPlacement.dirty = true;
}

void KYRenderTrackImpl::takeStoredScale(float x, float y) {
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    mPlacement.scale = Vec2(x, y);
    mPlacement.dirty = true;
}

void KYRenderTrackImpl::setRotation(float degrees) {
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    if (nearlyEqual(degrees, mPlacement.rotation)) return;
    mPlacement.rotation = degrees;
    mPlacement.dirty = true;
}

// Splits the matrix into position, scale and rotation, which are the only forms the placement can
// hold. Opacity and flips are untouched.
void KYRenderTrackImpl::setAffine(const KYZUAffine& affine) {
    Mat4 matrix;
    matrix.setFromAffine(toEngine(affine));
    Vec3 translation;
    Quaternion rotation;
    Vec3 scale;
    Mat4::decompose(matrix, translation, rotation, scale);
    // Taken after the decomposition, so the lock covers only the assignments.
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    mPlacement.position = Vec2(translation.x(), translation.y());
    mPlacement.scale = Vec2(scale.x(), scale.y());
    // A matrix without scale carries no rotation: the previous one stays
    // rather than an angle made of a division by zero.
    const bool singular = std::fabs(scale.x()) <= 1e-5f || std::fabs(scale.y()) <= 1e-5f;
    if (!singular) {
        EulerAngles angles;
        angles.setFromQuaternion(rotation, 0);
        const float degrees = angles.z() * 180.0f / static_cast<float>(M_PI);
        if (std::isfinite(degrees)) mPlacement.rotation = degrees;
    }
    mPlacement.dirty = true;
}

// Centres the track, clears its rotation and scales it evenly, either to cover the composite
// (fill) or to fit inside it. The size used is the last published one, not one still waiting for a
// frame.
void KYRenderTrackImpl::fitToComposite(bool fill, int margin) {
    RenderComp* comp = mComposite->renderComp();
    if (!comp) return;
    const float w = static_cast<float>(comp->width(false));
    const float h = static_cast<float>(comp->height(false));
    const int trackWidth = width();
    const int trackHeight = height();
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    mPlacement.position = Vec2(w * 0.5f, h * 0.5f);
    mPlacement.rotation = 0.0f;
    // A track without a size yet (text never laid out, failed material)
    // keeps its scale.
    if (trackWidth > 0 && trackHeight > 0) {
        // The margin counts on both sides of each axis. A 1920 by 1080 track in a 1080 by 1920
        // composite with no margin gives 0.5625 and about 1.78: fitting takes the smaller, filling
        // the larger.
        const float fx = (w - 2.0f * static_cast<float>(margin)) / static_cast<float>(trackWidth);
        const float fy = (h - 2.0f * static_cast<float>(margin)) / static_cast<float>(trackHeight);
        const float s = fill ? std::max(fx, fy) : std::min(fx, fy);
        mPlacement.scale = Vec2(s, s);
    }
    mPlacement.dirty = true;
}

bool KYRenderTrackImpl::isVerticalFlip() {
    return placementCopy().verticalFlip;
}

bool KYRenderTrackImpl::isHorizontalFlip() {
    return placementCopy().horizontalFlip;
}

void KYRenderTrackImpl::setVerticalFlip(bool flip) {
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    mPlacement.verticalFlip = flip;
    mPlacement.dirty = true;
}

void KYRenderTrackImpl::setHorizontalFlip(bool flip) {
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    mPlacement.horizontalFlip = flip;
    mPlacement.dirty = true;
}

// For changes outside the placement values that still require the transform to be written again,
// such as a new parent or a new picture size.
void KYRenderTrackImpl::markTransformDirty() {
    std::lock_guard<std::mutex> lock(mPlacementMutex);
    mPlacement.dirty = true;
}

bool KYRenderTrackImpl::isTransformDirty() {
    return placementCopy().dirty;
}

// Returns what publishSize last stored, so a change of picture shows here only after a frame has
// been prepared with it.
int KYRenderTrackImpl::width() {
    return mShownWidth.load();
}

int KYRenderTrackImpl::height() {
    return mShownHeight.load();
}

void KYRenderTrackImpl::publishSize() {
    mShownWidth.store(layerWidth());
    mShownHeight.store(layerHeight());
}

bool KYRenderTrackImpl::isShownNow() {
    return isActiveAt(TimeUnit(mComposite->shownSeconds(), compFps()));
}

Vec2 KYRenderTrackImpl::anchorPoint() {
    // The centre of the picture the frame shows, not of a crop set since.
    return Vec2(static_cast<float>(frameWidth()) * 0.5f, static_cast<float>(frameHeight()) * 0.5f);
}

// Tests the rectangle of the current frame, centred on the anchor. Flips can be ignored because
// mirroring about the centre leaves that rectangle unchanged.
bool KYRenderTrackImpl::hitTest(float x, float y) {
    if (!isShownNow()) return false;
    const Vec2 anchor = anchorPoint();
    return placedQuadContains(x, y, -anchor.x(), -anchor.y(), static_cast<float>(frameWidth()) - anchor.x(),
                              static_cast<float>(frameHeight()) - anchor.y());
}

// The rectangle is relative to the picture's centre, the point in composite coordinates. Corners
// are mapped in order around the outline, so consecutive entries are real edges, also after
// rotation.
bool KYRenderTrackImpl::placedQuadContains(float x, float y, float left, float top, float right,
                                           float bottom) {
    const KYZUAffine placed = affine();
    const KYZUVec2 corners[4] = {placed.map({left, top}), placed.map({right, top}),
                                 placed.map({right, bottom}), placed.map({left, bottom})};
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const KYZUVec2& a = corners[i];
        const KYZUVec2& b = corners[j];
        // Counts edges crossed by a ray going right; an odd count means inside. The first test
        // guarantees that a.y and b.y differ, so the division is never by zero. For x from 150 to
        // 250, a point at 200 crosses only the right edge and is inside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// ---- the layer's times ----

void KYRenderTrackImpl::setStartTime(const TimeUnit& time) {
    RenderLayer::setStartTime(time);
    // The effect managers follow the layer's window, so each of the three time setters refreshes
    // them after the base has taken the new value.
    refreshEffects();
}

void KYRenderTrackImpl::setInPoint(const TimeUnit& time) {
    RenderLayer::setInPoint(time);
    refreshEffects();
}

void KYRenderTrackImpl::setDuration(const TimeUnit& time) {
    RenderLayer::setDuration(time);
    refreshEffects();
}

// Neutral speed of the base. Window and time conversions divide by this value, so it must never be
// zero in a kind with its own speed.
double KYRenderTrackImpl::speed() {
    return 1.0;
}

// At speed 2, 6 material seconds last 3 on the timeline; toMaterialTime is the inverse.
double KYRenderTrackImpl::toTimelineTime(double materialSeconds) {
    const double v = speed();
    return v == 1.0 ? materialSeconds : materialSeconds / v;
}

double KYRenderTrackImpl::toMaterialTime(double timelineSeconds) {
    const double v = speed();
    return v == 1.0 ? timelineSeconds : timelineSeconds * v;
}

double KYRenderTrackImpl::compFps() const {
    RenderComp* comp = mComposite->renderComp();
    return comp ? comp->frameRate() : TimeUnit::kDefaultRate;
}

// Counts from the layer's start, where the material begins, not from the in point: with start 8
// and in point 10, composite time 11 is local time 3. Speed is not applied.
TimeUnit KYRenderTrackImpl::localTimeOf(const TimeUnit& compTime) const {
    return TimeUnit(compTime.seconds() - RenderLayer::startTime().seconds(), compFps());
}

// Managers that do not exist are skipped, which lets the constructors set the window before any
// effect has been added.
void KYRenderTrackImpl::refreshEffects() {
    if (mFilterManager) mFilterManager->refreshEffects();
    if (mAnimationManager) mAnimationManager->refreshEffects();
    if (mVideoEffectManager) mVideoEffectManager->refreshEffects();
    if (mGenericManager) mGenericManager->refreshEffects();
}

void KYRenderTrackImpl::setGroupId(const std::string& groupId) {
    mGroupId = groupId;
}

void KYRenderTrackImpl::clearGroupId() {
    mGroupId.clear();
}

KYEditManagerInternal* KYRenderTrackImpl::editManagerInternal() const {
    return mComposite->editManagerInternal();
}

// ---- per frame ----

void KYRenderTrackImpl::showSource(AVSource* source) {
    setSourceKey(source ? source->key() : std::string(), true);
}

// Passes one texture through generic effects, filters, video effects and animation, in that order;
// each stage reads what the previous one produced, and an absent stage passes it on untouched.
void KYRenderTrackImpl::runEffectChain(const TimeUnit& local) {
    GLTexture texture = inputTexture();
    if (mGenericManager) {
        mGenericManager->setInputTexture(texture);
        mGenericManager->render(local);
        texture = mGenericManager->outputTexture();
    }
    if (mFilterManager) {
        mFilterManager->setInputTexture(texture);
        mFilterManager->render(local);
        texture = mFilterManager->outputTexture();
    }
    if (mVideoEffectManager) {
        mVideoEffectManager->setInputTexture(texture);
        mVideoEffectManager->render(local);
        texture = mVideoEffectManager->outputTexture();
    }
    mAnimationShown = false;
    if (mAnimationManager) {
        mAnimationManager->setInputTexture(texture);
        if (mAnimationManager->render(local)) {
            mAnimationShown = true;
            // The animation brings its own source, so the layer is switched to it and the track's
            // texture source is not updated in this frame.
            setFlags(kFlagAudioVideo | kFlagCompSource | kFlagCollapse, true);
            setSourceKey(mAnimationManager->sourceKey(), true);
        }
    }
    // Without a running animation, the last texture of the chain reaches the layer through the
    // track's own source. This also brings the layer back when an animation has just ended.
    if (!mAnimationShown) {
        AVSource* shown = textureSource();
        if (shown) {
            showSource(shown);
            shown->setTexture(texture);
        }
    }
}

void KYRenderTrackImpl::prepareFrame(const TimeUnit& compTime) {
    // The kind has put its own picture into the layer: its size is the
    // frame's, published before anything is remade from it, and what the
    // frame makes afterwards is made at it.
    publishSize();
    if (mTrackType != KYZUTrackTypeText) onSizeChanged();
    const TimeUnit local = localTimeOf(compTime);
    // Has to run before applyTransform, which uses this result to choose between the animated and
    // the plain transform.
    if (mTrackAnimationManager) mTrackAnimationActive = mTrackAnimationManager->render(local.seconds());
    if (mTrackType != KYZUTrackTypeText) runEffectChain(local);
    // Whole milliseconds, with the fraction cut off: 1.2345 seconds become 1234.
    applyKeyframes(static_cast<int64_t>(local.seconds() * 1000.0));
    // Comes last so that placement changes made earlier in this call still reach the current
    // frame.
    applyTransform();
}

// Returns the layer to its current source outside the normal chain. The flag makes repeated calls
// harmless, and the hosted layers are cleared before the source is changed.
void KYRenderTrackImpl::takeDownShownAnimation() {
    if (!mAnimationShown) return;
    if (mAnimationManager) mAnimationManager->clearHostedLayers();
    setFlags(kFlagAudioVideo, false);
    showSource(currentSource());
    mAnimationShown = false;
}

// Asks the managers for the frames they will need, using the same local time as the effect chain.
// Text tracks skip it, as they skip the chain in prepareFrame.
void KYRenderTrackImpl::collectSourceFrames(const TimeUnit& compTime, FrameRequestMap& requests) {
    if (mTrackType == KYZUTrackTypeText) return;
    const TimeUnit local = localTimeOf(compTime);
    if (mFilterManager) mFilterManager->prefetch(local, requests);
    if (mVideoEffectManager) mVideoEffectManager->prefetch(local, requests);
    if (mAnimationManager) mAnimationManager->prefetch(local, requests);
    if (mGenericManager) mGenericManager->prefetch(local, requests);
}

void KYRenderTrackImpl::applyTransform() {
    const bool animated = mTrackAnimationManager && mTrackAnimationActive;
    // Parenting changes only when the animation starts or stops, with mParented remembering the
    // current side. Both changes mark the placement dirty, because the two modes spread position
    // and scale over different layers.
    if (animated && !mParented) {
        if (RenderNullLayer* layer = mTrackAnimationManager->transformLayer()) setParentUuid(layer->uuid());
        markTransformDirty();
        mParented = true;
    } else if (!animated && mParented) {
        setParentUuid(std::string());
        markTransformDirty();
        mParented = false;
    }
    Placement placement;
    {
        // Copying and clearing the flag under one lock means an edit arriving later in the frame
        // sets it again and is picked up next time. The calls to markTransformDirty above must
        // stay outside, since they take the same mutex.
        std::lock_guard<std::mutex> lock(mPlacementMutex);
        placement = mPlacement;
        mPlacement.dirty = false;
    }
    if (placement.dirty) {
        const Vec2 anchor = anchorPoint();
        Mat4 matrix;
        // Moves the picture's centre to the origin, so scale, rotation and flips all turn about
        // the centre.
        matrix.setToTranslation(-anchor.x(), -anchor.y(), 0.0f);
        if (placement.horizontalFlip || placement.verticalFlip) {
            Mat4 flip;
            flip.setToScale(placement.horizontalFlip ? -1.0f : 1.0f, placement.verticalFlip ? -1.0f : 1.0f,
                            1.0f);
            // With column vectors the centring applies first and the mirror second: in a picture
            // 100 wide, the left edge goes from 0 to -50 and then to 50.
            matrix = flip * matrix;
        }
        setLocalMatrix(matrix);
    }
    if (animated) {
        applyTrackAnimationTransform(placement);
    } else if (placement.dirty) {
        applyPlainTransform(placement);
    }
}

void KYRenderTrackImpl::applyPlainTransform(const Placement& placement) {
    setTransformAt(Vec3(0.0f, 0.0f, 0.0f), Vec3(placement.position.x(), placement.position.y(), 0.0f),
                   Vec3(0.0f, 0.0f, placement.rotation), Vec3(placement.scale.x(), placement.scale.y(), 1.0f),
                   0);
    setOpacityAt(placement.opacity, 0);
}

// Keeps rotation on the track and hands position and scale to the parent layer, instead of writing
// all of them on the track as applyPlainTransform does.
void KYRenderTrackImpl::applyTrackAnimationTransform(const Placement& placement) {
    RenderNullLayer* animatedLayer = mTrackAnimationManager->transformLayer();
    RenderNullLayer* parentLayer = mTrackAnimationManager->transformParentLayer();
    if (placement.dirty) {
        setTransformAt(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, placement.rotation),
                       Vec3(1.0f, 1.0f, 1.0f), 0);
        if (parentLayer) {
            parentLayer->setAnchorAt(Vec3(0.0f, 0.0f, 0.0f), 0);
            parentLayer->setScaleAt(Vec3(placement.scale.x(), placement.scale.y(), 1.0f), 0);
            parentLayer->setPositionAt(Vec3(placement.position.x(), placement.position.y(), 0.0f), 0);
        }
    }
    // Evaluated even when the placement is clean, because the animation can change its opacity on
    // its own. Track opacity 0.8 with animated opacity 0.5 gives 0.4.
    const float animatedOpacity = animatedLayer ? animatedLayer->opacityAt(0) : 1.0f;
    const float o = placement.opacity * animatedOpacity;
    if (std::fabs(o - opacityAt(0)) > kPlacementTolerance) setOpacityAt(o, 0);
}

// ---- GL objects and sources ----

RenderComp* KYRenderTrackImpl::trackEffectComp() {
    // Made on first use at the current frame size. Callers must accept null, which is returned
    // while there is no render manager.
    if (!mTrackEffectComp) {
        RenderManager* root = editManagerInternal()->renderManager();
        if (!root) return nullptr;
        mTrackEffectComp =
            new RenderComp(root, frameWidth(), frameHeight(), 1, "track_effect_" + nextSequenceId());
        mTrackEffectComp->setFrameRate(compFps());
        mTrackEffectComp->setup();
    }
    return mTrackEffectComp;
}

// Made on demand at the frame size scaled by the render settings. The handle can still be empty on
// return when the render manager or the GL suite is not available.
GLTexture KYRenderTrackImpl::trackTexture() {
    if (mTrackTexture.isEmpty()) {
        RenderManager* root = editManagerInternal()->renderManager();
        if (!root) return mTrackTexture;
        makeTrackTexture(root->renderSettings()->scaleInt(frameWidth()),
                         root->renderSettings()->scaleInt(frameHeight()));
    }
    return mTrackTexture;
}

void KYRenderTrackImpl::makeTrackTexture(int width, int height) {
    OpenGLSuite* gl = openGLSuite();
    if (!gl) return;
    // Held as the effect composition holds its own textures.
    holdTextureSize(gl, width, height);
    // The size recorded with the texture is what swapTrackEffectTexture later compares with the
    // composition's target.
    mTrackTexture = GLTexture(createEmptyTexture(gl, width, height), false);
    mTrackTextureWidth = width;
    mTrackTextureHeight = height;
}

// Keeps the composition's finished picture by trading textures instead of copying pixels: the
// track takes the current one and lends its own in return.
void KYRenderTrackImpl::swapTrackEffectTexture() {
    if (!mTrackEffectComp) return;
    // Nothing drawn: no picture to take.
    GLRenderDestination* target = mTrackEffectComp->destination();
    if (!target) return;
    // The composition draws over its textures at its own size and copies
    // regions of its target into them: a texture of another size (made for
    // another frame's size, or held to the driver's largest) is never lent
    // to it.
    if (!mTrackTexture.isEmpty() &&
        (mTrackTextureWidth != target->width() || mTrackTextureHeight != target->height())) {
        postTrackTextureRemoval();
    }
    if (mTrackTexture.isEmpty()) makeTrackTexture(target->width(), target->height());
    const GLTexture front = mTrackEffectComp->currentTexture();
    const GLTexture back = mTrackEffectComp->backTexture();
    // The back texture stays where it is. After this the track is responsible for the former front
    // texture, so its recorded size has to become the target's.
    mTrackEffectComp->setTextures(mTrackTexture.id(), back.id());
    mTrackTexture = front;
    mTrackTextureWidth = target->width();
    mTrackTextureHeight = target->height();
}

// Starts with an empty texture, which runEffectChain replaces when it shows the source. The
// pointer comes from the render manager's lookup, so the track removes it by key and does not
// delete it.
AVSource* KYRenderTrackImpl::textureSource() {
    if (!mTextureSource) {
        RenderManager* root = editManagerInternal()->renderManager();
        if (!root) return nullptr;
        const std::string key = root->addTextureSource(GLTexture(), 2, frameWidth(), frameHeight(),
                                                       "t_texture_source_" + nextSequenceId());
        mTextureSource = root->findSource(key);
    }
    return mTextureSource;
}

// Wraps the track's effect composition as a source. Once the composition exists, a missing source
// can be registered under a new key.
AVSource* KYRenderTrackImpl::animCompSource() {
    RenderComp* comp = trackEffectComp();
    if (!comp) return nullptr;
    if (!mAnimCompSource) {
        RenderManager* root = editManagerInternal()->renderManager();
        const std::string key =
            root->addCompSource(comp, "anim_comp_source_" + nextSequenceId(), std::string());
        comp->setFrameRate(compFps());
        mAnimCompSource = root->findSource(key);
    }
    // Done on every call, so a reused composition also follows the current frame size.
    comp->setSize(frameWidth(), frameHeight());
    return mAnimCompSource;
}

// The field is cleared now and the removal runs later. The next request therefore creates a source
// under a new key, which the pending removal cannot hit.
void KYRenderTrackImpl::postSourceRemoval(AVSource*& source) {
    if (!source) return;
    const std::string key = source->key();
    KYEditManagerInternal* project = editManagerInternal();
    // Captures the project and the key, not the track, so the task still works if the track has
    // been destroyed by then.
    project->postTask([project, key] {
        if (RenderManager* root = project->renderManager()) root->removeSource(key, true);
    });
    source = nullptr;
}

void KYRenderTrackImpl::postTrackTextureRemoval() {
    if (mTrackTexture.isEmpty()) return;
    // The frame that drew with it may still be shown through a source.
    const GLuint name = mTrackTexture.id();
    editManagerInternal()->postTask([name] {
        if (OpenGLSuite* gl = openGLSuite()) gl->glDeleteTextures(1, &name);
    });
    mTrackTexture = GLTexture();
}

// Drops whatever was built for the previous frame size; the getters make replacements on demand.
// It compares with the last size seen and returns early when nothing changed, so it can run for
// every frame.
void KYRenderTrackImpl::onSizeChanged() {
    const int w = frameWidth();
    const int h = frameHeight();
    if (w == mLastWidth && h == mLastHeight) return;
    logDebug("Track size changed!");
    mLastWidth = w;
    mLastHeight = h;
    KYEditManagerInternal* project = editManagerInternal();
    if (mTrackEffectComp) {
        mTrackEffectComp->clearLayers();
        const std::string name = mTrackEffectComp->name();
        project->postTask([project, name] {
            if (RenderManager* root = project->renderManager()) root->removeComp(name, true);
        });
        // Cleared before the managers are told, so any of them that asks for the composition again
        // gets a new one of the right size.
        mTrackEffectComp = nullptr;
    }
    // A layer that still shows one of the sources forgets it when the pool
    // deletes it, and is given its own source again before its next frame.
    postSourceRemoval(mTextureSource);
    postSourceRemoval(mAnimCompSource);
    postTrackTextureRemoval();
    if (mFilterManager) mFilterManager->onTrackSizeChanged();
    if (mGenericManager) mGenericManager->onTrackSizeChanged();
    if (mAnimationManager) mAnimationManager->onTrackSizeChanged();
    if (mVideoEffectManager) mVideoEffectManager->onTrackSizeChanged();
    if (mTrackAnimationManager) mTrackAnimationManager->onTrackSizeChanged();
    // The anchor is half the frame size, so the local matrix has to be rebuilt even though the
    // placement itself did not change.
    markTransformDirty();
}

// Gives up GL resources but keeps the track, its managers and its composition object; the track
// texture is made again on request. The base class is released last, after the current source has
// been deactivated for this layer.
void KYRenderTrackImpl::release() {
    if (mTrackEffectComp) mTrackEffectComp->release();
    deleteTexture(mTrackTexture);
    if (mFilterManager) mFilterManager->releaseGL();
    if (mVideoEffectManager) mVideoEffectManager->releaseGL();
    if (mAnimationManager) mAnimationManager->releaseGL();
    if (mGenericManager) mGenericManager->releaseGL();
    if (mTrackAnimationManager) mTrackAnimationManager->releaseGL();
    if (AVSource* shown = currentSource()) shown->deactivate(this);
    RenderAVLayer::release();
}

// Lists the track first, then the animation's parent and transform layers. The helper layers are
// included only while the track animation has effects.
void KYRenderTrackImpl::appendLayers(std::vector<RenderLayer*>& layers) {
    layers.push_back(this);
    if (!mTrackAnimationManager || mTrackAnimationManager->effectCount() == 0) return;
    if (RenderNullLayer* parent = mTrackAnimationManager->transformParentLayer()) layers.push_back(parent);
    if (RenderNullLayer* layer = mTrackAnimationManager->transformLayer()) layers.push_back(layer);
}

// Adds the layers in the order appendLayers gives them, so the track and its helper layers enter
// the same composition together.
void KYRenderTrackImpl::attachToComp(RenderComp* comp) {
    if (!comp) return;
    std::vector<RenderLayer*> layers;
    appendLayers(layers);
    for (RenderLayer* layer : layers) comp->addLayer(layer, false, LayerGroupType::Content);
}

}  // namespace KYEdit
