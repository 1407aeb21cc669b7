// The per-frame half of AVSource: mapping a layer's time into the media,
// fetching the frame of each kind of source, the frame requests of the
// decoded-frame cache, and what the source reports of its time.
#include <cmath>
#include <cstdlib>

#include "Render/Core/TimeFunctions.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLLimits.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/RotateRenderPass.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/BaseVideoSourceProvider.h"
#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/KYPixelData.h"
#include "Render/Media/PixelFormatCodes.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Media/SourceManager.h"
#include "Render/Media/SourcePlanes.h"
#include "Render/Media/TextureUpload.h"
#include "Render/Media/VideoSequenceProvider.h"
#include "Render/Media/VideoSourceProvider.h"
#include "Render/log/corelog.h"
#include "Render/text/TextChangeSet.h"
#include "Render/text/TextSourceProvider.h"

namespace KYVideoEngine::Core {
namespace {

// A layer that plays backwards asks for a time just below the one it is at,
// so that the end of a loop shows the last frame rather than the first.
constexpr double kReverseEpsilon = 1e-5;
// Image sequences that do not loop stop this far before their end.
constexpr double kSequenceEndMargin = 0.001;

// A missing layer counts as playing forwards. This is the direction of the layer; mReverse is the
// source's own, mirrors the time after it is mapped, and can apply together with this one.
bool playsBackwards(const RenderLayer* layer) {
    return layer && layer->isReversed();
}

}  // namespace

// ---- per-frame entry ----

void AVSource::prepareFrame(RenderLayer* layer, const TimeUnit& layerTime, bool render) {
    if (mUsers.empty()) return;
    // Comes before the mValid test, so it also runs for a source that is not valid at the moment.
    retryChangedFile();
    if (!mValid) return;
    // Planes a root took as they were leave the RGBA behind; anything else
    // that shows the frame gets it uploaded and converted.
    if (mHeldFrame && !mayKeepHeldFrame()) uploadHeldFrame();
    // Done before the switch, because a repeat of the same frame returns early there and planes
    // still pending from the last fetch would stay unconverted.
    if (mPlanes && mPlanes->isPending() && !mPlanes->passThrough()) convertPendingPlanes();
    mInactiveUsers.erase(layer);
    const TimeUnit time = offsetTime(layerTime);
    // The number counts frames at the layer's rate, not the media's. A 30 fps video under a 60 fps
    // layer therefore passes the mLastFrame test on every layer frame, and repeats of one decoded
    // frame have to be caught further down.
    const int64_t frame = time.frame();
    switch (mSourceType) {
        case kTypeFile:
            if (frame == mLastFrame) return;
            fetchFrame(layer, time);
            break;
        case kTypeText: {
            // The same frame again is drawn again only for changes still
            // waiting: the provider's own, or the source's not handed over.
            const bool changesWaiting = mTextChanges && mTextChanges->changeBits() != 0;
            const TextSourceProvider* provider = textSourceProvider();
            if (frame == mLastFrame && !changesWaiting && (!provider || !provider->isDirty())) return;
            fetchTextFrame(layer, time);
            break;
        }
        case kTypeComp: {
            if (!mComp) return;
            // Read here and passed on, because fetchCompFrame clears the flag at its end.
            const bool dirty = mComp->isDirty();
            if (!dirty && frame == mLastFrame) return;
            fetchCompFrame(layer, time, dirty, render);
            break;
        }
        // mLastFrame is not recorded for a solid. What stops a second drawing is the test for an
        // existing texture in fetchSolidFrame.
        case kTypeSolid:
            if (frame != mLastFrame) fetchSolidFrame();
            return;
        case kTypeProvider:
            // Counts its frames in mLastFrame itself.
            fetchProviderFrame(time);
            return;
        default:
            // Outside textures show what they were given.
            return;
    }
    // Reached by files, texts and compositions, whether or not the fetch brought a picture: the
    // same frame number is then not fetched again just because it failed.
    mLastFrame = frame;
}

TimeUnit AVSource::offsetTime(const TimeUnit& layerTime) const {
    return TimeUnit(layerTime.seconds() + mTimeOffset, layerTime.rate());
}

void AVSource::fetchFrame(RenderLayer* layer, const TimeUnit& time) {
    switch (mMediaType) {
        case kMediaVideo:
        case kMediaVideoSequence:
            fetchVideoFrame(layer, time);
            break;
        case kMediaImage:
            fetchImageFrame(time);
            break;
        case kMediaImageSequence:
            fetchImageSequenceFrame(layer, time);
            break;
        case kMediaGif:
            fetchGifFrame(layer, time);
            break;
        default:
            break;
    }
}

// ---- time mapping ----

TimeUnit AVSource::mapMediaTime(RenderLayer* layer, const TimeUnit& time,
                                VideoSourceMetadata metadata) const {
    const double rate = metadata.frameRate();
    const double duration = metadata.duration();
    // An override of 60 on a media of 30 fps gives 2, so a loop runs through twice as fast. A
    // media rate of zero would make the division meaningless and leaves the ratio at 1.
    const double ratio = hasFrameRateOverride() && rate > 0.0 ? mFrameRateOverride / rate : 1.0;
    // Playing backwards at exactly 3 s in a loop of 3 s would wrap to 0, the first frame; with the
    // epsilon it is 2.99999, within the last one.
    const double eps = playsBackwards(layer) ? kReverseEpsilon : 0.0;
    double start = 0.0;
    double length = duration;
    // From here on length is that of the clip and start is added after looping or clamping. With a
    // clip from 2 to 5 s, a looping source at 4 s gives 4 mod 3 = 1, plus 2, so 3 s in the media.
    if (mAssetInfo.hasClipRange()) {
        start = mAssetInfo.mClipStart;
        length = mAssetInfo.mClipEnd - mAssetInfo.mClipStart;
    }
    double seconds = start;
    if (mAssetInfo.isLoop()) {
        // A media without length has nothing to loop over: its start.
        if (length > 0.0) seconds = timeMod(time.seconds() * ratio - eps, length, true) + start;
    } else {
        // The override speeds up looping sources only.
        seconds = timeClamp(time.seconds() - eps, 0.0, length) + start;
    }
    // Mirrors within the clip. Since seconds already contains start, start is added twice to get
    // back into range: for the clip from 2 to 5 s, 3 s becomes 3 - 3 + 4 = 4 s.
    if (mReverse) seconds = length - seconds + 2.0 * start;
    return TimeUnit(seconds, rate);
}

// Returns the position in mImageFiles, or -1 when there are no files or no usable rate; both
// callers test for a negative result before using it.
int64_t AVSource::imageSequenceIndex(RenderLayer* layer, const TimeUnit& time) const {
    const auto count = static_cast<int64_t>(mImageFiles.size());
    if (count == 0) return -1;
    double fps = mFrameRateOverride;
    // Without an override the sequence runs at the rate of the composition the layer is in, and
    // without such a composition at the root's rate, one file per frame.
    if (fuzzyEqual(static_cast<float>(fps), 0.0f)) {
        fps = layer && layer->parentComp() ? layer->parentComp()->frameRate() : rootFrameRate();
    }
    // Written as a negation so that a NaN is turned away along with zero and negative rates; the
    // division below needs a positive rate.
    if (!(fps > 0.0)) return -1;
    const double length = static_cast<double>(count) / fps;
    const bool backwards = playsBackwards(layer);
    const double eps = backwards ? kReverseEpsilon : 0.0;
    double seconds = time.seconds();
    // Ten files at 5 fps last 2 s. Without looping the time stops at 1.999 s, which is still in
    // slot 9; at 2 s it would be slot 10, and the modulo further down would turn that into the
    // first file.
    if (mAssetInfo.isLoop())
        seconds = timeMod(seconds - eps, length, true);
    else
        seconds = timeClamp(seconds - eps, 0.0, length - kSequenceEndMargin);
    // Backwards the slot is found by rounding down. With ten files at 5 fps, 2 s less the epsilon
    // is 1.99999 s, times 5 is 9.99995, and the floor gives 9, the last file. The small term added
    // back absorbs rounding in the product.
    int64_t index = backwards ? static_cast<int64_t>(std::floor(seconds * fps + kReverseEpsilon))
                              : secondsToFrame(seconds, fps, false);
    // The remainder of a negative number is negative in C++, so it is lifted back into range: with
    // ten files, -1 becomes 9.
    index %= count;
    if (index < 0) index += count;
    // Backwards, the first slot shows the last file and the last slot the
    // first one.
    if (mReverse) index = count - 1 - index;
    return index;
}

// Needs mComp, which both callers test first. Unlike mapMediaTime, it applies the rate override
// without looping too, and it uses neither the clip range nor the layer's direction.
TimeUnit AVSource::mapCompTime(const TimeUnit& time) const {
    const double rate = mComp->frameRate();
    const double ratio = hasFrameRateOverride() && rate > 0.0 ? mFrameRateOverride / rate : 1.0;
    TimeUnit mapped(time.seconds() * ratio, rate);
    const double duration = mComp->durationSeconds();
    if (mAssetInfo.isLoop() && duration > 0.0)
        mapped = TimeUnit(timeMod(mapped.seconds(), duration, true), rate);
    // Mirrored over the whole duration: in a composition of 10 s, 3 s becomes 7 s.
    if (mReverse) mapped = TimeUnit(duration - mapped.seconds(), rate);
    return mapped;
}

// ---- fetch by kind ----

bool AVSource::uploadCachedFrame(double seconds, bool onlyNewTimes, uint32_t externalFormat) {
    // Callers test cache() first. The result is false only when the cache has no frame; true
    // covers a frame uploaded now, one kept in mHeldFrame, and one that was already showing.
    const std::shared_ptr<KYPixelData> pixels = cache()->frameAt(mKey, seconds);
    if (!pixels) {
        mHeldFrame.reset();
        return false;
    }
    // The time compared is that of the decoded frame, not the one asked for, so several requests
    // that fall on one frame upload it once. Image sequences pass false, because they keep a file
    // index in mLastTime.
    if (onlyNewTimes) {
        if (timeEqual(pixels->time().seconds(), mLastTime, true)) return true;
        mLastTime = pixels->time().seconds();
    }
    // Placed after the return for an equal time: a held frame that is still the current one must
    // not be dropped there.
    mHeldFrame.reset();
    if (pixels->pixelFormat() == kPixelFormatYUV420P) {
        // A root that may take the frame from memory finds it here; it is
        // uploaded only if the root does not.
        if (!pixels->rowsBottomUp() && mayHoldPlanes(pixels->width(), pixels->height())) {
            mHeldFrame = pixels;
            return true;
        }
        uploadPlanes(*pixels);
        // A turned picture is turned from its RGBA.
        if (mRotatePass) convertPendingPlanes();
    } else {
        // A held picture leaves mTexture with the previous contents until a root takes the frame
        // or uploadHeldFrame runs.
        if (mayHoldPicture(*pixels, externalFormat)) {
            mHeldFrame = pixels;
            return true;
        }
        uploadPixelData(pixels.get(), mTexture, &mTextureWidth, &mTextureHeight, externalFormat, GL_RGBA);
    }
    if (mRotatePass) renderRotated(nullptr);
    return true;
}

void AVSource::fetchVideoFrame(RenderLayer* layer, const TimeUnit& time) {
    if (cache()) {
        const VideoSourceMetadata metadata =
            mMediaType == kMediaVideoSequence ? sequenceMetadata() : *settings()->videoMetadata(mPath);
        // Has to come before the upload, which reads mRotatePass to decide whether the frame may
        // be held and whether it must be turned.
        createRotatePass(metadata);
        const TimeUnit mapped = mapMediaTime(layer, time, metadata);
        if (!uploadCachedFrame(mapped.seconds(), true, GL_RGBA)) {
            // Nothing to show: the layer falls back to the blank, and the
            // next frame the cache delivers is uploaded whatever its time;
            // the cache says why, and the frame is asked for again once the
            // file changed.
            deleteTexture();
            mLastTime = -1000.0;
            noteReadFailure();
            return;
        }
        mReadFailure.clear();
        return;
    }
    // Without a cache the source decodes for itself, with a provider made at the first fetch and
    // kept for the following ones.
    if (!mProvider) {
        // The render root's context handle means nothing to the providers.
        if (mMediaType == kMediaVideoSequence) {
            if (!mVideoSequence) return;
            mProvider = new VideoSequenceProvider(*mVideoSequence, nullptr, mSequenceDelegate);
        } else {
            mProvider = new VideoSourceProvider(pathAt(0), nullptr);
        }
        // mProvider is a plain pointer, so this flag is what records that the source made the
        // provider itself.
        mOwnsProvider = true;
    }
    if (!mProvider->isValid()) {
        // Said once; the decoder is made again once the file changed.
        if (noteReadFailure()) logError("Video not find or unsupport video format : %s", mPath.c_str());
        return;
    }
    mReadFailure.clear();
    const VideoSourceMetadata metadata = *mProvider->metadata();
    createRotatePass(metadata);
    const TimeUnit mapped = mapMediaTime(layer, time, metadata);
    // When the seek fails nothing is uploaded, and the texture keeps the picture it had.
    if (!mProvider->seekTo(mRenderManager, mapped)) return;
    // The RGBA upload is the fallback both when planes are not wanted and when the provider has
    // none to give for this frame.
    if (!uploadProviderPlanes()) mProvider->uploadTexture(mRenderManager, mTexture);
    if (mRotatePass) renderRotated(layer);
}

bool AVSource::uploadProviderPlanes() {
    // The provider has moved to a new frame, so one held from before is out of date whichever way
    // this one is uploaded.
    mHeldFrame.reset();
    if (!mPlanes || !mPlanes->wanted()) return false;
    YuvColorSpace colour;
    // The buffer belongs to this method and is released with std::free. Once fill succeeds it is
    // no longer freed here, as the frame holds it from then on; if fill fails, the upload below
    // still uses it.
    uint8_t* packed = mProvider->copyPlanes(colour);
    if (!packed) return false;
    const VideoSourceMetadata& metadata = *mProvider->metadata();
    if (mayHoldPlanes(metadata.mWidth, metadata.mHeight)) {
        // Kept as the cache keeps its frames, for a root to take from memory.
        auto frame = std::make_shared<KYPixelData>();
        if (frame->fill(packed, metadata.mWidth, metadata.mHeight, kPixelFormatYUV420P,
                        mProvider->currentTime(), false, colour)) {
            mHeldFrame = std::move(frame);
            return true;
        }
    }
    mPlanes->upload(packed, Yuv420Layout{metadata.mWidth, metadata.mHeight}, colour, mTexture, mTextureWidth,
                    mTextureHeight);
    std::free(packed);
    return true;
}

void AVSource::uploadPlanes(const KYPixelData& pixels) {
    // The cache can deliver a planar frame though setPlanesWanted was never called, so the planes
    // are made on demand.
    if (!mPlanes) mPlanes = std::make_unique<SourcePlanes>();
    mPlanes->upload(pixels.pixels(), Yuv420Layout{pixels.width(), pixels.height()}, pixels.colour(), mTexture,
                    mTextureWidth, mTextureHeight);
}

// The first frame after the texture was released, or after the size changed, is thus uploaded, and
// only later ones of the same size can be held. A source with a rotate pass never holds, because
// the turning reads the uploaded texture.
bool AVSource::mayHoldPlanes(int32_t width, int32_t height) const {
    // Only over a texture of the frame's size, so that what reads the
    // texture before the root decides finds the one it always had.
    const bool sameTexture = mTexture.id() != 0 && mTextureWidth == width && mTextureHeight == height;
    return sameTexture && !mRotatePass && mPlanes && mPlanes->passThrough();
}

bool AVSource::mayHoldPicture(const KYPixelData& pixels, uint32_t externalFormat) const {
    // Only over a texture of the frame's size, as for planes; the rows the
    // way a target holds them, so that the root's upload is the copy.
    const bool sameTexture =
        mTexture.id() != 0 && mTextureWidth == pixels.width() && mTextureHeight == pixels.height();
    // Still images and image sequences ask for GL_BGRA, so their RGBA pictures are uploaded at
    // once; only videos and GIFs can get past this test.
    return mPicturePassThrough && sameTexture && !mRotatePass && externalFormat == GL_RGBA &&
           pixels.pixelFormat() == kPixelFormatRGBA && pixels.rowsBottomUp();
}

// Asks only whether holding is still permitted, since the permission may have been withdrawn after
// the frame was stored; size and rotation were tested when it was taken.
bool AVSource::mayKeepHeldFrame() const {
    if (!mHeldFrame) return false;
    if (mHeldFrame->pixelFormat() == kPixelFormatYUV420P) return mPlanes && mPlanes->passThrough();
    return mPicturePassThrough;
}

void AVSource::uploadHeldFrame() {
    if (!mHeldFrame) return;
    // Moved into a local first: the member is empty from here on, while the pixels stay alive
    // until the upload is done.
    const std::shared_ptr<const KYPixelData> frame = std::move(mHeldFrame);
    mHeldFrame.reset();
    if (frame->pixelFormat() == kPixelFormatYUV420P) {
        uploadPlanes(*frame);
        return;
    }
    // GL_RGBA can be fixed here, because mayHoldPicture lets no other format through.
    uploadPixelData(frame.get(), mTexture, &mTextureWidth, &mTextureHeight, GL_RGBA, GL_RGBA);
}

void AVSource::setPlanesPassThrough(bool allowed) {
    // Without mPlanes the permission is not remembered, so it has to be given after
    // setPlanesWanted(true) or the first planar frame has created them.
    if (mPlanes) mPlanes->setPassThrough(allowed);
}

void AVSource::setPlanesWanted(bool wanted) {
    if (!mPlanes) {
        if (!wanted) return;
        mPlanes = std::make_unique<SourcePlanes>();
    }
    // An earlier refusal wins over a new wish, so a source that refused its planes does not ask
    // the cache for them again.
    if (mPlanes->refused()) wanted = false;
    if (mPlanes->wanted() == wanted) return;
    mPlanes->setWanted(wanted);
    if (SourceManager* frames = cache()) frames->setPlanesWanted(mKey, wanted);
}

void AVSource::setRowsBottomUpWanted(bool wanted) {
    // The cache is told only when the wish changes, so this can be called at every frame. The wish
    // is stored even when there is no cache to tell.
    if (mRowsBottomUpWanted == wanted) return;
    mRowsBottomUpWanted = wanted;
    if (SourceManager* frames = cache()) frames->setRowsBottomUpWanted(mKey, wanted);
}

void AVSource::refusePlanes() {
    if (!mPlanes) return;
    // The refusal is kept in mPlanes, where setPlanesWanted finds it later; the cache is told as
    // well, so that it stops delivering planes for this key.
    mPlanes->refuse();
    if (SourceManager* frames = cache()) frames->setPlanesWanted(mKey, false);
}

void AVSource::convertPendingPlanes() {
    if (mPlanes) mPlanes->convertPending(mTexture);
}

void AVSource::renderRotated(RenderLayer* layer) {
    // Callers make sure that mRotatePass exists and that mTexture already holds the RGBA of the
    // frame. Without a layer, the target to return to is looked up through the render manager.
    GLFrameBufferManager* buffers = layer ? layer->frameBufferManager() : nullptr;
    if (!buffers && mRenderManager) buffers = mRenderManager->frameBufferManager();
    GLRenderDestination* current = buffers ? buffers->current() : nullptr;
    mRotatePass->render(mTexture, TimeUnit());
    // The pass draws in the middle of a frame; binding the earlier target again lets the drawing
    // around it go on where it was.
    if (current) current->bind();
}

void AVSource::fetchImageFrame(const TimeUnit& time) {
    // A still image is uploaded once per release.
    if (!mTexture.isEmpty()) return;
    if (cache()) {
        // The time 0.0 must match the one collectFrameRequests files for a still image, as that is
        // the frame the cache was asked for.
        uploadCachedFrame(0.0, false, GL_BGRA);
    } else if (mPath.empty() && mImageData) {
        uploadImageData(mImageData.get(), mImageDataSize, mTexture, nullptr, nullptr);
    } else if (!mReadFailure.failed()) {
        // A file that could not be read is read again once it changed, not
        // at every frame.
        uploadImageFile(pathAt(time.frame()), mTexture, nullptr, nullptr);
        if (mTexture.isEmpty()) noteReadFailure();
    }
}

void AVSource::fetchImageSequenceFrame(RenderLayer* layer, const TimeUnit& time) {
    const int64_t index = imageSequenceIndex(layer, time);
    // mLastTime holds the index of the file on show, not a time. With 5 files a second under a 60
    // fps layer, twelve frames in a row give the same index and only the first one loads.
    if (index < 0 || static_cast<double>(index) == std::round(mLastTime)) return;
    if (cache())
        uploadCachedFrame(static_cast<double>(index), false, GL_BGRA);
    else
        uploadImageFile(pathAt(index), mTexture, &mTextureWidth, &mTextureHeight);
    mLastTime = static_cast<double>(index);
}

void AVSource::fetchGifFrame(RenderLayer* layer, const TimeUnit& time) {
    if (cache()) {
        // Without a frame the GIF keeps what it shows.
        uploadCachedFrame(mapMediaTime(layer, time, *settings()->gifMetadata(mPath)).seconds(), true,
                          GL_RGBA);
        return;
    }
    if (!mProvider) {
        mProvider = new GifSourceProvider(pathAt(0), true);
        mOwnsProvider = true;
    }
    if (!mProvider->isValid()) {
        if (noteReadFailure()) logError("Gif(%s) not valid", mPath.c_str());
        return;
    }
    mReadFailure.clear();
    const TimeUnit mapped = mapMediaTime(layer, time, *mProvider->metadata());
    if (mProvider->seekTo(mRenderManager, mapped)) mProvider->uploadTexture(mRenderManager, mTexture);
}

void AVSource::fetchSolidFrame() {
    if (!mTexture.isEmpty() || !mRenderManager) return;
    // Copies, because holdTextureSize may reduce them; the log line calls width and height again
    // to report the size that was asked for.
    int w = width(true);
    int h = height(true);
    OpenGLSuite* gl = readyOpenGLSuite();
    GLFrameBufferManager* buffers = mRenderManager->frameBufferManager();
    // A solid without area has no picture to make.
    if (!gl || !buffers || w <= 0 || h <= 0) return;
    // The size comes from a package's asset: past the driver's largest
    // texture it is made at that (one colour, stretched over the layer).
    if (holdTextureSize(gl, w, h)) {
        logWarn("Solid source %s of %d x %d is past the driver's largest texture; made at %d x %d",
                mKey.c_str(), width(true), height(true), w, h);
    }
    const uint32_t id = createBlankTexture(w, h, true);
    {
        // The destination is a local that the manager knows by pointer, so it has to be popped
        // before the block ends.
        GLRenderDestination destination(w, h, static_cast<int>(id), false, -1);
        buffers->push(&destination);
        gl->glClearColor(mSolidColor.r(), mSolidColor.g(), mSolidColor.b(), mSolidColor.a());
        gl->glClear(GL_COLOR_BUFFER_BIT);
        buffers->pop(false);
        mTexture = destination.texture();
    }
}

void AVSource::fetchCompFrame(RenderLayer* layer, const TimeUnit& time, bool dirty, bool render) {
    // Read before the time is set, as the test further down compares the frame the composition was
    // at with the one it moves to.
    const TimeUnit previous = mComp->currentTime();
    mComp->setCurrentTime(mapCompTime(time));
    mComp->setHostLayer(layer);
    if (render) {
        if (mFrameCacheEnabled) {
            // The key is the frame after looping, so later rounds find the textures of the first.
            // In a looping composition of 2 s at 30 fps, 2.5 s maps to 0.5 s and finds frame 15
            // again.
            const int64_t frame = mComp->currentTime().frame();
            const auto cached = mFrameCache.find(frame);
            if (!dirty && cached != mFrameCache.end()) {
                mTexture = cached->second;
            } else {
                // A changed composition is drawn again into the texture this frame already had, so
                // no second one is made for it.
                renderCompInto(cached != mFrameCache.end() ? cached->second : GLTexture());
                if (!mTexture.isEmpty()) mFrameCache[frame] = mTexture;
            }
        } else if (dirty || !mComp->destination() || previous.frame() != mComp->currentTime().frame()) {
            // Without the frame cache the picture stays in the composition's own target, where
            // texture() reads it. A composition of 10 fps under a 30 fps layer is drawn once for
            // three layer frames, unless it is dirty.
            mComp->render(GLTexture(), mComp->currentTime());
        }
    }
    mComp->setDirty(false);
}

void AVSource::renderCompInto(GLTexture target) {
    // The composition draws into its own target, which the next frame overwrites; the copy below
    // gives each cached frame a texture of its own.
    mComp->render(GLTexture(), mComp->currentTime());
    GLRenderDestination* destination = mComp->destination();
    GLFrameBufferManager* buffers = mComp->frameBufferManager();
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!destination || !buffers || !gl) return;
    // The composition's own target, held to the driver's largest texture.
    const int w = destination->width();
    const int h = destination->height();
    if (target.isEmpty()) target = GLTexture(createBlankTexture(w, h, true), false);
    // glCopyTexSubImage2D reads from the bound framebuffer, so the composition's target must be
    // current during the copy.
    buffers->push(destination);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, target.id());
    gl->glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    buffers->pop(false);
    // The copy keeps the order of the rows, so the texture has to carry the flip flag of the
    // composition's output.
    mTexture = GLTexture(target.id(), mComp->outputTexture().isFlipped());
}

void AVSource::fetchProviderFrame(const TimeUnit& time) {
    if (!mProvider) return;
    VideoSourceMetadata metadata = *mProvider->metadata();
    if (metadata.frameCount() == 0) {
        // No known length: played frame by frame, from the start again when
        // the provider cannot go on.
        bool ok = mProvider->seekTo(mRenderManager, time);
        if (!ok) {
            // The braces with int64_t select the constructor that takes a frame number, not the
            // one that takes seconds.
            ok = mProvider->seekTo(mRenderManager, TimeUnit(int64_t{0}, metadata.frameRate()));
            mLastFrame = 0;
        }
        if (ok) {
            // Here mLastFrame is a counter of frames shown and not the layer's frame; after a
            // restart it goes from 0 to 1.
            ++mLastFrame;
            mProvider->uploadTexture(mRenderManager, mTexture);
        }
        return;
    }
    if (!mProvider->isValid()) {
        logError("Video not find or unsupported video format");
        return;
    }
    createRotatePass(metadata);
    const double rate = metadata.frameRate();
    const double ratio = hasFrameRateOverride() && rate > 0.0 ? mFrameRateOverride / rate : 1.0;
    // The override counts without looping as well. A provider of 25 fps and 10 s with an override
    // of 50 has a ratio of 2: at 6 s it is asked for 12 s, which a loop wraps to 2 s.
    TimeUnit mapped(time.seconds() * ratio, rate);
    const double duration = metadata.duration();
    if (mAssetInfo.isLoop() && duration > 0.0)
        mapped = TimeUnit(timeMod(mapped.seconds(), duration, true), rate);
    if (!mProvider->seekTo(mRenderManager, mapped)) return;
    mProvider->uploadTexture(mRenderManager, mTexture);
    if (mRotatePass) renderRotated(nullptr);
}

void AVSource::fetchTextFrame(RenderLayer* /*layer*/, const TimeUnit& time) {
    if (!mProvider) {
        mProvider = TextSourceProvider::createFromFile(mPath, mRenderManager, mTextMode);
        mOwnsProvider = true;
    }
    TextSourceProvider* provider = textSourceProvider();
    // Applied before the seek so that this very frame shows them, and cleared so that prepareFrame
    // does not take them for changes still waiting.
    if (mTextChanges) {
        provider->applyChanges(mTextChanges.get());
        mTextChanges->clear();
    }
    provider->seekTo(mRenderManager, time);
    provider->uploadTexture(mRenderManager, mTexture);
    // The source's size follows the text and is read after the frame was made. Fractions are cut
    // off: a width of 120.7 becomes 120.
    const Rect bounds = provider->textBounds();
    mWidth = static_cast<int32_t>(bounds.width());
    mHeight = static_cast<int32_t>(bounds.height());
}

// ---- what layers read ----

GLTexture AVSource::texture() {
    const GLTexture blank = mRenderManager ? mRenderManager->blankTexture() : GLTexture();
    if (mSourceType == kTypeComp && mComp) {
        // With the frame cache on but still empty, the composition's own output is shown, as it is
        // with the cache off.
        if (!mFrameCacheEnabled || mFrameCache.empty()) return mComp->outputTexture();
        return mTexture.isEmpty() ? blank : mTexture;
    }
    // Until the rotate pass has a result, the unturned texture or the blank is returned.
    if (mRotatePass) {
        const GLTexture turned = mRotatePass->resultTexture();
        if (!turned.isEmpty()) return turned;
    }
    return mTexture.isEmpty() ? blank : mTexture;
}

void AVSource::setFrameCache(bool on) {
    mFrameCacheEnabled = on;
    if (on) return;
    clearFrameCache();
    // mTexture may be one of the textures that were just cleared from the cache, so it is let go
    // as well.
    mTexture = GLTexture();
}

void AVSource::collectFrameRequests(RenderLayer* layer, const TimeUnit& layerTime,
                                    FrameRequestMap& requests) {
    if (!mValid) return;
    // Offset and mapping have to be the same as in the fetch methods, otherwise the cache would
    // prepare other frames than uploadCachedFrame asks for.
    const TimeUnit time = offsetTime(layerTime);
    double request = 0.0;
    if (mSourceType == kTypeComp) {
        if (!mComp) return;
        // The time is set only to read back what the composition makes of it, then restored:
        // fetchCompFrame compares against the current time to decide whether to draw.
        const TimeUnit saved = mComp->currentTime();
        mComp->setCurrentTime(mapCompTime(time));
        const TimeUnit mapped = mComp->currentTime();
        mComp->setCurrentTime(saved);
        mComp->collectSourceFrames(mapped, requests);
        return;
    }
    // Text, solids, providers and outside textures do not take their frames from the cache and
    // request nothing.
    if (mSourceType != kTypeFile) return;
    switch (mMediaType) {
        case kMediaVideo:
            request = mapMediaTime(layer, time, *settings()->videoMetadata(mPath)).seconds();
            break;
        case kMediaVideoSequence: {
            // Only duration and rate are filled in, the two values mapMediaTime reads.
            VideoSourceMetadata metadata;
            if (mVideoSequence) {
                metadata.mDuration = mVideoSequence->totalDuration();
                metadata.mFrameRate = mVideoSequence->mFps;
            }
            request = mapMediaTime(layer, time, metadata).seconds();
            break;
        }
        case kMediaImage:
            request = 0.0;
            break;
        case kMediaImageSequence: {
            const int64_t index = imageSequenceIndex(layer, time);
            if (index < 0) return;
            request = static_cast<double>(index);
            break;
        }
        case kMediaGif:
            request = mapMediaTime(layer, time, *settings()->gifMetadata(mPath)).seconds();
            break;
        default:
            return;
    }
    // Requests for one key add up, so several layers showing the same source each leave their time
    // here, equal ones included.
    requests[mKey].push_back(request);
}

TimeUnit AVSource::duration() const {
    // An invalid source reports an empty time. Otherwise this is the length of one pass, without
    // looping, the time offset or the rate override.
    if (!mValid) return TimeUnit();
    const double rootRate = rootFrameRate();
    switch (mSourceType) {
        case kTypeFile:
            break;
        case kTypeComp:
            if (!mComp) return TimeUnit(int64_t{1}, rootRate);
            return TimeUnit(mComp->durationSeconds(), rateOr(mComp->frameRate()));
        case kTypeProvider: {
            if (!mProvider) return TimeUnit(int64_t{1}, rootRate);
            VideoSourceMetadata metadata = *mProvider->metadata();
            return TimeUnit(metadata.duration(), rateOr(metadata.frameRate()));
        }
        default:
            return TimeUnit(int64_t{1}, rateOr(rootRate));
    }
    // A clip range replaces the length of videos, GIFs and video sequences: from 2 to 5 s the
    // source lasts 3 s. Images and image sequences take no notice of it.
    const bool clipped = mAssetInfo.hasClipRange();
    const double clipLength = mAssetInfo.mClipEnd - mAssetInfo.mClipStart;
    switch (mMediaType) {
        case kMediaVideo:
        case kMediaGif: {
            VideoSourceMetadata metadata;
            if (mProvider)
                metadata = *mProvider->metadata();
            else if (mMediaType == kMediaVideo)
                metadata = *settings()->videoMetadata(mPath);
            else
                metadata = *settings()->gifMetadata(mPath);
            return TimeUnit(clipped ? clipLength : metadata.duration(), rateOr(metadata.frameRate()));
        }
        case kMediaVideoSequence: {
            const double seconds = clipped          ? clipLength
                                   : mVideoSequence ? mVideoSequence->totalDuration()
                                                    : 0.0;
            return TimeUnit(seconds, rateOr(mVideoSequence ? mVideoSequence->mFps : rootRate));
        }
        case kMediaImageSequence:
            // Given as a number of frames, one per file: 50 files at a root rate of 25 fps last 2
            // s.
            return TimeUnit(static_cast<int64_t>(mImageFiles.size()), rateOr(rootRate));
        case kMediaImage:
            return TimeUnit(int64_t{1}, rootRate);
        default:
            return TimeUnit(int64_t{1}, rateOr(rootRate));
    }
}

bool AVSource::isAnimated() const {
    switch (mSourceType) {
        case kTypeFile:
            if (mMediaType == kMediaImage) return false;
            // A sequence of a single file shows the same picture throughout and counts as still.
            if (mMediaType == kMediaImageSequence) return mImageFiles.size() > 1;
            return mMediaType == kMediaVideo || mMediaType == kMediaGif || mMediaType == kMediaVideoSequence;
        case kTypeComp:
            return mComp && mComp->isAnimated();
        case kTypeProvider:
        case kTypeText:
            return true;
        default:
            return false;
    }
}

double AVSource::sourceFrameRate() const {
    // Zero stands for an invalid source, so a caller must test the result before dividing by it.
    if (!mValid) return 0.0;
    const double rootRate = rootFrameRate();
    switch (mSourceType) {
        case kTypeFile:
            break;
        case kTypeComp:
            return mComp ? mComp->frameRate() : rootRate;
        case kTypeProvider:
            return mProvider ? mProvider->metadata()->frameRate() : rootRate;
        default:
            return rootRate;
    }
    switch (mMediaType) {
        case kMediaVideoSequence:
            return mVideoSequence ? mVideoSequence->mFps : rootRate;
        case kMediaVideo:
            return mProvider ? mProvider->metadata()->frameRate()
                             : settings()->videoMetadata(mPath)->frameRate();
        case kMediaGif:
            return mProvider ? mProvider->metadata()->frameRate()
                             : settings()->gifMetadata(mPath)->frameRate();
        // Still images and image sequences have no rate of their own in the file and report the
        // root's.
        default:
            return rootRate;
    }
}

}  // namespace KYVideoEngine::Core
