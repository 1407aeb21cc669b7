// Media sources as the render graph needs them before the media subsystem
// builds them. Outside textures (type 2), compositions (type 3) and solids
// (type 4) work: they register with their root, count their users, answer
// size, duration and frame requests, a composition source renders its
// composition for the layer that shows it and a solid fills a texture of
// its colour. Media files are told apart by their extension only and never
// decoded (they show the root's blank texture); text and provider sources
// stay invalid.
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Render/Core/Identifiers.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Media/SourceManager.h"
#include "Render/Media/TextureUpload.h"

namespace KYVideoEngine::Core {
namespace {

int32_t mediaKindOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".mp4" || ext == ".mov" || ext == ".mkv" || ext == ".avi" || ext == ".webm")
        return AVSource::kMediaVideo;
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".webp")
        return AVSource::kMediaImage;
    if (ext == ".gif") return AVSource::kMediaGif;
    return AVSource::kMediaNone;
}

}  // namespace

AVSource::AVSource(const std::string& key, RenderManager* root, const unsigned char* bytes, size_t size)
    : mKey(key), mMediaType(kMediaImage), mRenderManager(root) {
    if (bytes && size > 0) {
        mImageData.reset(new unsigned char[size]);
        std::copy(bytes, bytes + size, mImageData.get());
        mImageDataSize = size;
    }
    mValid = mImageDataSize > 0;
    if (root) root->addSource(this);
}

AVSource::AVSource(const std::string& key, RenderManager* root, const std::string& path, double fps)
    : mFrameRateOverride(fps), mKey(key), mPath(path), mRenderManager(root) {
    if (root) root->addSource(this);
    mMediaType = mediaKindOf(path);
    std::error_code error;
    mValid = mMediaType != kMediaNone && std::filesystem::is_regular_file(path, error);
}

AVSource::AVSource(const std::string& key, RenderManager* root, const std::string& textPropertyPath,
                   uint8_t textMode)
    : mValid(false),
      mKey(key),
      mPath(textPropertyPath),
      mTextMode(textMode),
      mSourceType(kTypeText),
      mRenderManager(root) {
    if (root) root->addSource(this);
}

AVSource::AVSource(const std::string& key, RenderManager* root, TextSourceProvider* /*provider*/)
    : mValid(false), mKey(key), mOwnsProvider(false), mSourceType(kTypeText), mRenderManager(root) {
    if (root) root->addSource(this);
}

AVSource::AVSource(const std::string& key, RenderManager* root, BaseVideoSourceProvider* provider, double fps)
    : mValid(false),
      mFrameRateOverride(fps),
      mKey(key),
      mOwnsProvider(false),
      mProvider(provider),
      mSourceType(kTypeProvider),
      mRenderManager(root) {
    if (root) root->addSource(this);
}

AVSource::AVSource(const std::string& key, RenderManager* root, const std::vector<std::string>& files,
                   double fps)
    : mFrameRateOverride(fps),
      mKey(key),
      mPath(files.empty() ? std::string() : files.front()),
      mImageFiles(files),
      mMediaType(kMediaImageSequence),
      mRenderManager(root) {
    if (root) root->addSource(this);
    std::error_code error;
    mValid = !files.empty() && std::all_of(files.begin(), files.end(), [&](const std::string& file) {
        return std::filesystem::is_regular_file(file, error);
    });
}

AVSource::AVSource(const std::string& key, RenderManager* root, GLTexture texture, int pixelFormat, int width,
                   int height)
    : mWidth(width),
      mHeight(height),
      mKey(key),
      mTexture(texture),
      mOwnsProvider(false),
      mPixelFormat(pixelFormat),
      mSourceType(kTypeTexture),
      mRenderManager(root) {
    if (root) root->addSource(this);
}

AVSource::AVSource(const std::string& key, RenderManager* root, RenderComp* comp)
    : mKey(key), mSourceType(kTypeComp), mRenderManager(root) {
    if (root) root->addSource(this);
    setComp(comp);
}

AVSource::AVSource(const std::string& key, RenderManager* root, const Color& color, int width, int height)
    : mWidth(width),
      mHeight(height),
      mKey(key),
      mSourceType(kTypeSolid),
      mSolidColor(color),
      mRenderManager(root) {
    if (root) root->addSource(this);
}

AVSource::AVSource(const std::string& key, RenderManager* root, const VideoSequenceData& sequence,
                   VideoSequenceDelegate* delegate)
    : mValid(false),
      mKey(key),
      mVideoSequence(std::make_unique<VideoSequenceData>(sequence)),
      mMediaType(kMediaVideoSequence),
      mRenderManager(root),
      mSequenceDelegate(delegate) {
    if (root) root->addSource(this);
}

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
      mOwnsProvider(other.mSourceType != kTypeTexture),
      mPixelFormat(other.mPixelFormat),
      mMediaType(other.mMediaType),
      mSourceType(other.mSourceType),
      mSolidColor(other.mSolidColor),
      mRenderManager(other.mRenderManager) {
    if (mRenderManager) mRenderManager->addSource(this);
    if (mSourceType == kTypeComp && other.mComp && mRenderManager) {
        RenderComp::KeyMap keys;
        setComp(mRenderManager->findComp(mRenderManager->cloneComp(other.mComp, keys)));
    }
}

AVSource::~AVSource() {
    release(false);
    if (mRenderManager && mRenderManager->sourceManager())
        mRenderManager->sourceManager()->removeSource(mKey);
}

void AVSource::open() {
    if (mSourceType == kTypeComp && mComp) {
        mWidth = mComp->width(false);
        mHeight = mComp->height(false);
        mPixelFormat = 2;
    }
}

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

Vec2 AVSource::textOrigin(bool /*scaled*/) {
    return Vec2(0.0f, 0.0f);
}

void AVSource::addUser(RenderLayer* layer) {
    mUsers.insert(layer);
}

void AVSource::removeUser(RenderLayer* layer) {
    mUsers.erase(layer);
    mInactiveUsers.erase(layer);
}

void AVSource::deactivate(RenderLayer* layer) {
    if (mUsers.count(layer)) mInactiveUsers.insert(layer);
}

void AVSource::release(bool releaseComp) {
    // Only a solid's texture is the source's own.
    if (mSourceType == kTypeSolid && mTexture.id() != 0) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) {
            const GLuint name = mTexture.id();
            gl->glDeleteTextures(1, &name);
        }
        mTexture = GLTexture();
    }
    if (releaseComp && mComp) mComp->release();
    mLastFrame = -1;
    mLastTime = -1000.0;
}

void AVSource::prepareFrame(RenderLayer* layer, const TimeUnit& layerTime, bool render) {
    if (mUsers.empty() || !mValid) return;
    mInactiveUsers.erase(layer);
    const TimeUnit time(layerTime.seconds() + mTimeOffset, layerTime.rate());
    if (mSourceType == kTypeSolid && mTexture.id() == 0 && mRenderManager) {
        const int w = width(true), h = height(true);
        OpenGLSuite* gl = readyOpenGLSuite();
        GLFrameBufferManager* buffers = mRenderManager->frameBufferManager();
        if (!gl || !buffers || w <= 0 || h <= 0) return;
        const uint32_t name = createBlankTexture(w, h, true);
        GLRenderDestination destination(w, h, static_cast<int>(name), false, -1);
        buffers->push(&destination);
        gl->glClearColor(mSolidColor.r(), mSolidColor.g(), mSolidColor.b(), mSolidColor.a());
        gl->glClear(GL_COLOR_BUFFER_BIT);
        buffers->pop(false);
        mTexture = GLTexture(name, false);
        return;
    }
    if (mSourceType != kTypeComp || !mComp) return;
    const bool dirty = mComp->isDirty();
    if (!dirty && time.frame() == mLastFrame) return;
    const TimeUnit previous = mComp->currentTime();
    mComp->setCurrentTime(TimeUnit(time.seconds(), mComp->frameRate()));
    mComp->setHostLayer(layer);
    if (render && (dirty || !mComp->destination() || previous.frame() != mComp->currentTime().frame()))
        mComp->render(GLTexture(), mComp->currentTime());
    mComp->setDirty(false);
    mLastFrame = time.frame();
}

void AVSource::setFrameCache(bool on) {
    mFrameCacheEnabled = on;
}

void AVSource::collectFrameRequests(RenderLayer* /*layer*/, const TimeUnit& layerTime,
                                    FrameRequestMap& requests) {
    if (mSourceType == kTypeComp) {
        if (!mComp) return;
        const TimeUnit saved = mComp->currentTime();
        mComp->setCurrentTime(TimeUnit(layerTime.seconds(), mComp->frameRate()));
        const TimeUnit mapped = mComp->currentTime();
        mComp->setCurrentTime(saved);
        mComp->collectSourceFrames(mapped, requests);
        return;
    }
    // Media files are not decoded here: nothing to ask for ahead.
}

GLTexture AVSource::texture() {
    const GLTexture blank = mRenderManager ? mRenderManager->blankTexture() : GLTexture();
    if (mSourceType == kTypeComp && mComp) return mComp->destination() ? mComp->outputTexture() : blank;
    return mTexture.id() != 0 ? mTexture : blank;
}

TimeUnit AVSource::duration() const {
    if (mSourceType == kTypeComp && mComp) return TimeUnit(mComp->durationSeconds(), mComp->frameRate());
    const double rate =
        mRenderManager && mRenderManager->frameRate() > 0.0 ? mRenderManager->frameRate() : 25.0;
    return TimeUnit(int64_t{1}, rate);
}

bool AVSource::isAnimated() const {
    return mSourceType == kTypeComp && mComp && mComp->isAnimated();
}

}  // namespace KYVideoEngine::Core
