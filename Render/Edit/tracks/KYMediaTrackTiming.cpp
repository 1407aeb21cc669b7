// How a media track turns composite time into material time: constant
// speed (the layer's stretch), a speed curve and a freeze frame (time
// remappers installed on the layer on the drawing thread) and reverse play
// (the source's). Offset and duration are kept in material seconds, so a
// speed change keeps the material range and changes the timeline length.
#include <cmath>
#include <memory>

#include "Render/Core/TimeFunctions.h"
#include "Render/Core/TimeRemapper.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Edit/values/KYShapeConversion.h"
#include "Render/Shape/Path.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

constexpr int kModeConstant = 1;
constexpr int kModeCurve = 2;
constexpr int kModeFrozen = 4;

}  // namespace

double KYMediaTrackImpl::speed() {
    return mSpeed;
}

double KYMediaTrackImpl::speedCurveRange() {
    return mSpeedCurveRange;
}

bool KYMediaTrackImpl::hasSpeedCurve() {
    return mSpeedCurve != nullptr;
}

KYZUSegmentPath KYMediaTrackImpl::speedCurve() {
    return mSpeedCurve ? fromCorePath(*mSpeedCurve) : KYZUSegmentPath();
}

void KYMediaTrackImpl::applySpeed(double speed, bool keepStart) {
    mSpeed = speed;
    setStretch(1.0 / speed);
    // The material window stays; the timeline length becomes its length at
    // the new speed.
    if (keepStart) applyStoredWindow();
    syncAudio();
}

void KYMediaTrackImpl::postRemapperRemoval() {
    editManagerInternal()->postTask([this] { setTimeRemapper(nullptr); });
}

void KYMediaTrackImpl::setSpeed(double speed) {
    if (!(speed > 0.0) || !std::isfinite(speed)) {
        logWarn("KYMediaTrackImpl: speed %g refused", speed);
        return;
    }
    mSpeedCurve.reset();
    if (mSpeedMode == kModeCurve) {
        mSpeedCurveRange = 1.0;
        postRemapperRemoval();
    }
    mSpeedMode |= kModeConstant;
    applySpeed(speed, true);
}

void KYMediaTrackImpl::setSpeedCurve(const KYZUSegmentPath& curve, double range) {
    applySpeedCurve(curve, range, TimeRemapper::CurveLength::kMeanSpeed);
}

void KYMediaTrackImpl::applySpeedCurve(const KYZUSegmentPath& curve, double range,
                                       TimeRemapper::CurveLength rule) {
    if (curve.empty() || !mPackage) return;
    std::unique_ptr<Path> made = toCorePath(curve);
    const double material = storedDuration();
    const double timeline =
        material > 0.0 ? TimeRemapper::speedCurveDurationWithRange(*made, range, material, compFps(), rule)
                       : 0.0;
    // A curve needs a segment to read its speeds from (one whose points do
    // not make one traces none), a material range to play and a timeline
    // length to fill.
    if (made->segmentCount() == 0 || !(material > 0.0) || !(timeline > 0.0) || !std::isfinite(timeline)) {
        logWarn("KYMediaTrackImpl: speed curve refused (%d segments, material %g s, timeline %g s)",
                made->segmentCount(), material, timeline);
        return;
    }
    mSpeedCurveRange = range;
    mSpeedCurve = std::move(made);
    mCurveLength = rule;
    ++mCurveSerial;
    mSpeedMode = (mSpeedMode & kModeFrozen) | kModeCurve;
    applySpeed(material / timeline, true);
    mRemapDirty = true;
}

void KYMediaTrackImpl::updateTimeRemap() {
    // A freeze holds the layer's remapper until it is cancelled.
    if (!mRemapDirty || !mSpeedCurve || (mSpeedMode & kModeFrozen) != 0) return;
    TimeRemapper remapper(compFps());
    buildCurveRemapper(remapper);
    setTimeRemapper(&remapper);
    mRemapDirty = false;
}

void KYMediaTrackImpl::buildCurveRemapper(TimeRemapper& remapper) {
    if (!mSpeedCurve) return;
    const double resource = mPackage ? mPackage->data().mDuration : 0.0;
    remapper.setSpeedCurveWithRange(*mSpeedCurve, mSpeedCurveRange, storedDuration(), storedOffset(),
                                    resource, mCurveLength);
}

void KYMediaTrackImpl::setFreezeTime(double seconds) {
    if (!mPackage || seconds < 0.0) return;
    mSpeedMode |= kModeFrozen;
    mRemapDirty = true;
    mFreezeTime = std::min(std::max(0.0, seconds) * mSpeed, mPackage->data().mDuration);
    editManagerInternal()->postTask([this] {
        // A freeze cancelled before the task ran leaves the layer as it is.
        if (mFreezeTime < 0.0) return;
        TimeRemapper remapper(compFps());
        remapper.setFreezeTime(mFreezeTime);
        setTimeRemapper(&remapper);
    });
    syncAudio();
}

bool KYMediaTrackImpl::isFrozen() {
    return timeGreaterOrEqual(mFreezeTime, 0.0);
}

void KYMediaTrackImpl::cancelFreeze() {
    mSpeedMode &= ~kModeFrozen;
    mRemapDirty = true;
    mFreezeTime = -1.0;
    postRemapperRemoval();
    syncAudio();
}

double KYMediaTrackImpl::freezeTime() {
    return isFrozen() ? mFreezeTime / mSpeed : -1.0;
}

}  // namespace KYEdit
