/*
 * Maps a time on the sequence's timeline to one item and an offset within it, and plays that item
 * through a VideoSourceProvider. Construction only builds the metadata and the table of start
 * times; the first seek opens the first reader. Both nextFrame and seekTo go through
 * seekToSeconds, which changes items when needed, and uploadTexture then draws the frame that the
 * seek left current. The GL texture outlives the single items and is given new storage when their
 * size changes.
 */
#include "Render/Media/VideoSequenceProvider.h"

#include <iterator>

#include "Render/Core/FileUtils.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/PixelFormatCodes.h"

namespace KYVideoEngine::Core {

VideoSequenceProvider::VideoSequenceProvider(const VideoSequenceData& sequence, void* contextHandle,
                                             VideoSequenceDelegate* delegate)
    : mContextHandle(contextHandle), mSequence(sequence), mDelegate(delegate) {
    // Runs in the body because it reads the sequence and the context handle set above.
    mValid = prepare();
}

VideoSequenceProvider::~VideoSequenceProvider() {
    if (!mTexture.isEmpty()) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) {
            GLuint id = mTexture.id();
            gl->glDeleteTextures(1, &id);
        }
    }
    // The reader closes its file before the delegate hears of the end. The last item gets no
    // releaseItem, just this close, so the delegate has to outlive the provider.
    mCurrent.reset();
    if (mDelegate) mDelegate->close();
}

bool VideoSequenceProvider::prepare() {
    if (mSequence.mItems.empty()) return false;
    // One missing value is enough to take the first file's metadata whole, including its rotation;
    // otherwise no file is opened here.
    if (mSequence.mWidth <= 0 || mSequence.mHeight <= 0 || mSequence.mFps <= 0.0) {
        const std::string& first = mSequence.mItems.front().mPath;
        if (isReadableFile(first.c_str())) mMetadata = *VideoSourceProvider(first, mContextHandle).metadata();
        if (!mMetadata.isValid()) return false;
    } else {
        mMetadata.mWidth = mSequence.mWidth;
        mMetadata.mHeight = mSequence.mHeight;
        mMetadata.mFrameRate = mSequence.mFps;
        mMetadata.mRotation = mSequence.mRotate;
        mMetadata.mValid = true;
    }
    mMetadata.mDuration = 0.0;
    for (const VideoData& item : mSequence.mItems) {
        // Items lasting 2, 3 and 4 seconds get the keys 0, 2 and 5, and the total becomes 9. An
        // item of duration 0 shares its key with the next one, which replaces it.
        mItemStarts[mMetadata.mDuration] = item;
        mMetadata.mDuration += item.mDuration;
    }
    return true;
}

bool VideoSequenceProvider::nextFrame(RenderManager* context) {
    return seekToSeconds(context, mCurrentTime + 1.0 / mMetadata.frameRate());
}

bool VideoSequenceProvider::seekTo(RenderManager* context, const TimeUnit& time) {
    return seekToSeconds(context, time.seconds());
}

bool VideoSequenceProvider::seekToSeconds(RenderManager* context, double seconds) {
    if (mItemStarts.empty()) return false;
    // With starts 0, 2 and 5, a seek to 3.5 finds 5 and steps back to the item at 2, offset 1.5; a
    // seek to exactly 2 gives that item at offset 0. A time before the first start plays the first
    // item from 0, and one past the end stays in the last item.
    auto after = mItemStarts.upper_bound(seconds);
    auto item = after == mItemStarts.begin() ? after : std::prev(after);
    const double offset = after == mItemStarts.begin() ? 0.0 : seconds - item->first;
    // Neighbouring items with the same path keep the reader open. An item that failed to open is
    // tried again on the next seek.
    if (item->second.mPath != mCurrentItemPath || !mCurrent) openItem(item->second, offset);
    mCurrentTime = seconds;
    // An item that could not be opened is no failure: the position has moved on, so nextFrame can
    // play past the gap.
    if (!mCurrent) return true;
    return mCurrent->seekTo(context, TimeUnit(offset, mMetadata.frameRate()));
}

void VideoSequenceProvider::openItem(const VideoData& item, double offset) {
    // The reader goes first, so that the file is closed when the delegate releases it. Clearing
    // both paths afterwards keeps a failed open from releasing the same file twice.
    mCurrent.reset();
    if (mDelegate && !mCurrentPath.empty()) mDelegate->releaseItem(mCurrentPath);
    mCurrentPath.clear();
    mCurrentItemPath.clear();
    // A copy, since the delegate may rewrite it; comparisons in seekToSeconds need the item's own
    // path.
    std::string path = item.mPath;
    const bool ready = mDelegate ? mDelegate->prepareItem(path, offset) : true;
    if (!ready || !isReadableFile(path.c_str())) return;
    // Recorded before the metadata is checked, so a file that turns out not to be playable is
    // still released when the next item opens.
    mCurrentPath = path;
    mCurrentItemPath = item.mPath;
    auto provider = std::make_unique<VideoSourceProvider>(path, mContextHandle);
    if (provider->metadata()->isValid()) mCurrent = std::move(provider);
}

bool VideoSequenceProvider::prepareOwnTexture(int width, int height) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    GLuint id = mTexture.id();
    if (id == 0) gl->glGenTextures(1, &id);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, id);
    if (mTexture.isEmpty()) {
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Null data reserves storage only. Calling this for an existing name replaces its storage and
    // keeps the name and its filter settings.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    mTexture = GLTexture(id, true);
    mTextureWidth = width;
    mTextureHeight = height;
    return true;
}

bool VideoSequenceProvider::uploadTexture(RenderManager* context, GLTexture& texture) {
    if (!mCurrent) {
        texture = context ? context->blankTexture() : GLTexture();
        return false;
    }
    const VideoSourceMetadata* item = mCurrent->metadata();
    const bool sizeChanged =
        !mTexture.isEmpty() && (item->mWidth != mTextureWidth || item->mHeight != mTextureHeight);
    // Items of another size get the texture made again at their size: drawn
    // into the first item's texture they would not fit.
    if (!mCurrent->ownsTexture() && ((texture.isEmpty() && mTexture.isEmpty()) || sizeChanged))
        prepareOwnTexture(item->mWidth, item->mHeight);
    // Once the provider has its own texture, it takes the place of the one passed in, and the
    // item's upload refills it in place.
    if (!mTexture.isEmpty()) texture = mTexture;
    return mCurrent->uploadTexture(context, texture);
}

// The copy comes from std::malloc and belongs to the caller; null when no item is open.
uint8_t* VideoSequenceProvider::copyPixels() {
    return mCurrent ? mCurrent->copyPixels() : nullptr;
}

TimeUnit VideoSequenceProvider::currentTime() const {
    return TimeUnit(mCurrentTime, mMetadata.mFrameRate);
}

int32_t VideoSequenceProvider::pixelFormat() const {
    return kPixelFormatRGBA;
}

}  // namespace KYVideoEngine::Core
