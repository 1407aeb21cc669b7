/*
 * Derives a missing rate, duration or frame count from the other two and keeps it: 300 frames over
 * 10 seconds give 30 per second. Later field changes do not update a stored value.
 */
#include "Render/Media/VideoSourceMetadata.h"

#include "Render/Core/TimeFunctions.h"

namespace KYVideoEngine::Core {

double VideoSourceMetadata::frameRate() {
    if (mFrameRate == 0.0) mFrameRate = static_cast<double>(mFrameCount) / mDuration;
    return mFrameRate;
}

double VideoSourceMetadata::duration() {
    if (mDuration == 0.0) mDuration = static_cast<double>(mFrameCount) / mFrameRate;
    return mDuration;
}

int64_t VideoSourceMetadata::frameCount() {
    if (mFrameCount == 0) mFrameCount = secondsToFrame(mDuration, mFrameRate, true);
    return mFrameCount;
}

}  // namespace KYVideoEngine::Core
