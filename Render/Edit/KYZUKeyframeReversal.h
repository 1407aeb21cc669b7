#pragma once

#include <cstdint>
#include <map>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUKeyFrameData.h"

namespace KYEdit {

// Keyframes that play a motion backwards. A keyframe's easing e governs
// the span from it to the next keyframe; that span mirrored in time runs
// between the same two values the other way and eases by the mirrored
// curve q -> 1 - e(1 - q). For the engine's curves the mirror is exact:
// - Linear and every InOut curve are their own mirrors;
// - the In and the Out curve of each family (Quadratic, Cubic, Quartic,
//   Quintic, Sine, Circual, Exponential, Elastic, BackEase, Bounce) are each
//   other's mirrors, since each Out curve is 1 - In(1 - q);
// - a path curve is turned half a turn about the middle of its end points
//   and drawn from its other end;
// - Hold (the value until the next keyframe, then a jump) has no mirror
//   among the 32 curves: a jump at the start of the span and then the
//   value. It becomes a path keyframe whose curve rises straight up at its
//   start and runs level to its end, which eases exactly so, and that curve
//   reverses back to Hold.
// Types the engine does not know keep their number. A keyframe manager's
// spring is no keyframe's easing (and no host can set one): nothing here
// touches it. Pure functions of their arguments; any thread.
class KYEDIT_EXPORT KYZUKeyframeReversal {
public:
    // The frame's value with the easing of its span played backwards (an
    // empty path unless that easing is a path).
    static KYZUKeyFrameData reversedEasing(const KYZUKeyFrameData& frame);
    // The keyframes that play the given ones backwards about mirror: the
    // value at key k goes to mirror - k, the span that starts there eases as
    // the reverse of the span it mirrors, and the last keyframe, whose
    // easing governs no span, takes that of the old last one. The motion at
    // key t is then the old one at mirror - t; reversing twice about the
    // same mirror gives back the keys, their values and their easings.
    static std::map<int64_t, KYZUKeyFrameData> reversedKeyframes(
        const std::map<int64_t, KYZUKeyFrameData>& frames, int64_t mirror);
};

}  // namespace KYEdit
