#include "Render/Edit/KYZUKeyframeReversal.h"

#include <iterator>
#include <vector>

namespace KYEdit {

namespace {

// The curves after Linear come in families of three: In, Out, InOut.
constexpr int kFirstFamilyType = KYZUProgressInterpolatorQuadraticEaseIn;
constexpr int kLastCurveType = KYZUProgressInterpolatorBounceInOut;

int reversedCurveType(int type) {
    if (type < kFirstFamilyType || type > kLastCurveType) return type;
    switch ((type - kFirstFamilyType) % 3) {
        case 0:
            return type + 1;
        case 1:
            return type - 1;
        default:
            return type;
    }
}

KYZUVec2 mirroredPoint(const KYZUVec2& p, const KYZUVec2& start, const KYZUVec2& end) {
    return KYZUVec2{start.x + end.x - p.x, start.y + end.y - p.y};
}

KYZUVec2 plus(const KYZUVec2& a, const KYZUVec2& b) {
    return KYZUVec2{a.x + b.x, a.y + b.y};
}

// The jump at the start of a span, then the next value: up from (0, 0) to
// (0, 1), then level to (1, 1), straight throughout. At progress 0 the
// upright is the first segment that spans x and gives 0; past it the level
// gives 1.
KYZUSegmentPath jumpAtStart() {
    KYZUSegmentPath path;
    path.moveTo(0.0f, 0.0f);
    path.lineTo(0.0f, 1.0f);
    path.lineTo(1.0f, 1.0f);
    return path;
}

bool isStraight(const KYZUSegmentPath& path) {
    for (uint64_t i = 0; i + 1 < path.count(); ++i) {
        if (path.isBezierCurve(i)) return false;
    }
    return true;
}

// A straight curve that rises upright at its start and then runs level to
// its end: the easing that Hold reverses into.
bool isJumpAtStart(const KYZUSegmentPath& path) {
    if (path.count() != 3 || !isStraight(path)) return false;
    const std::vector<KYZUVec2>& p = path.points();
    return p[0].x == p[1].x && p[1].y == p[2].y && p[0].y != p[1].y && p[1].x != p[2].x;
}

// The curve turned half a turn about the middle of its end points, drawn
// from its other end: segment i, from point i to point i + 1 with control
// points c1 and c2, becomes the segment from the turned point i + 1 to the
// turned point i with the turned c2 and c1 as its control points.
KYZUSegmentPath mirroredPath(const KYZUSegmentPath& path) {
    if (path.empty()) return path;
    const std::vector<KYZUVec2>& points = path.points();
    const KYZUVec2 start = points.front();
    const KYZUVec2 end = points.back();
    const auto turned = [&](const KYZUVec2& p) { return mirroredPoint(p, start, end); };
    KYZUSegmentPath mirrored;
    mirrored.moveTo(turned(end).x, turned(end).y);
    for (uint64_t i = path.count() - 1; i-- > 0;) {
        const KYZUVec2 to = turned(points[i]);
        if (!path.isBezierCurve(i)) {
            mirrored.lineTo(to.x, to.y);
            continue;
        }
        const KYZUVec2 c1 = turned(plus(points[i + 1], path.controlPoint2(i)));
        const KYZUVec2 c2 = turned(plus(points[i], path.controlPoint1(i)));
        mirrored.bezierTo(c1.x, c1.y, c2.x, c2.y, to.x, to.y);
    }
    mirrored.closePath(path.isClosed());
    return mirrored;
}

}  // namespace

KYZUKeyFrameData KYZUKeyframeReversal::reversedEasing(const KYZUKeyFrameData& frame) {
    KYZUKeyFrameData reversed;
    reversed.value = frame.value;
    if (frame.type == KYZUProgressInterpolatorHold) {
        reversed.type = KYZUProgressInterpolatorPath;
        reversed.path = jumpAtStart();
    } else if (frame.type == KYZUProgressInterpolatorPath && isJumpAtStart(frame.path)) {
        reversed.type = KYZUProgressInterpolatorHold;
    } else if (frame.type == KYZUProgressInterpolatorPath) {
        reversed.type = KYZUProgressInterpolatorPath;
        reversed.path = mirroredPath(frame.path);
    } else {
        reversed.type = reversedCurveType(frame.type);
    }
    return reversed;
}

std::map<int64_t, KYZUKeyFrameData> KYZUKeyframeReversal::reversedKeyframes(
    const std::map<int64_t, KYZUKeyFrameData>& frames, int64_t mirror) {
    std::map<int64_t, KYZUKeyFrameData> reversed;
    if (frames.empty()) return reversed;
    // Walking from the last keyframe back, each keyframe lands at its
    // mirrored key and eases as the reverse of the span that ends at it in
    // the old order, the one that starts at the keyframe before it.
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        const auto earlier = std::next(frame);
        KYZUKeyFrameData moved =
            earlier == frames.rend() ? frames.rbegin()->second : reversedEasing(earlier->second);
        moved.value = frame->second.value;
        reversed.emplace(mirror - frame->first, std::move(moved));
    }
    return reversed;
}

}  // namespace KYEdit
