/*
 * Collects any number of contours, each a KYZUSegmentPath, and draws on the newest one. moveTo
 * opens a contour, and the line and curve calls extend it or do nothing when none is open.
 * Rectangles, rounded rectangles and ellipses are made from these same calls and are added to what
 * is already there. Transforms run over all the contours.
 */
#include "Render/Edit/KYZUShape.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Render/Shape/EllipseOutline.h"

namespace KYEdit {

namespace {

// Handle length of a quarter circle, measured from the corner, as a share of
// the radius (1 - 0.5522848).
constexpr float kCornerHandle = 0.44771522f;
constexpr float kMinimumCornerRadius = 0.1f;

// min(r, |side| / 2) with the sign of the side (0 counts as positive).
float cornerRadius(float r, float side) {
    const float radius = std::min(r, std::fabs(side) * 0.5f);
    return side < 0.0f ? -radius : radius;
}

}  // namespace

// The paths are owned here and current only borrows: it is null or points at the last path.
// Holding them by unique_ptr keeps that address valid when the vector grows.
struct KYZUShape::Data {
    std::vector<std::unique_ptr<KYZUSegmentPath>> paths;
    KYZUSegmentPath* current = nullptr;

    void copyFrom(const Data& other) {
        paths.clear();
        current = nullptr;
        paths.reserve(other.paths.size());
        for (const auto& path : other.paths) paths.push_back(std::make_unique<KYZUSegmentPath>(*path));
        // The pointer must lead to this object's own copy, not into the other shape. The last path
        // is the right one because moveTo makes the newest path current.
        if (other.current && !paths.empty()) current = paths.back().get();
    }

    // The current path when it has a point to draw on.
    KYZUSegmentPath* drawable() const { return current && !current->empty() ? current : nullptr; }
};

KYZUShape::KYZUShape() : mData(new Data()) {}

KYZUShape::KYZUShape(const KYZUShape& other) : mData(new Data()) {
    mData->copyFrom(*other.mData);
}

KYZUShape& KYZUShape::operator=(const KYZUShape& other) {
    // copyFrom empties its target first, so assigning a shape to itself without this test would
    // lose all its paths.
    if (this != &other) mData->copyFrom(*other.mData);
    return *this;
}

KYZUShape::~KYZUShape() {
    delete mData;
}

void KYZUShape::clear() {
    mData->paths.clear();
    mData->current = nullptr;
}

void KYZUShape::moveTo(float x, float y) {
    mData->paths.push_back(std::make_unique<KYZUSegmentPath>());
    mData->current = mData->paths.back().get();
    mData->current->moveTo(x, y);
}

void KYZUShape::lineTo(float x, float y) {
    if (KYZUSegmentPath* path = mData->drawable()) path->lineTo(x, y);
}

void KYZUShape::bezierTo(float cx, float cy, float x, float y) {
    if (KYZUSegmentPath* path = mData->drawable()) path->bezierTo(cx, cy, x, y);
}

void KYZUShape::bezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (KYZUSegmentPath* path = mData->drawable()) path->bezierTo(c1x, c1y, c2x, c2y, x, y);
}

void KYZUShape::closePath() {
    // A lone point is left open. The path stays current after closing, so a later lineTo still
    // extends it.
    if (mData->current && mData->current->count() > 1) mData->current->closePath(true);
}

void KYZUShape::rect(float x, float y, float w, float h) {
    moveTo(x, y);
    lineTo(x, y + h);
    lineTo(x + w, y + h);
    lineTo(x + w, y);
    closePath();
}

void KYZUShape::roundRect(float x, float y, float w, float h, float r) {
    // Negative radii land here too and give square corners.
    if (r < kMinimumCornerRadius) {
        rect(x, y, w, h);
        return;
    }
    // Each axis is limited by its own side: r = 30 on a 100 by 40 box gives rx = 30 and ry = 20,
    // with handles about 13.4 and 9.0 from the corner. A negative side makes its radius negative,
    // so x + rx still moves into the box.
    const float rx = cornerRadius(r, w);
    const float ry = cornerRadius(r, h);
    const float lx = rx * kCornerHandle;
    const float ly = ry * kCornerHandle;
    moveTo(x + rx, y);
    // The corners follow top left, bottom left, bottom right, top right for positive sides, the
    // same direction as rect. Where a radius reaches half its side, the line between two corners
    // has no length.
    bezierTo(x + lx, y, x, y + ly, x, y + ry);
    lineTo(x, y + h - ry);
    bezierTo(x, y + h - ly, x + lx, y + h, x + rx, y + h);
    lineTo(x + w - rx, y + h);
    bezierTo(x + w - lx, y + h, x + w, y + h - ly, x + w, y + h - ry);
    lineTo(x + w, y + ry);
    bezierTo(x + w, y + ly, x + w - lx, y, x + w - rx, y);
    closePath();
}

void KYZUShape::ellipse(float cx, float cy, float rx, float ry) {
    KYVideoEngine::Core::traceEllipse(*this, cx, cy, rx, ry);
    closePath();
}

void KYZUShape::circle(float cx, float cy, float r) {
    ellipse(cx, cy, r, r);
}

void KYZUShape::applyTransform(const KYZUAffine& transform) {
    for (const auto& path : mData->paths) path->applyTransform(transform);
}

void KYZUShape::scale(float scaleX, float scaleY) {
    for (const auto& path : mData->paths) path->scale(scaleX, scaleY);
}

void KYZUShape::translate(float dx, float dy) {
    for (const auto& path : mData->paths) path->translate(dx, dy);
}

void KYZUShape::rotate(float degrees) {
    for (const auto& path : mData->paths) path->rotate(degrees);
}

// The pointers are borrowed. Clearing, assigning to or destroying the shape leaves them dangling.
std::vector<KYZUSegmentPath*> KYZUShape::segments() const {
    std::vector<KYZUSegmentPath*> out;
    out.reserve(mData->paths.size());
    for (const auto& path : mData->paths) out.push_back(path.get());
    return out;
}

}  // namespace KYEdit
