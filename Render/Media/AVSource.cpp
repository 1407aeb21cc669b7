/*
 * Builds, inspects, copies and releases the sources whose frames layers show, and keeps count of
 * the layers using them. Constructors record what the source is made from and register it with its
 * root; where the media has to be looked at, open() then branches on the source type to settle
 * validity, size, pixel format and any rotate pass. File sources take these from the root's
 * SourceManager when there is one and otherwise read the media through ImageLoader, the render
 * settings or the video sequence. The frame state is undone by release(), which resets mLastFrame
 * and mLastTime so that the next preparation fetches again. A changed path or a file that
 * recovered after a failed read goes through open() once more.
 */
#include "Render/Media/AVSource.h"

#include <cstring>

#include "Render/Core/FileUtils.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/RotateRenderPass.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/BaseVideoSourceProvider.h"
#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/ImageLoader.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Media/SourceData.h"
#include "Render/Media/SourceManager.h"
#include "Render/Media/SourcePlanes.h"
#include "Render/Media/UnreadMediaCheck.h"
#include "Render/log/corelog.h"
#include "Render/text/TextChangeSet.h"
#include "Render/text/TextSourceProvider.h"

namespace KYVideoEngine::Core {

// ---- construction ----

AVSource::AVSource(const std::string& key, RenderManager* root, const unsigned char* bytes, size_t size)
    : mKey(key),
      mPixelFormat(kPixelFormatRGBA),
      mMediaType(kMediaImage),
      mSourceType(kTypeFile),
      mRenderManager(root) {
    takeLoopSetting();
    if (root) root->addSource(this);
    if (!bytes || size == 0) {
        // Nothing to decode: such a source could only ever show the blank.
        mValid = false;
        logError("Image data empty: %s", key.c_str());
        return;
    }
    // The bytes are copied, so the caller's buffer need not outlive the constructor. Only the
    // picture's size is looked up here, not its pixels.
    mImageData = std::make_unique<unsigned char[]>(size);
    std::memcpy(mImageData.get(), bytes, size);
    mImageDataSize = size;
    takeMemoryImageSize();
}

// mMediaType is still kMediaNone on entry; open() decides between video, GIF and image from the
// file itself.
AVSource::AVSource(const std::string& key, RenderManager* root, const std::string& path, double fps)
    : mFrameRateOverride(fps), mKey(key), mPath(path), mSourceType(kTypeFile), mRenderManager(root) {
    takeLoopSetting();
    if (root) root->addSource(this);
    open();
}

AVSource::AVSource(const std::string& key, RenderManager* root, const std::string& textPropertyPath,
                   uint8_t textMode)
    : mKey(key), mPath(textPropertyPath), mTextMode(textMode), mSourceType(kTypeText), mRenderManager(root) {
    takeLoopSetting();
    if (root) root->addSource(this);
    open();
}

// There is no open() here: the source stays valid, with a size of 0 x 0 until a frame is fetched.
// Clearing mOwnsProvider keeps release() from deleting the caller's provider.
AVSource::AVSource(const std::string& key, RenderManager* root, TextSourceProvider* provider)
    : mKey(key), mSourceType(kTypeText), mRenderManager(root) {
    takeLoopSetting();
    if (provider) {
        mProvider = provider;
        mOwnsProvider = false;
    }
    if (root) root->addSource(this);
}

// A null provider is caught by open(), which marks the source invalid.
AVSource::AVSource(const std::string& key, RenderManager* root, BaseVideoSourceProvider* provider, double fps)
    : mFrameRateOverride(fps), mKey(key), mSourceType(kTypeProvider), mRenderManager(root) {
    takeLoopSetting();
    if (provider) {
        mProvider = provider;
        mOwnsProvider = false;
    }
    if (root) root->addSource(this);
    open();
}

AVSource::AVSource(const std::string& key, RenderManager* root, const std::vector<std::string>& files,
                   double fps)
    : mFrameRateOverride(fps),
      mKey(key),
      mImageFiles(files),
      mMediaType(kMediaImageSequence),
      mSourceType(kTypeFile),
      mRenderManager(root) {
    // The first file stands for the whole sequence: the type check, the size read and the failure
    // watch all work on mPath.
    if (!files.empty()) mPath = files.front();
    takeLoopSetting();
    if (root) root->addSource(this);
    open();
}

// The caller's size and format are taken as they are, since a texture source has nothing open()
// could inspect.
AVSource::AVSource(const std::string& key, RenderManager* root, GLTexture texture, int pixelFormat, int width,
                   int height)
    : mWidth(width),
      mHeight(height),
      mKey(key),
      mTexture(texture),
      mPixelFormat(pixelFormat),
      mSourceType(kTypeTexture),
      mRenderManager(root) {
    takeLoopSetting();
    if (root) root->addSource(this);
}

// The size comes from the composition through setComp(), which opens the source; a null
// composition leaves it at 0 x 0.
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
    takeLoopSetting();
    if (root) root->addSource(this);
}

AVSource::AVSource(const std::string& key, RenderManager* root, const VideoSequenceData& sequence,
                   VideoSequenceDelegate* delegate)
    : mKey(key),
      mVideoSequence(std::make_unique<VideoSequenceData>(sequence)),
      mMediaType(kMediaVideoSequence),
      mSourceType(kTypeFile),
      mRenderManager(root),
      mSequenceDelegate(delegate) {
    takeLoopSetting();
    // The format is resolved before the source is registered and opened, because cacheInfo() hands
    // the cache a pointer to this same sequence object.
    mValid = mVideoSequence->resolveFormat();
    if (root) root->addSource(this);
    open();
}

// The copy gets a key of its own, so both can stand in one pool. Users, cached frames, planes, the
// rotate pass and the last-frame marks start fresh, as they belong to the original's playback.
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
      mTextChanges(other.mTextChanges ? std::make_unique<TextChangeSet>(*other.mTextChanges) : nullptr),
      mAssetJson(other.mAssetJson),
      mImageFiles(other.mImageFiles),
      mVideoSequence(other.mVideoSequence ? std::make_unique<VideoSequenceData>(*other.mVideoSequence)
                                          : nullptr),
      // An outside texture is nobody's here: the copy shows it as well.
      mTexture(other.mSourceType == kTypeTexture ? other.mTexture : GLTexture()),
      mOwnsProvider(other.mOwnsProvider),
      mTextMode(other.mTextMode),
      mPixelFormat(other.mPixelFormat),
      mMediaType(other.mMediaType),
      mSourceType(other.mSourceType),
      mSolidColor(other.mSolidColor),
      mRenderManager(other.mRenderManager) {
    if (other.mImageData) {
        // Encoded bytes are the picture itself: a copy without them could
        // never show anything.
        mImageData = std::make_unique<unsigned char[]>(other.mImageDataSize);
        std::memcpy(mImageData.get(), other.mImageData.get(), other.mImageDataSize);
        mImageDataSize = other.mImageDataSize;
    }
    if (mRenderManager) mRenderManager->addSource(this);
    // A source made from bytes has no path, so without a cache open() would find no readable file
    // and mark the copy invalid. Only the size is looked up, and the copied mValid stands.
    if (mImageData) {
        takeMemoryImageSize();
        return;
    }
    // The composition is cloned, so that the two sources do not render through one object. Without
    // a root, or when the original has no composition, the copy keeps its type but has no mComp.
    if (mSourceType == kTypeComp) {
        if (other.mComp && mRenderManager) {
            RenderComp::KeyMap keys;
            setComp(mRenderManager->findComp(mRenderManager->cloneComp(other.mComp, keys)));
        }
        return;
    }
    // A provider the caller owns is shared; an owned one is made anew.
    if (!mOwnsProvider) mProvider = other.mProvider;
    open();
}

AVSource::~AVSource() {
    // With false the composition is left alone; the source frees only its own texture, cached
    // frames, rotate pass and owned provider. The cache record is then removed under the key the
    // source holds at that moment, which setKey() may have changed.
    release(false);
    if (SourceManager* manager = cache()) manager->removeSource(mKey);
}

// ---- inspection ----

void AVSource::open() {
    switch (mSourceType) {
        case kTypeFile:
            // The outcome is kept in mReadFailure together with the file's path, which
            // retryChangedFile() later compares with the file on disk.
            openFile();
            if (mValid)
                mReadFailure.clear();
            else
                mReadFailure.note(watchedPath());
            break;
        case kTypeProvider:
            openProvider();
            break;
        case kTypeText:
            // A provider given from outside is not inspected.
            if (!mOwnsProvider) break;
            // Only an empty path is refused. The file itself is first read when textProvider()
            // makes the provider.
            mValid = !mPath.empty();
            if (!mValid) logError("File not found: %s", mPath.c_str());
            break;
        case kTypeComp:
            if (mComp) {
                // The unscaled size is stored; width(true) and height(true) apply the preview
                // scale on request, so storing a scaled size would scale twice.
                mWidth = mComp->width(false);
                mHeight = mComp->height(false);
                mPixelFormat = kPixelFormatRGBA;
            }
            break;
        default:
            // Outside textures and solids have nothing to inspect.
            break;
    }
}

void AVSource::takeMemoryImageSize() {
    // With a cache its record alone decides: if it has none for this source, the size stays as it
    // was and the bytes are not read here.
    if (SourceManager* manager = cache()) {
        if (SourceData* record = manager->sourceData(cacheInfo())) {
            mWidth = record->mWidth;
            mHeight = record->mHeight;
        }
        return;
    }
    if (!ImageLoader::instance()->readSizeFromMemory(mImageData.get(), mImageDataSize, mWidth, mHeight)) {
        // The bytes are not tested here: the source stays valid at 0 x 0.
        mWidth = 0;
        mHeight = 0;
    }
}

// The image bytes and the sequence are passed as plain pointers into this source, which keeps
// ownership. They hold only as long as the source lives and does not replace them.
CacheSourceInfo AVSource::cacheInfo() const {
    CacheSourceInfo info;
    info.mKey = mKey;
    info.mSourceType = mSourceType;
    info.mMediaType = mMediaType;
    info.mPath = mPath;
    info.mImageFiles = mImageFiles;
    info.mImageData = mImageData.get();
    info.mImageDataSize = mImageDataSize;
    info.mVideoSequence = mVideoSequence.get();
    info.mSequenceDelegate = mSequenceDelegate;
    return info;
}

// Needs a cache: openFile() checks for one before calling, and there is no check here.
void AVSource::openFromCache() {
    SourceData* record = cache()->sourceData(cacheInfo());
    if (!record) {
        mValid = false;
        return;
    }
    mMediaType = record->mKind;
    // The source's own file list decides between single image and sequence, whatever the record
    // says. A record of kind kMediaImage for a source with three files gives kMediaImageSequence.
    if (mMediaType == kMediaImage || mMediaType == kMediaImageSequence)
        mMediaType = mImageFiles.empty() ? kMediaImage : kMediaImageSequence;
    mPixelFormat = record->mPixelFormat;
    mPixelAspect = record->mPixelAspect;
    // Every source turns its frames with a pass of its own, made like the
    // record's: one pass for all would show every source the frame turned
    // last, whatever time its layer is at.
    deleteRotatePass();
    if (record->mRotatePass)
        mRotatePass =
            new RotateRenderPass(record->mWidth, record->mHeight, record->mRotatePass->quarterTurns());
    // With a rotate pass the size is the one the pass reports, since that is the picture layers
    // see; otherwise it is the record's.
    mWidth = mRotatePass ? mRotatePass->width(false) : record->mWidth;
    mHeight = mRotatePass ? mRotatePass->height(false) : record->mHeight;
    mValid = record->mValid;
    clampClipRange(record->mDuration);
}

void AVSource::openFile() {
    // Kinds of pictures no reader here reads are refused with one line
    // saying so, before any reader fails on them with its own.
    if (mMediaType != kMediaVideoSequence && UnreadMediaCheck::refuses(mPath)) {
        mValid = false;
        return;
    }
    // With a cache the record also decides validity, so the readability test and the readers below
    // are skipped.
    if (cache()) {
        openFromCache();
        return;
    }
    if (mMediaType == kMediaVideoSequence) {
        openVideoSequence();
        return;
    }
    if (!isReadableFile(mPath.c_str())) {
        mValid = false;
        logError("File not found: %s", mPath.c_str());
        return;
    }
    // Set before the readers run because openVideo() and openGif() only ever clear the flag.
    // Without this line a source that failed once would stay invalid after its file came back.
    mValid = true;
    switch (ImageLoader::instance()->imageType(mPath)) {
        case ImageLoader::kNotImage:
            openVideo();
            break;
        case ImageLoader::kGif:
            openGif();
            break;
        default:
            openImage();
            break;
    }
}

void AVSource::openVideoSequence() {
    // The old pass has to go first: createRotatePass() does nothing while one exists, and a pass
    // made for the earlier size or rotation would stay in use.
    deleteRotatePass();
    mValid = mVideoSequence && mVideoSequence->resolveFormat();
    if (!mValid) {
        const bool empty = !mVideoSequence || mVideoSequence->mItems.empty();
        logError("Video sequence invalid :%s", empty ? "" : mVideoSequence->mItems.front().mPath.c_str());
        return;
    }
    const VideoSourceMetadata metadata = sequenceMetadata();
    createRotatePass(metadata);
    takeRotatedSize(metadata);
    mPixelFormat = kPixelFormatRGBA;
    mPixelAspect = 1.0f;
    clampClipRange(metadata.mDuration);
}

void AVSource::openVideo() {
    mMediaType = kMediaVideo;
    VideoSourceMetadata metadata = *settings()->videoMetadata(mPath);
    deleteRotatePass();
    if (!metadata.isValid()) {
        mValid = false;
        logError("Unsupported file:%s", mPath.c_str());
        return;
    }
    createRotatePass(metadata);
    takeRotatedSize(metadata);
    mPixelFormat = kPixelFormatRGBA;
    mPixelAspect = metadata.mSampleAspect;
    clampClipRange(metadata.duration());
}

void AVSource::openGif() {
    mMediaType = kMediaGif;
    // The header tells the size; only the full decode of the render settings
    // finds a GIF whose frames are cut or broken, which could never play.
    GifSourceProvider header(mPath, false);
    // A broken header spares the full decode. Size and pixel format then come from the header, the
    // duration from the full metadata.
    VideoSourceMetadata* full = header.isValid() ? settings()->gifMetadata(mPath) : nullptr;
    if (!full || !full->isValid()) {
        mValid = false;
        logError("Gif(%s) not valid", mPath.c_str());
        return;
    }
    mWidth = header.metadata()->mWidth;
    mHeight = header.metadata()->mHeight;
    mPixelFormat = header.pixelFormat();
    clampClipRange(full->duration());
}

void AVSource::openImage() {
    mMediaType = mImageFiles.empty() ? kMediaImage : kMediaImageSequence;
    int width = 0;
    int height = 0;
    // Only mPath is measured, so a sequence takes the size of its first file.
    if (!ImageLoader::instance()->readSize(mPath, width, height)) {
        mValid = false;
        logError("Could not open file: %s", mPath.c_str());
        return;
    }
    mWidth = width;
    mHeight = height;
    mValid = true;
    mPixelFormat = kPixelFormatRGBA;
}

// No clip range is clamped for a provider, and mMediaType stays as it was, since the media kinds
// describe file sources.
void AVSource::openProvider() {
    deleteRotatePass();
    if (!mProvider || !mProvider->metadata()->isValid()) {
        mValid = false;
        return;
    }
    const VideoSourceMetadata metadata = *mProvider->metadata();
    mValid = true;
    createRotatePass(metadata);
    takeRotatedSize(metadata);
    mPixelFormat = kPixelFormatRGBA;
    mPixelAspect = metadata.mSampleAspect;
}

VideoSourceMetadata AVSource::sequenceMetadata() const {
    // Without a sequence the metadata goes back as constructed; mValid is set only once there is
    // data to fill in.
    VideoSourceMetadata metadata;
    if (!mVideoSequence) return metadata;
    metadata.mValid = true;
    metadata.mWidth = mVideoSequence->mWidth;
    metadata.mHeight = mVideoSequence->mHeight;
    metadata.mFrameRate = mVideoSequence->mFps;
    metadata.mRotation = mVideoSequence->mRotate;
    metadata.mDuration = mVideoSequence->totalDuration();
    return metadata;
}

bool AVSource::createRotatePass(const VideoSourceMetadata& metadata) {
    // The pass is built with the size before the turn. The stored size is worked out separately in
    // takeRotatedSize() from the same quarter-turn count, so the two must be changed together.
    if (mRotatePass || metadata.mRotation == 0.0) return false;
    const int quarterTurns = RotateRenderPass::quarterTurnsForDegrees(saturateToInt32(metadata.mRotation));
    if (quarterTurns == 0) return false;
    mRotatePass = new RotateRenderPass(metadata.mWidth, metadata.mHeight, quarterTurns);
    return true;
}

void AVSource::takeRotatedSize(const VideoSourceMetadata& metadata) {
    const int quarterTurns = RotateRenderPass::quarterTurnsForDegrees(saturateToInt32(metadata.mRotation));
    // An odd count swaps the sides: at one or three quarter turns a 1920 x 1080 frame is stored as
    // 1080 x 1920, at two it stays 1920 x 1080. The test relies on a count that is not negative,
    // as -1 % 2 is -1 in C++.
    const bool exchanged = quarterTurns % 2 == 1;
    mWidth = exchanged ? metadata.mHeight : metadata.mWidth;
    mHeight = exchanged ? metadata.mWidth : metadata.mHeight;
}

void AVSource::clampClipRange(double duration) {
    if (!mAssetInfo.hasClipRange()) return;
    // A negative end stands for the end of the media. With a duration of 10, a range of 2 to 15
    // becomes 2 to 10, and a start of 4 with an end of -1 becomes 4 to 10.
    mAssetInfo.mClipStart = timeClamp(mAssetInfo.mClipStart, 0.0, duration);
    mAssetInfo.mClipEnd =
        mAssetInfo.mClipEnd >= 0.0 ? timeClamp(mAssetInfo.mClipEnd, 0.0, duration) : duration;
}

// ---- settings ----

int AVSource::width(bool scaled) const {
    RenderSettings* renderSettings = settings();
    // Without a root there is no scale to apply, so the unscaled size is returned even when scaled
    // is true.
    return scaled && renderSettings ? renderSettings->scaleInt(mWidth) : mWidth;
}

int AVSource::height(bool scaled) const {
    RenderSettings* renderSettings = settings();
    return scaled && renderSettings ? renderSettings->scaleInt(mHeight) : mHeight;
}

void AVSource::setAssetInfo(const ZuReplaceableAssetInfo& info) {
    // The whole record is replaced, including the loop value taken from the render settings at
    // construction. The range is clamped here only for valid video and GIF files; other sources
    // keep it as given.
    mAssetInfo = info;
    if (!mValid || !mAssetInfo.hasClipRange() || mSourceType != kTypeFile) return;
    if (mMediaType != kMediaVideo && mMediaType != kMediaGif) return;
    VideoSourceMetadata* metadata =
        mMediaType == kMediaVideo ? settings()->videoMetadata(mPath) : settings()->gifMetadata(mPath);
    // Missing metadata counts as a duration of 0, which collapses the range to 0 to 0.
    clampClipRange(metadata ? metadata->duration() : 0.0);
}

void AVSource::setFilePath(const std::string& path) {
    if (mSourceType != kTypeFile) return;
    mPath = path;
    // The clip range was meant for the old file, so the record starts anew. release() must come
    // before open(): it drops the old file's texture, provider and rotate pass, which would
    // otherwise go on being used for the new path.
    mAssetInfo = ZuReplaceableAssetInfo(0.0f);
    release(true);
    open();
}

void AVSource::setImageSequence(const std::vector<std::string>& files) {
    if (files.empty() || mMediaType != kMediaImageSequence) return;
    // The list is stored before setFilePath(), because the open() inside it reads mImageFiles to
    // keep the sequence kind and to describe the source to the cache.
    mImageFiles = files;
    setFilePath(files.front());
}

void AVSource::setComp(RenderComp* comp) {
    // A null composition is ignored, so the present one stays in place.
    if (mSourceType != kTypeComp || !comp) return;
    mComp = comp;
    open();
}

void AVSource::setTexture(GLTexture texture) {
    // The previous texture is simply forgotten, not deleted, because it belongs to whoever passed
    // it in.
    if (mSourceType == kTypeTexture) mTexture = texture;
}

TextSourceProvider* AVSource::textSourceProvider() const {
    // The cast holds because a text source's mProvider is only ever set from a TextSourceProvider,
    // in its constructor, in textProvider() or by copying another text source's.
    return mSourceType == kTypeText ? static_cast<TextSourceProvider*>(mProvider) : nullptr;
}

TextSourceProvider* AVSource::textProvider() {
    if (mSourceType != kTypeText) return nullptr;
    // This also remakes the provider after release() deleted it. If creation gives null, the next
    // call tries again.
    if (!mProvider) {
        mProvider = TextSourceProvider::createFromFile(mPath, mRenderManager, 1);
        mOwnsProvider = true;
    }
    return textSourceProvider();
}

TextChangeSet* AVSource::textData() {
    if (mSourceType != kTypeText) return nullptr;
    if (!mTextChanges) mTextChanges = std::make_unique<TextChangeSet>();
    return mTextChanges.get();
}

Vec2 AVSource::textOrigin(bool scaled) {
    // The provider is looked up, not created, so the origin is (0, 0) until something has called
    // textProvider().
    TextSourceProvider* provider = textSourceProvider();
    if (!provider) return Vec2(0.0f, 0.0f);
    const Rect bounds = provider->textBounds();
    RenderSettings* renderSettings = scaled ? settings() : nullptr;
    if (!renderSettings) return bounds.origin();
    return Vec2(renderSettings->scaleFloat(bounds.x()), renderSettings->scaleFloat(bounds.y()));
}

void AVSource::setReverse(bool reverse) {
    if (reverse == mReverse) return;
    mReverse = reverse;
    // The same layer time now maps to another media frame. The values -1 and -1000 stand for no
    // frame yet, so the next preparation does not take the old picture for current.
    mLastFrame = -1;
    mLastTime = -1000.0;
}

// ---- users ----

void AVSource::addUser(RenderLayer* layer) {
    mUsers.insert(layer);
}

void AVSource::removeUser(RenderLayer* layer) {
    mUsers.erase(layer);
    // A layer that is gone must not keep counting as one of the inactive
    // users, or the others could never release the source.
    mInactiveUsers.erase(layer);
}

void AVSource::deactivate(RenderLayer* layer) {
    // With nobody left to wait for, the source is released at once.
    if (mUsers.empty()) {
        release(true);
        return;
    }
    if (mInactiveUsers.size() >= mUsers.size()) return;
    // A layer counts once, and only if it is a user. With users A and B, a first call for A gives
    // 1 of 2 and a repeated one changes nothing; the call for B gives 2 of 2 and releases. Further
    // calls stop at the size check above.
    if (!mUsers.count(layer) || !mInactiveUsers.insert(layer).second) return;
    if (mInactiveUsers.size() == mUsers.size()) release(true);
}

void AVSource::release(bool releaseComp) {
    // An outside texture has no resources of this source behind it, so only the last-frame marks
    // are reset. The texture is dealt with before the provider is deleted, because the provider
    // has to be asked whether it owns it. Repeated calls do no harm: whatever is freed is also set
    // to null or emptied.
    if (mSourceType != kTypeTexture) {
        // A texture the provider hands out is the provider's to delete.
        if (mProvider && mProvider->ownsTexture())
            mTexture = GLTexture();
        else
            deleteTexture();
        const bool fileOrText = mSourceType == kTypeFile || mSourceType == kTypeText;
        if (fileOrText && mProvider && mOwnsProvider) {
            delete mProvider;
            mProvider = nullptr;
        }
        // The cached frames of a composition go with the current one, which
        // is one of them: none may be handed out again once deleted.
        clearFrameCache();
        // The composition is told to release its own resources but is not deleted, and mComp keeps
        // pointing to it for the next frame.
        if (mSourceType == kTypeComp && mComp && releaseComp) mComp->release();
        deleteRotatePass();
        // The wish for planes stays, the GL objects go.
        if (mPlanes) mPlanes->release();
        mHeldFrame.reset();
    }
    mLastFrame = -1;
    mLastTime = -1000.0;
}

// ---- a file that failed ----

std::string AVSource::watchedPath() const {
    // A video sequence has no mPath, so its first item is watched; without items the path is
    // empty.
    if (mMediaType == kMediaVideoSequence)
        return mVideoSequence && !mVideoSequence->mItems.empty() ? mVideoSequence->mItems.front().mPath
                                                                 : std::string();
    return mPath;
}

bool AVSource::noteReadFailure() {
    return mReadFailure.note(watchedPath());
}

bool AVSource::retryChangedFile() {
    if (mSourceType != kTypeFile || !mReadFailure.fileChanged(watchedPath())) return false;
    // What was read of the file when it failed no longer holds.
    RenderSettings* renderSettings = settings();
    const VideoSourceMetadata* known = renderSettings ? renderSettings->findMetadata(mPath) : nullptr;
    // A remembered failure has to be erased before open(), which would otherwise be given the same
    // invalid metadata again. Valid metadata is kept.
    if (known && !known->isValid()) renderSettings->eraseMetadata(mPath);
    // An owned provider was made while the file was in its failed state, so it is dropped and made
    // anew with the next frame. A caller's provider is left alone.
    if (mProvider && mOwnsProvider) {
        delete mProvider;
        mProvider = nullptr;
    }
    // A source that opened well but failed later in decoding keeps its size and kind; resetting
    // the marks is enough to have its frame fetched again.
    if (!mValid) open();
    mLastFrame = -1;
    mLastTime = -1000.0;
    return true;
}

// ---- helpers ----

RenderSettings* AVSource::settings() const {
    return mRenderManager ? mRenderManager->renderSettings() : nullptr;
}

SourceManager* AVSource::cache() const {
    return mRenderManager ? mRenderManager->sourceManager() : nullptr;
}

void AVSource::deleteRotatePass() {
    // The null matters: createRotatePass() takes any other value as an existing pass, and
    // release() may run again.
    delete mRotatePass;
    mRotatePass = nullptr;
}

void AVSource::deleteTexture() {
    if (mTexture.id() != 0 && mSourceType != kTypeTexture) {
        // Cached composition frames are deleted with the cache.
        bool cached = false;
        // A texture that is also in the frame cache is only forgotten here, since
        // clearFrameCache() deletes it and GL may reuse a deleted name for another texture.
        for (const auto& entry : mFrameCache) cached = cached || entry.second.id() == mTexture.id();
        OpenGLSuite* gl = readyOpenGLSuite();
        GLuint id = mTexture.id();
        if (gl && !cached) gl->glDeleteTextures(1, &id);
    }
    mTexture = GLTexture();
}

void AVSource::clearFrameCache() {
    OpenGLSuite* gl = mFrameCache.empty() ? nullptr : readyOpenGLSuite();
    for (const auto& entry : mFrameCache) {
        GLuint id = entry.second.id();
        if (gl && id != 0) gl->glDeleteTextures(1, &id);
        // When the current texture is one of the cached frames, its handle is cleared too, so that
        // no layer draws a deleted name.
        if (id == mTexture.id()) mTexture = GLTexture();
    }
    mFrameCache.clear();
}

std::string AVSource::pathAt(int64_t index) const {
    if (mMediaType != kMediaImageSequence || mImageFiles.empty()) return mPath;
    // The index is held within the list: with three files, index 5 gives the third file and -4 the
    // first.
    if (index < 0) index = 0;
    const auto last = static_cast<int64_t>(mImageFiles.size()) - 1;
    return mImageFiles[static_cast<size_t>(index > last ? last : index)];
}

double AVSource::rootFrameRate() const {
    return mRenderManager ? mRenderManager->frameRate() : 0.0;
}

bool AVSource::hasFrameRateOverride() const {
    // Compared as float with a tolerance, so an override very close to 0 also counts as none.
    return !fuzzyEqual(static_cast<float>(mFrameRateOverride), 0.0f);
}

double AVSource::rateOr(double fallback) const {
    // An override of 25 over a fallback of 30 gives 25; an override of 0 gives 30.
    return hasFrameRateOverride() ? mFrameRateOverride : fallback;
}

void AVSource::takeLoopSetting() {
    // Without a root the source does not loop. The value is only a starting point, which
    // setAssetInfo() overwrites.
    RenderSettings* renderSettings = settings();
    mAssetInfo.mLoop = renderSettings && renderSettings->loopSources() ? 1 : 0;
}

}  // namespace KYVideoEngine::Core
