#pragma once

#include <cstdint>

#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

// One named track of an effect's data ({"index": start frame, "value":
// [per-frame numbers]}): the values of one parameter from a start frame on,
// looked up in the named form (the first value up to the start frame, the
// last after the run). EffectDataJson::readNamedTracks fills them.
struct FrameTrack {
    uint32_t mStartFrame = 0;
    ValueTrack<float> mValues;

    bool empty() const { return mValues.empty(); }
    bool lookup(int64_t frame, float& value) const { return mValues.lookupFrom(mStartFrame, frame, value); }
    void clear() {
        mStartFrame = 0;
        mValues.clear();
    }
};

}  // namespace KYVideoEngine::Core
