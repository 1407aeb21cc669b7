/*
 * Compares two segments field by field, the numbers through timeEqual, so rounding differences do
 * not make them unequal; mLoop must match exactly.
 */
#include "Render/Graph/AudioSegment.h"

#include "Render/Core/TimeFunctions.h"

namespace KYVideoEngine::Core {

bool AudioSegment::operator==(const AudioSegment& o) const {
    return timeEqual(mInPoint, o.mInPoint) && timeEqual(mOutPoint, o.mOutPoint) &&
           timeEqual(mOffset, o.mOffset) && timeEqual(mClipStart, o.mClipStart) &&
           timeEqual(mClipEnd, o.mClipEnd) && mLoop == o.mLoop && timeEqual(mVolume, o.mVolume);
}

}  // namespace KYVideoEngine::Core
