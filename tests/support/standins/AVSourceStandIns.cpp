// Media sources as the render graph needs them before the media subsystem
// builds them: outside textures (type 2), compositions (type 3) and solids
// (type 4). They register with their root, count their users and answer
// size, duration and frame requests; they hold no GL objects of their own.
#include <rapidjson/document.h>

#include "Render/Core/Identifiers.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {

// The source enters itself in the root's list; without a root it stands alone and its sizes stay
// unscaled.
AVSource::AVSource(const std::string& key, RenderManager* root, GLTexture texture, int pixelFormat, int width,
                   int height)
    : mWidth(width), mHeight(height), mKey(key), mTexture(texture), mPixelFormat(pixelFormat),
      mSourceType(kTypeTexture), mRenderManager(root) {
    if (root) root->addSource(this);
}

// The type must be set before setComp(), which ignores sources that are not compositions;
// setComp() then takes the size from the composition.
AVSource::AVSource(const std::string& key, RenderManager* root, RenderComp* comp)
    : mKey(key), mSourceType(kTypeComp), mRenderManager(root) {
    if (root) root->addSource(this);
    setComp(comp);
}

AVSource::AVSource(const std::string& key, RenderManager* root, const Color& color, int width, int height)
    : mWidth(width), mHeight(height), mKey(key), mSourceType(kTypeSolid), mSolidColor(color),
      mRenderManager(root) {
    if (root) root->addSource(this);
}

// The copy gets a key of its own, so that it can register with the same root beside the original.
// Its users are not copied, and the texture handle is shared only between outside textures.
AVSource::AVSource(const AVSource& other)
    : GLBase(other),
      mReverse(other.mReverse),
      mValid(other.mValid),
      mAssetInfo(other.mAssetInfo),
      mTimeOffset(other.mTimeOffset),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mFrameRateOverride(other.mFrameRateOverride),
      mKey(generateUniqueId()),
      mPath(other.mPath),
      mAssetJson(other.mAssetJson),
      mImageFiles(other.mImageFiles),
      mTexture(other.mSourceType == kTypeTexture ? other.mTexture : GLTexture()),
      mPixelFormat(other.mPixelFormat),
      mMediaType(other.mMediaType),
      mSourceType(other.mSourceType),
      mSolidColor(other.mSolidColor),
      mRenderManager(other.mRenderManager) {
    if (mRenderManager) mRenderManager->addSource(this);
    // A composition is cloned, not shared, so the copy's time can move without moving the
    // original's. If the clone isn't found, setComp() ignores the null and the copy has no
    // composition.
    if (mSourceType == kTypeComp && other.mComp && mRenderManager) {
        RenderComp::KeyMap keys;
        setComp(mRenderManager->findComp(mRenderManager->cloneComp(other.mComp, keys)));
    }
}

AVSource::~AVSource() = default;

// Takes the composition's unscaled size, because width() and height() apply the render scale
// themselves; a scaled size here would be scaled twice. The other types keep the size they were
// built with.
void AVSource::open() {
    if (mSourceType == kTypeComp && mComp) {
        mWidth = mComp->width(false);
        mHeight = mComp->height(false);
        mPixelFormat = 2;
    }
}

// Without a root there are no render settings, so even a scaled request gets the full width.
int AVSource::width(bool scaled) const {
    if (!scaled || !mRenderManager) return mWidth;
    return mRenderManager->renderSettings()->scaleInt(mWidth);
}

int AVSource::height(bool scaled) const {
    if (!scaled || !mRenderManager) return mHeight;
    return mRenderManager->renderSettings()->scaleInt(mHeight);
}

void AVSource::setAssetInfo(const ZuReplaceableAssetInfo& info) {
    mAssetInfo = info;
}

void AVSource::setComp(RenderComp* comp) {
    if (mSourceType != kTypeComp || !comp) return;
    mComp = comp;
    open();
}

void AVSource::addUser(RenderLayer* layer) {
    mUsers.insert(layer);
}

// Leaves both sets, so that the inactive users stay a subset of the users.
void AVSource::removeUser(RenderLayer* layer) {
    mUsers.erase(layer);
    mInactiveUsers.erase(layer);
}

// A layer that isn't a user is ignored; an inactive one still counts as a user until it is
// removed.
void AVSource::deactivate(RenderLayer* layer) {
    if (mUsers.count(layer)) mInactiveUsers.insert(layer);
}

// Resets only the record of the last frame and time; the composition is left alone whatever the
// argument.
void AVSource::release(bool /*releaseComp*/) {
    mLastFrame = -1;
    mLastTime = -1000.0;
}

void AVSource::collectFrameRequests(RenderLayer* /*layer*/, const TimeUnit& layerTime, FrameRequestMap& requests) {
    if (mSourceType == kTypeComp) {
        if (!mComp) return;
        // The composition's own setter turns the layer time into its time at its frame rate, and
        // the result is read back. The former time is restored before the frames are collected, so
        // asking ahead doesn't leave the composition at another position.
        const TimeUnit saved = mComp->currentTime();
        mComp->setCurrentTime(TimeUnit(layerTime.seconds(), mComp->frameRate()));
        const TimeUnit mapped = mComp->currentTime();
        mComp->setCurrentTime(saved);
        mComp->collectSourceFrames(mapped, requests);
    }
    // Outside textures and solids have no frames to fetch ahead.
}

GLTexture AVSource::texture() {
    return mTexture;
}

TimeUnit AVSource::duration() const {
    if (mSourceType == kTypeComp && mComp) return TimeUnit(mComp->durationSeconds(), mComp->frameRate());
    // Textures and solids last one frame at the root's rate, or at 25 without a root or a positive
    // rate: 1 / 25 = 0.04 seconds.
    const double rate = mRenderManager && mRenderManager->frameRate() > 0.0 ? mRenderManager->frameRate() : 25.0;
    return TimeUnit(int64_t{1}, rate);
}

// A composition source without its composition counts as still, as textures and solids do.
bool AVSource::isAnimated() const {
    return mSourceType == kTypeComp && mComp && mComp->isAnimated();
}

}  // namespace KYVideoEngine::Core
