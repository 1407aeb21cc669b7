#pragma once

#include <cstdint>

#include "Render/Effects/ValueTrack.h"

namespace KYVideoEngine::Core {

// One named track of an effect's data ({"index": start frame, "value":
// [per-frame values]}): the values of one parameter from a start frame on,
// looked up in the named form (the first value up to the start frame, the
// last after the run). EffectDataJson::readFrameTrack fills them; T is the
// parameter's type (a number, a point, a colour).
template <class T>
struct TypedFrameTrack {
    uint32_t mStartFrame = 0;
    ValueTrack<T> mValues;

    bool empty() const { return mValues.empty(); }
    bool lookup(int64_t frame, T& value) const { return mValues.lookupFrom(mStartFrame, frame, value); }
    void clear() {
        mStartFrame = 0;
        mValues.clear();
    }
};

// The tracks of plain numbers, the common case.
using FrameTrack = TypedFrameTrack<float>;

}  // namespace KYVideoEngine::Core
