#pragma once

#include <cstdint>
#include <vector>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUAffine.h"
#include "Render/Edit/KYZUVec2.h"

namespace KYEdit {

// One editable curve of the edit interface: points joined by straight or
// cubic segments. Every point carries an in-tangent (the second control point
// of the segment that ends at it) and an out-tangent (the first control point
// of the segment that starts at it), both relative to the point. Segment i
// runs from point i to point i + 1; it is straight when out-tangent i and
// in-tangent i + 1 are both zero (each component within 1e-6 of 0). A closed
// path also joins its last point back to its first, always straight.
//
// A plain value: copies copy the three lists and the closed flag.
class KYEDIT_EXPORT KYZUSegmentPath {
public:
    KYZUSegmentPath() = default;
    KYZUSegmentPath(const KYZUSegmentPath& other) = default;
    KYZUSegmentPath(KYZUSegmentPath&& other) noexcept = default;
    KYZUSegmentPath& operator=(const KYZUSegmentPath& other) = default;
    KYZUSegmentPath& operator=(KYZUSegmentPath&& other) noexcept = default;
    ~KYZUSegmentPath() = default;

    bool empty() const { return mPoints.empty(); }
    uint64_t count() const { return mPoints.size(); }

    // Whether segment i (from point i to point i + 1) is curved; false for
    // an index at or past the last point.
    bool isBezierCurve(uint64_t i) const;
    // Out-tangent i, relative to point i; (0, 0) past the last segment.
    KYZUVec2 controlPoint1(uint64_t i) const;
    // In-tangent i + 1, relative to point i + 1; (0, 0) past the last segment.
    KYZUVec2 controlPoint2(uint64_t i) const;

    // No points, open.
    void clear();
    // Starts the path anew at (x, y): what was drawn before is dropped.
    void moveTo(float x, float y);
    // The drawing calls do nothing on an empty path.
    void lineTo(float x, float y);
    // A quadratic segment through (cx, cy), stored as its cubic.
    void bezierTo(float cx, float cy, float x, float y);
    void bezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void closePath(bool closed);
    bool isClosed() const { return mClosed; }

    // Maps every point, and every non-zero tangent through its point: zero
    // tangents stay zero, so straight segments stay straight.
    void applyTransform(const KYZUAffine& transform);
    void scale(float scaleX, float scaleY);
    void translate(float dx, float dy);
    // Clockwise on screen (y down) for positive degrees.
    void rotate(float degrees);

    // The three lists, always of one length.
    const std::vector<KYZUVec2>& points() const { return mPoints; }
    const std::vector<KYZUVec2>& inTangents() const { return mInTangents; }
    const std::vector<KYZUVec2>& outTangents() const { return mOutTangents; }

private:
    std::vector<KYZUVec2> mPoints;
    std::vector<KYZUVec2> mInTangents;
    std::vector<KYZUVec2> mOutTangents;
    bool mClosed = false;
};

}  // namespace KYEdit
