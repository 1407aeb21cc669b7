/*
 * Completes a sequence's format from its first file and adds up the item durations. Values already
 * given win, and a fully given format opens no file and leaves mRotate as it was.
 */
#include "Render/Media/VideoSequenceData.h"

#include "Render/Core/FileUtils.h"
#include "Render/Media/VideoSourceProvider.h"

namespace KYVideoEngine::Core {

bool VideoSequenceData::resolveFormat() {
    if (mItems.empty()) return false;
    if (mWidth > 0 && mHeight > 0 && mFps > 0.0) return true;
    const std::string& first = mItems.front().mPath;
    if (!isReadableFile(first.c_str())) return false;
    // Copied within this statement, because the temporary provider and its reader are gone after
    // it.
    VideoSourceMetadata metadata = *VideoSourceProvider(first).metadata();
    if (!metadata.isValid()) return false;
    if (mWidth <= 0) mWidth = metadata.mWidth;
    if (mHeight <= 0) mHeight = metadata.mHeight;
    if (mFps <= 0.0) mFps = metadata.frameRate();
    mRotate = static_cast<int32_t>(metadata.mRotation);
    return true;
}

double VideoSequenceData::totalDuration() const {
    double total = 0.0;
    for (const VideoData& item : mItems) total += item.mDuration;
    return total;
}

}  // namespace KYVideoEngine::Core
