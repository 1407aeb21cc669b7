#pragma once

#include <rapidjson/fwd.h>

#include <memory>

#include "Render/Edit/KYZUSegmentPath.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYVideoEngine::Core {
class Path;
class Shape;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

// Between the edit interface's curves (points with relative tangents) and the
// render core's (chains of segments with absolute control points), and the
// JSON form of the interface's curves. The closing segment of a closed path
// is always straight: the last out-tangent and the first in-tangent are not
// carried over.

// Null for a shape without paths; empty paths are skipped.
std::unique_ptr<KYVideoEngine::Core::Shape> toCoreShape(const KYZUShape& shape);
// Never null; an empty path gives an empty one.
std::unique_ptr<KYVideoEngine::Core::Path> toCorePath(const KYZUSegmentPath& path);
// Quadratic segments are dropped.
KYZUSegmentPath fromCorePath(const KYVideoEngine::Core::Path& path);
KYZUShape fromCoreShape(const KYVideoEngine::Core::Shape& shape);

// SegmentPathJson: {"close":bool,"points":[[x,y],seg,...]}, where a curved
// segment is [ox,oy,ix,iy,x,y] (its two tangents, relative to their points,
// then its end point) and a straight one [x,y]. A path without points writes
// "points":[].
void writeSegmentPath(const KYZUSegmentPath& path, KYJsonWriter& writer);
// An empty open path unless "points" is an array whose first entry holds two
// numbers; later entries that are not 2 or 6 numbers are skipped. "close"
// closes only a path of more than one point.
KYZUSegmentPath readSegmentPath(const rapidjson::Value& object);

// SegmentShapeJson: an array of SegmentPathJson, one per non-empty path.
void writeSegmentShape(const KYZUShape& shape, KYJsonWriter& writer);
// One path per element with points; anything else adds nothing.
KYZUShape readSegmentShape(const rapidjson::Value& array);
// Whether the shape has a path with a point: what writeSegmentShape writes
// a path for.
bool hasContour(const KYZUShape& shape);

}  // namespace KYEdit
