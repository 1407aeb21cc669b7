#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUProgressInterpolatorType.h"
#include "Render/Edit/KYZUSegmentPath.h"
#include "Render/Edit/KYZUVariant.h"

namespace KYEdit {

// One keyframe as the edit interface hands it out: its interpolation type
// (a KYZUProgressInterpolatorType number, kept as stored even when it is no
// known curve), its value, and for a path keyframe (type 32) the easing curve.
struct KYEDIT_EXPORT KYZUKeyFrameData {
    int type = KYZUProgressInterpolatorLinear;
    KYZUVariant value;
    KYZUSegmentPath path;
};

}  // namespace KYEdit
